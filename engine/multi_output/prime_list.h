#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_PRIME_LIST_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_PRIME_LIST_H

#include <cstdint>

#include "containers/growable_array.h"

#include "tarvolin/outcome.h"

// The multi-output primes of a function: cubes over its inputs (the inputs
// present, bit v for variable v, and their values, 0 where absent), each
// with the set of outputs it is an implicant of (Words() words, as in
// OutputSets). The list owns its storage, which it allocates with nothrow
// new and reports through outcomes.
class PrimeList {
public:
    PrimeList() = default;
    PrimeList(const PrimeList&) = delete;
    PrimeList& operator=(const PrimeList&) = delete;

    // The widest cubes RowOrderKey orders: three fields of this many bits
    // fit its 64 bits.
    static constexpr int32_t kMaxOrderedInputs = 21;
    // The most primes held: places are 32-bit numbers, and room for half as
    // many again must stay within them. At 16 bytes a prime or more that is
    // 16 GB, so storage runs short first on the machines of today.
    static constexpr int32_t kMaxPrimes = INT32_MAX / 2;

    // Empties the list for sets of `words` words (at least 1), keeping its
    // storage when the words are the same.
    void Reset(int32_t words);
    // Appends a prime: Done, or Short when storage is short, or
    // PastLimit(kPrimes, kMaxPrimes) when the list holds that many; the list
    // is then as it was.
    tarvolin::Outcome Append(uint32_t bits, uint32_t mask, const uint64_t* set);

    int32_t Count() const { return static_cast<int32_t>(bits_.Size()); }
    int32_t Words() const { return words_; }
    uint32_t Bits(int32_t i) const { return bits_[i]; }
    uint32_t Mask(int32_t i) const { return mask_[i]; }
    const uint64_t* Set(int32_t i) const { return sets_.Data() + static_cast<size_t>(i) * words_; }

    // The row order of the covering problem, the order in which the
    // program's generation chain finds the primes of a single output (see
    // RowOrderKey). Sorts the list into it: Done, or Short when storage is
    // short, or PastLimit(kInputs, kMaxOrderedInputs) for cubes over more
    // inputs; the list is then as it was.
    tarvolin::Outcome SortIntoRowOrder(int32_t inputs);
    // The key of that order: the generation (inputs eliminated) first, then
    // the values (the cube's lowest state), then the eliminated inputs as an
    // ascending list, compared element by element. The chain appends each
    // cube of generation g + 1 at its first pair (j, k) of generation g;
    // with generation g in this order, the first pair of the cube of lowest
    // state s and eliminated inputs e1 < ... < eg is (s, E - eg) and
    // (s + eg, E - eg), which puts generation g + 1 in this order too.
    static uint64_t RowOrderKey(uint32_t bits, uint32_t mask, int32_t inputs);

private:
    // Room for n primes in all, the ones held kept; false when storage is
    // short.
    bool Reserve(int64_t n);

    int32_t words_ = 1;
    GrowableArray<uint32_t> bits_, mask_;  // Count() each
    GrowableArray<uint64_t> sets_;         // Count() * words_
};

#endif
