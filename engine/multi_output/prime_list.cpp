/*
 * Keeps the primes in parallel arrays, where index i names the same prime in each and sets_ holds
 * words_ words for it. Appending grows the arrays together; sorting orders indices by a 64-bit
 * key, copies the primes in that order and swaps the copies in only when complete, so a failure
 * leaves the list as it was.
 */
#include "engine/multi_output/prime_list.h"

#include <algorithm>

#include "containers/growable_array.h"
#include "containers/new_array.h"

using tarvolin::Limit;
using tarvolin::Outcome;

void PrimeList::Reset(int32_t words) {
    if (words < 1) words = 1;
    // Append judges room by bits_ alone, so capacity kept from another set width could leave sets_
    // too small.
    if (words != words_) {
        bits_.Release();
        mask_.Release();
        sets_.Release();
        words_ = words;
    }
    bits_.Clear();
    mask_.Clear();
    sets_.Clear();
}

bool PrimeList::Reserve(int64_t n) {
    return bits_.Reserve(n) && mask_.Reserve(n) && sets_.Reserve(n * words_);
}

Outcome PrimeList::Append(uint32_t bits, uint32_t mask, const uint64_t* set) {
    int64_t count = bits_.Size();
    if (count == kMaxPrimes) return Outcome::PastLimit(Limit::kPrimes, kMaxPrimes);
    // Grows by half plus 64: an empty list asks for 64 places, a full one of 64 for 160.
    if (count == bits_.Capacity() && !Reserve(std::min<int64_t>(count + count / 2 + 64, kMaxPrimes)))
        return Outcome::Short();
    // Within the room made: the appends cannot fail.
    bool appended = bits_.Append(bits) && mask_.Append(mask) && sets_.Append(set, words_);
    return Outcome::DoneOrShort(appended);
}

uint64_t PrimeList::RowOrderKey(uint32_t bits, uint32_t mask, int32_t inputs) {
    uint32_t all = inputs >= 32 ? ~0u : (1u << inputs) - 1u;
    uint32_t eliminated = ~mask & all;
    // With input v at bit inputs - 1 - v, the list that starts with the
    // smaller input is the larger number: its complement sorts ascending.
    uint32_t reversed = 0;
    // With 3 inputs, eliminating {0, 2} gives reversed 101 and complement 010; {1, 2} gives 011
    // and 100, so {0, 2} sorts first.
    for (uint32_t rest = eliminated; rest != 0; rest &= rest - 1)
        reversed |= 1u << (inputs - 1 - __builtin_ctz(rest));
    constexpr int32_t kField = kMaxOrderedInputs;
    return (static_cast<uint64_t>(__builtin_popcount(eliminated)) << (2 * kField)) |
           (static_cast<uint64_t>(bits) << kField) | (~reversed & all);
}

Outcome PrimeList::SortIntoRowOrder(int32_t inputs) {
    if (inputs > kMaxOrderedInputs) return Outcome::PastLimit(Limit::kInputs, kMaxOrderedInputs);
    int32_t count = Count();
    std::unique_ptr<uint64_t[]> keys = NewArray<uint64_t>(count);
    std::unique_ptr<int32_t[]> order = NewArray<int32_t>(count);
    GrowableArray<uint32_t> bits, mask;
    GrowableArray<uint64_t> sets;
    // Reserving the old capacities rather than the count keeps, after the swap, the room Append
    // infers from bits_.
    if (!keys || !order || !bits.Reserve(bits_.Capacity()) || !mask.Reserve(mask_.Capacity()) ||
        !sets.Reserve(sets_.Capacity()))
        return Outcome::Short();
    for (int32_t i = 0; i < count; ++i) {
        keys[i] = RowOrderKey(bits_[i], mask_[i], inputs);
        order[i] = i;
    }
    // Keys are distinct: every cube is listed once.
    std::sort(order.get(), order.get() + count, [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    // Within the room made: the appends cannot fail.
    bool sorted = true;
    for (int32_t i = 0; i < count && sorted; ++i) {
        int32_t from = order[i];
        sorted = bits.Append(bits_[from]) && mask.Append(mask_[from]) && sets.Append(Set(from), words_);
    }
    if (!sorted) return Outcome::Short();
    bits_.Swap(bits);
    mask_.Swap(mask);
    sets_.Swap(sets);
    return Outcome::Done();
}
