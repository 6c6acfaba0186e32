// The primes by blocks. The cubes of one mask (the inputs present) form a
// block of 2^p entries, p the number of inputs present: entry x is the cube
// whose values at the present inputs, packed from the lowest input up, are
// the bits of x, the layout of the cube index's shape table within one
// mask. An entry holds the cube's set, Words() words: the outputs it is an
// implicant of, the meet of its states' allowed sets, which is what the
// tabular method's merges carry to it.
//
// The block of mask M without input v is made from M's block: its entry y
// is the meet of the two entries of M that agree with y and give v the
// values 0 and 1. The masks are visited depth first from the mask of all
// inputs, each removing only inputs below the lowest one removed before, so
// that every mask is made once, from one parent, and an input's place in
// the packed values is the input itself. One block per level is held:
// 2^(n+1) entries in all. A block whose sets are all empty has no cube of
// any use below it and is not visited.
//
// A cube is a prime when its set is not empty and no entry of its block
// that differs from it in one present input (the neighbour it merges with)
// holds every output of its set: that merge would carry its whole set. A
// larger cube with all of its outputs contains such a neighbour's merge.
#include "engine/multi_output/prime_blocks.h"

#include <memory>

#include "containers/new_array.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

// Words of a set: a constant for the common case of at most 64 outputs, so
// that the loops over entries are plain word loops.
template <int32_t kFixedWords>
class BlockWalk {
public:
    BlockWalk(const OutputSets& sets, PrimeList* primes)
        : sets_(sets), primes_(primes), inputs_(sets.InputCount()), words_(sets.Words()) {}

    Outcome Run();

private:
    int32_t Words() const { return kFixedWords > 0 ? kFixedWords : words_; }
    uint64_t* Entry(int32_t level, uint32_t x) const { return level_[level] + static_cast<size_t>(x) * Words(); }
    // Steps of Run, on the block of mask at level (inputs removed).
    void Visit(int32_t level, uint32_t mask, int32_t lowestRemoved);
    void MarkCarried(int32_t level, int32_t present);
    bool AppendPrimes(int32_t level, uint32_t mask, int32_t present);
    // Makes the block of level + 1 without input v; false when it holds
    // nothing but empty sets.
    bool MakeChild(int32_t level, int32_t present, int32_t v);

    const OutputSets& sets_;
    PrimeList* primes_;
    int32_t inputs_;
    int32_t words_;
    Outcome appended_ = Outcome::Done();      // the first append that failed, or Done
    std::unique_ptr<uint64_t[]> storage_;     // the blocks of every level
    uint64_t* level_[kMaxBlockInputs + 1] = {};
    // MarkCarried: 1 while no merge is known to carry the entry's whole set
    // (0 for an empty set), in 64 bits for the same lanes as the sets.
    std::unique_ptr<uint64_t[]> open_;
};

template <int32_t kFixedWords>
Outcome BlockWalk<kFixedWords>::Run() {
    int64_t entries = int64_t(2) << inputs_;
    storage_ = NewArray<uint64_t>(entries * Words());
    open_ = NewArray<uint64_t>(int64_t(1) << inputs_);
    if (!storage_ || !open_) return Outcome::Short();
    uint64_t* at = storage_.get();
    for (int32_t level = 0; level <= inputs_; ++level) {
        level_[level] = at;
        at += (static_cast<size_t>(1) << (inputs_ - level)) * Words();
    }
    uint32_t states = sets_.StateCount();
    bool any = false;
    for (uint32_t s = 0; s < states; ++s) {
        output_set::Copy(Entry(0, s), sets_.Allowed(s), Words());
        any = any || !output_set::IsEmpty(Entry(0, s), Words());
    }
    if (any) Visit(0, states - 1, inputs_);
    return appended_;
}

template <int32_t kFixedWords>
void BlockWalk<kFixedWords>::Visit(int32_t level, uint32_t mask, int32_t lowestRemoved) {
    int32_t present = inputs_ - level;
    MarkCarried(level, present);
    if (!AppendPrimes(level, mask, present)) return;
    for (int32_t v = 0; v < lowestRemoved && appended_.IsDone(); ++v)
        if (MakeChild(level, present, v)) Visit(level + 1, mask & ~(1u << v), v);
}

// 1 when the set a has an output that b has not, else 0: the sign bit of
// d | -d is set exactly when d is not 0, a form that needs no comparison
// and so vectorises on every x86-64.
inline uint64_t HasOutside(const uint64_t* a, const uint64_t* b, int32_t words) {
    uint64_t d = 0;
    for (int32_t w = 0; w < words; ++w) d |= a[w] & ~b[w];
    return (d | (0 - d)) >> 63;
}

template <int32_t kFixedWords>
void BlockWalk<kFixedWords>::MarkCarried(int32_t level, int32_t present) {
    uint32_t size = 1u << present;
    int32_t words = Words();
    uint64_t* __restrict open = open_.get();
    for (uint32_t x = 0; x < size; ++x) open[x] = !output_set::IsEmpty(Entry(level, x), words);
    // The neighbours in the input at packed place p: runs of `half` entries
    // against the next run.
    for (int32_t p = 0; p < present; ++p) {
        uint32_t half = 1u << p;
        for (uint32_t base = 0; base < size; base += 2 * half) {
            const uint64_t* __restrict zero = Entry(level, base);
            const uint64_t* __restrict one = Entry(level, base + half);
            uint64_t* __restrict openZero = open + base;
            uint64_t* __restrict openOne = open + base + half;
            for (uint32_t i = 0; i < half; ++i) {
                const uint64_t* a = zero + static_cast<size_t>(i) * words;
                const uint64_t* b = one + static_cast<size_t>(i) * words;
                openZero[i] &= HasOutside(a, b, words);
                openOne[i] &= HasOutside(b, a, words);
            }
        }
    }
}

template <int32_t kFixedWords>
bool BlockWalk<kFixedWords>::AppendPrimes(int32_t level, uint32_t mask, int32_t present) {
    uint32_t size = 1u << present;
    for (uint32_t x = 0; x < size; ++x) {
        if (!open_[x]) continue;
        // The packed values spread out to the present inputs.
        uint32_t bits = 0, rest = mask;
        for (uint32_t packed = x; packed != 0; packed >>= 1, rest &= rest - 1)
            if (packed & 1u) bits |= rest & (0u - rest);
        appended_ = primes_->Append(bits, mask, Entry(level, x));
        if (!appended_.IsDone()) return false;
    }
    return true;
}

template <int32_t kFixedWords>
bool BlockWalk<kFixedWords>::MakeChild(int32_t level, int32_t present, int32_t v) {
    uint32_t runs = 1u << (present - 1 - v), run = 1u << v;
    uint64_t any = 0;
    int32_t words = Words();
    for (uint32_t hi = 0; hi < runs; ++hi) {
        const uint64_t* zero = Entry(level, hi << (v + 1));
        const uint64_t* one = Entry(level, (hi << (v + 1)) | run);
        uint64_t* into = Entry(level + 1, hi << v);
        for (size_t i = 0; i < static_cast<size_t>(run) * words; ++i) {
            into[i] = zero[i] & one[i];
            any |= into[i];
        }
    }
    return any != 0;
}

}  // namespace

Outcome MakePrimesByBlocks(const OutputSets& sets, PrimeList* primes) {
    primes->Reset(sets.Words());
    if (sets.InputCount() > kMaxBlockInputs) return Outcome::PastLimit(Limit::kInputs, kMaxBlockInputs);
    if (sets.OutputCount() <= 0) return Outcome::Done();
    Outcome made = sets.Words() == 1 ? BlockWalk<1>(sets, primes).Run() : BlockWalk<0>(sets, primes).Run();
    if (made.IsDone()) made = primes->SortIntoRowOrder(sets.InputCount());
    if (!made.IsDone()) primes->Reset(sets.Words());
    return made;
}
