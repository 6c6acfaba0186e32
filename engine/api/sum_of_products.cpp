/*
 * Answers questions about a minimised cover held in storage that the sum owns, and lets the
 * minimisations replace that storage. A sum without storage is empty: its counts and bound are 0
 * and it counts as proven. Literal and Serves go straight to the cover, so they need a sum with
 * products and a valid index.
 */
#include <new>
#include <utility>

#include "engine/api/sum_of_products_access.h"

namespace tarvolin {

SumOfProducts::~SumOfProducts() { delete storage_; }

SumOfProducts::SumOfProducts(SumOfProducts&& other) noexcept : storage_(other.storage_) {
    // Otherwise both destructors would delete the same storage.
    other.storage_ = nullptr;
}

SumOfProducts& SumOfProducts::operator=(SumOfProducts&& other) noexcept {
    std::swap(storage_, other.storage_);
    return *this;
}

int32_t SumOfProducts::Inputs() const { return storage_ != nullptr ? storage_->cover.products.Shape().inputs : 0; }
int32_t SumOfProducts::Outputs() const { return storage_ != nullptr ? storage_->cover.products.Shape().outputs : 0; }
int32_t SumOfProducts::Products() const {
    return storage_ != nullptr ? static_cast<int32_t>(storage_->cover.products.Count()) : 0;
}

char SumOfProducts::Literal(int32_t p, int32_t v) const {
    // A product's input: 01 the literal at 0, 10 at 1, 11 absent.
    return "?01-"[cube::Input(storage_->cover.products.Cube(p), v)];
}

bool SumOfProducts::Serves(int32_t p, int32_t k) const {
    const CubeCover& products = storage_->cover.products;
    return cube::Serves(products.Shape(), products.Cube(p), k);
}
bool SumOfProducts::Proven() const { return storage_ == nullptr || storage_->cover.Proven(); }
int32_t SumOfProducts::LowerBound() const {
    return storage_ != nullptr ? static_cast<int32_t>(storage_->cover.lowerBound) : 0;
}
bool SumOfProducts::MemoryRanShort() const { return storage_ != nullptr && storage_->cover.TellsOfShortage(); }

WholeFileCover* SumOfProductsAccess::Refill(SumOfProducts* sum) {
    // Frees the old cover before the new one is allocated, and leaves the sum empty if that fails.
    Clear(sum);
    sum->storage_ = new (std::nothrow) SumOfProducts::Storage;
    return sum->storage_ != nullptr ? &sum->storage_->cover : nullptr;
}

void SumOfProductsAccess::Clear(SumOfProducts* sum) {
    delete sum->storage_;
    // Lets Clear be called again, and the destructor run, without a second delete.
    sum->storage_ = nullptr;
}

}  // namespace tarvolin
