#include <new>
#include <utility>

#include "engine/api/sum_of_products_access.h"

namespace tarvolin {

SumOfProducts::~SumOfProducts() { delete storage_; }

SumOfProducts::SumOfProducts(SumOfProducts&& other) noexcept : storage_(other.storage_) {
    other.storage_ = nullptr;
}

SumOfProducts& SumOfProducts::operator=(SumOfProducts&& other) noexcept {
    std::swap(storage_, other.storage_);
    return *this;
}

int32_t SumOfProducts::Inputs() const { return storage_ != nullptr ? storage_->cover.InputCount() : 0; }
int32_t SumOfProducts::Outputs() const { return storage_ != nullptr ? storage_->cover.OutputCount() : 0; }
int32_t SumOfProducts::Products() const { return storage_ != nullptr ? storage_->cover.ProductCount() : 0; }

char SumOfProducts::Literal(int32_t p, int32_t v) const {
    const MultiOutputCover& cover = storage_->cover;
    if (((cover.Mask(p) >> v) & 1u) == 0) return '-';
    return ((cover.Bits(p) >> v) & 1u) != 0 ? '1' : '0';
}

bool SumOfProducts::Serves(int32_t p, int32_t k) const { return storage_->cover.Serves(p, k); }
bool SumOfProducts::Proven() const { return storage_ == nullptr || storage_->cover.Proven(); }
int32_t SumOfProducts::LowerBound() const { return storage_ != nullptr ? storage_->cover.LowerBound() : 0; }

MultiOutputCover* SumOfProductsAccess::Refill(SumOfProducts* sum) {
    Clear(sum);
    sum->storage_ = new (std::nothrow) SumOfProducts::Storage;
    return sum->storage_ != nullptr ? &sum->storage_->cover : nullptr;
}

void SumOfProductsAccess::Clear(SumOfProducts* sum) {
    delete sum->storage_;
    sum->storage_ = nullptr;
}

}  // namespace tarvolin
