#include "engine/multi_output/prime_list.h"

#include <algorithm>

#include "containers/new_array.h"

using tarvolin::Limit;
using tarvolin::Outcome;

void PrimeList::Reset(int32_t words) {
    if (words < 1) words = 1;
    if (words != words_) {
        bits_.reset();
        mask_.reset();
        sets_.reset();
        capacity_ = 0;
        words_ = words;
    }
    count_ = 0;
}

bool PrimeList::Grow() {
    int64_t capacity = static_cast<int64_t>(capacity_) + capacity_ / 2 + 64;
    if (capacity > kMaxPrimes) capacity = kMaxPrimes;
    std::unique_ptr<uint32_t[]> bits = NewArray<uint32_t>(capacity), mask = NewArray<uint32_t>(capacity);
    std::unique_ptr<uint64_t[]> sets = NewArray<uint64_t>(capacity * words_);
    if (!bits || !mask || !sets) return false;
    std::copy(bits_.get(), bits_.get() + count_, bits.get());
    std::copy(mask_.get(), mask_.get() + count_, mask.get());
    std::copy(sets_.get(), sets_.get() + static_cast<size_t>(count_) * words_, sets.get());
    bits_ = std::move(bits);
    mask_ = std::move(mask);
    sets_ = std::move(sets);
    capacity_ = static_cast<int32_t>(capacity);
    return true;
}

Outcome PrimeList::Append(uint32_t bits, uint32_t mask, const uint64_t* set) {
    if (count_ == kMaxPrimes) return Outcome::PastLimit(Limit::kPrimes, kMaxPrimes);
    if (count_ == capacity_ && !Grow()) return Outcome::Short();
    bits_[count_] = bits;
    mask_[count_] = mask;
    std::copy(set, set + words_, sets_.get() + static_cast<size_t>(count_) * words_);
    ++count_;
    return Outcome::Done();
}

uint64_t PrimeList::RowOrderKey(uint32_t bits, uint32_t mask, int32_t inputs) {
    uint32_t all = inputs >= 32 ? ~0u : (1u << inputs) - 1u;
    uint32_t eliminated = ~mask & all;
    // With input v at bit inputs - 1 - v, the list that starts with the
    // smaller input is the larger number: its complement sorts ascending.
    uint32_t reversed = 0;
    for (uint32_t rest = eliminated; rest != 0; rest &= rest - 1)
        reversed |= 1u << (inputs - 1 - __builtin_ctz(rest));
    constexpr int32_t kField = kMaxOrderedInputs;
    return (static_cast<uint64_t>(__builtin_popcount(eliminated)) << (2 * kField)) |
           (static_cast<uint64_t>(bits) << kField) | (~reversed & all);
}

Outcome PrimeList::SortIntoRowOrder(int32_t inputs) {
    if (inputs > kMaxOrderedInputs) return Outcome::PastLimit(Limit::kInputs, kMaxOrderedInputs);
    std::unique_ptr<uint64_t[]> keys = NewArray<uint64_t>(count_);
    std::unique_ptr<int32_t[]> order = NewArray<int32_t>(count_);
    std::unique_ptr<uint32_t[]> bits = NewArray<uint32_t>(capacity_), mask = NewArray<uint32_t>(capacity_);
    std::unique_ptr<uint64_t[]> sets = NewArray<uint64_t>(static_cast<int64_t>(capacity_) * words_);
    if (!keys || !order || !bits || !mask || !sets) return Outcome::Short();
    for (int32_t i = 0; i < count_; ++i) {
        keys[i] = RowOrderKey(bits_[i], mask_[i], inputs);
        order[i] = i;
    }
    // Keys are distinct: every cube is listed once.
    std::sort(order.get(), order.get() + count_, [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    for (int32_t i = 0; i < count_; ++i) {
        int32_t from = order[i];
        bits[i] = bits_[from];
        mask[i] = mask_[from];
        std::copy(Set(from), Set(from) + words_, sets.get() + static_cast<size_t>(i) * words_);
    }
    bits_ = std::move(bits);
    mask_ = std::move(mask);
    sets_ = std::move(sets);
    return Outcome::Done();
}
