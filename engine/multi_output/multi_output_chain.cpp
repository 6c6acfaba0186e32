// The tabular chain of a multi-output function. A generation is a cube
// index (its cubes by position, keys mask << 32 | bits) beside an array of
// the terms' sets by position (Words() words each) and a flag per term
// that says whether some merge of it carries its whole set. The next
// generation is built in the same shape while the present one is combined,
// and then takes its place.
#include "engine/multi_output/multi_output_chain.h"

#include <algorithm>
#include <memory>

#include "containers/growable_array.h"
#include "containers/new_array.h"
#include "engine/terms/cube_index.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

class Generation {
public:
    // Empties it for cubes of inputs inputs with eliminated of them gone,
    // room made for about n; false when storage is short.
    bool Reset(int32_t n, int32_t words, int32_t inputs, int32_t eliminated) {
        words_ = words;
        sets_.Clear();
        carried_.Clear();
        return index.Reset(n, inputs, eliminated) && Reserve(n);
    }
    int32_t Count() const { return index.Count(); }
    const uint64_t* Set(int32_t j) const { return sets_.Data() + static_cast<size_t>(j) * words_; }
    // Adds a cube not yet held with its set; false when storage is short
    // (the generation is then as it was).
    bool Add(uint64_t key, uint64_t place, const uint64_t* set) {
        int64_t j = carried_.Size();
        if (j == carried_.Capacity() && !Reserve(j + j / 2 + 64)) return false;
        if (!index.Add(key, place)) return false;
        // Within the room made: the appends cannot fail.
        return sets_.Append(set, words_) && carried_.Append(0);
    }
    void MarkCarried(int32_t j) { carried_[j] = 1; }
    bool Carried(int32_t j) const { return carried_[j] != 0; }
    void Swap(Generation& other) {
        index.Swap(other.index);
        sets_.Swap(other.sets_);
        carried_.Swap(other.carried_);
        std::swap(words_, other.words_);
    }

    CubeIndex index;

private:
    // Room for n terms' sets and flags in all, the ones held kept.
    bool Reserve(int64_t n) { return sets_.Reserve(n * words_) && carried_.Reserve(n); }

    GrowableArray<uint64_t> sets_;    // words_ a term, Count() terms
    GrowableArray<uint8_t> carried_;  // 1 where a merge carries the term's whole set
    int32_t words_ = 1;
};

// Generation 0: every state that some output allows, ascending.
Outcome MakeFirstGeneration(const OutputSets& sets, int64_t termLimit, Generation& first) {
    uint32_t states = sets.StateCount();
    int64_t count = 0;
    for (uint32_t s = 0; s < states; ++s) count += !output_set::IsEmpty(sets.Allowed(s), sets.Words());
    if (count > termLimit) return Outcome::PastLimit(Limit::kChainTerms, termLimit);
    if (!first.Reset(static_cast<int32_t>(count), sets.Words(), sets.InputCount(), 0)) return Outcome::Short();
    uint64_t key = 0;
    for (uint32_t s = 0; s < states; ++s) {
        if (output_set::IsEmpty(sets.Allowed(s), sets.Words())) continue;
        key = CubeIndex::MakeKey(s, states - 1);
        if (!first.Add(key, first.index.Locate(key), sets.Allowed(s))) return Outcome::Short();
    }
    return Outcome::Done();
}

// Fills next with the merges of the adjacent pairs of present whose sets
// meet, marking the terms whose whole set a merge carries. Short when
// storage is short, PastLimit when the terms pass termLimit.
Outcome Combine(Generation& present, Generation& next, int32_t words, int32_t inputs, int32_t generation,
                int64_t termLimit, uint64_t* meet) {
    if (!next.Reset(present.Count(), words, inputs, generation + 1)) return Outcome::Short();
    int32_t positions[32];
    uint32_t variables[32];
    for (int32_t j = 0; j < present.Count(); ++j) {
        int32_t found = present.index.FindAdjacent(j, positions, variables);
        uint64_t key = present.index.KeyAt(j);
        for (int32_t i = 0; i < found; ++i) {
            int32_t k = positions[i];
            if (k < j) continue;  // the pair was met from k
            for (int32_t w = 0; w < words; ++w) meet[w] = present.Set(j)[w] & present.Set(k)[w];
            if (output_set::IsEmpty(meet, words)) continue;
            if (output_set::IsEqual(meet, present.Set(j), words)) present.MarkCarried(j);
            if (output_set::IsEqual(meet, present.Set(k), words)) present.MarkCarried(k);
            // The merged cube: the differing variable goes.
            uint64_t merged = key & ~((static_cast<uint64_t>(variables[i]) << 32) | variables[i]);
            uint64_t place = next.index.Locate(merged);
            if (next.index.Find(merged, place) >= 0) continue;
            if (present.Count() + static_cast<int64_t>(next.Count()) >= termLimit)
                return Outcome::PastLimit(Limit::kChainTerms, termLimit);
            if (!next.Add(merged, place, meet)) return Outcome::Short();
        }
    }
    return Outcome::Done();
}

}  // namespace

Outcome MakePrimesByChain(const OutputSets& sets, int64_t termLimit, PrimeList* primes) {
    int32_t words = sets.Words();
    primes->Reset(words);
    if (sets.OutputCount() <= 0) return Outcome::Done();
    Generation present, next;
    std::unique_ptr<uint64_t[]> meet = NewArray<uint64_t>(words);
    Outcome made = meet ? MakeFirstGeneration(sets, termLimit, present) : Outcome::Short();
    for (int32_t generation = 0; made.IsDone() && present.Count() > 0; ++generation) {
        made = Combine(present, next, words, sets.InputCount(), generation, termLimit, meet.get());
        for (int32_t j = 0; made.IsDone() && j < present.Count(); ++j) {
            if (present.Carried(j)) continue;
            uint64_t key = present.index.KeyAt(j);
            made = primes->Append(static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32), present.Set(j));
        }
        present.Swap(next);
    }
    if (made.IsDone()) made = primes->SortIntoRowOrder(sets.InputCount());
    if (!made.IsDone()) primes->Reset(words);
    return made;
}
