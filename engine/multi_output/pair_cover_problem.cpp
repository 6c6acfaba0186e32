// Pair numbers: the pairs to cover are numbered state by state, and within
// a state by output: pair (s, k) is base[s] plus the number of outputs below
// k for which s is cared ON, base[s] being the number of such pairs of the
// states below s. A merged column is numbered by the first pair it holds,
// so without merging, column and pair numbers are the same.
//
// The rows of a pair are hashed as the sums, over its rows r, of two
// different mixes of r: equal sets of rows give equal sums whatever the
// order they were met in.
#include "engine/multi_output/pair_cover_problem.h"

#include <algorithm>

#include "containers/new_array.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

class PairNumbers {
public:
    // False when storage is short.
    bool Make(const OutputSets& sets) {
        uint32_t states = sets.StateCount();
        base_ = NewArray<int64_t>(static_cast<int64_t>(states) + 1);
        if (!base_) return false;
        int32_t words = sets.Words();
        for (uint32_t s = 0; s < states; ++s) {
            int64_t on = 0;
            for (int32_t w = 0; w < words; ++w) on += __builtin_popcountll(sets.On(s)[w]);
            base_[s + 1] = base_[s] + on;
        }
        count_ = base_[states];
        return true;
    }
    int64_t Count() const { return count_; }

    // Calls visit(pair) for every pair prime i covers, ascending.
    template <typename Visit>
    void ForEachPairOf(const OutputSets& sets, const PrimeList& primes, int32_t i, Visit&& visit) const {
        int32_t words = sets.Words();
        const uint64_t* set = primes.Set(i);
        ForEachStateOf(primes.Bits(i), primes.Mask(i), sets.InputCount(), [&](uint32_t s) {
            const uint64_t* on = sets.On(s);
            int64_t before = base_[s];
            // The state's ON outputs are counted off one by one (fewer
            // than a population count where that is no instruction).
            for (int32_t w = 0; w < words; ++w)
                for (uint64_t rest = on[w]; rest != 0; rest &= rest - 1, ++before)
                    if (set[w] & rest & (0 - rest)) visit(static_cast<int32_t>(before));
        });
    }

private:
    std::unique_ptr<int64_t[]> base_;
    int64_t count_ = 0;
};

// The finaliser of splitmix64: distinct row numbers give unrelated values.
uint64_t Mix(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Numbers the columns: pairs of the same rows get one column, numbered in
// the order of their first pairs. Returns the number of columns, or -1
// when storage is short.
int32_t MergeIdenticalPairs(const OutputSets& sets, const PrimeList& primes, const PairNumbers& numbers,
                            int32_t* columnOf) {
    int32_t pairs = static_cast<int32_t>(numbers.Count());
    std::unique_ptr<uint64_t[]> first = NewArray<uint64_t>(pairs), second = NewArray<uint64_t>(pairs);
    std::unique_ptr<int32_t[]> order = NewArray<int32_t>(pairs);
    if (!first || !second || !order) return -1;
    for (int32_t i = 0; i < primes.Count(); ++i) {
        uint64_t a = Mix(2 * static_cast<uint64_t>(i) + 1), b = Mix(~static_cast<uint64_t>(i));
        numbers.ForEachPairOf(sets, primes, i, [&](int32_t p) {
            first[p] += a;
            second[p] += b;
        });
    }
    for (int32_t p = 0; p < pairs; ++p) order[p] = p;
    std::sort(order.get(), order.get() + pairs, [&](int32_t x, int32_t y) {
        if (first[x] != first[y]) return first[x] < first[y];
        if (second[x] != second[y]) return second[x] < second[y];
        return x < y;
    });
    // Each run of equal hashes starts with its first pair: that pair's
    // number stands for the run until the columns are counted in order.
    for (int32_t i = 0; i < pairs; ++i) {
        int32_t p = order[i], q = i > 0 ? order[i - 1] : -1;
        bool same = q >= 0 && first[p] == first[q] && second[p] == second[q];
        columnOf[p] = same ? columnOf[q] : p;
    }
    int32_t columns = 0;
    for (int32_t p = 0; p < pairs; ++p) columnOf[p] = columnOf[p] == p ? columns++ : columnOf[columnOf[p]];
    return columns;
}

}  // namespace

Outcome PairCoverProblem::Build(const OutputSets& sets, const PrimeList& primes, bool mergeIdentical) {
    problem = CoverProblem();
    primeOfRow_.reset();
    PairNumbers numbers;
    if (!numbers.Make(sets)) return Outcome::Short();
    if (numbers.Count() > INT32_MAX) return Outcome::PastLimit(Limit::kCoverEntries, kMaxEntries);
    pairCount_ = numbers.Count();
    int32_t pairs = static_cast<int32_t>(pairCount_);
    std::unique_ptr<int32_t[]> columnOf = NewArray<int32_t>(pairs);
    if (!columnOf) return Outcome::Short();
    int32_t columns = pairs;
    if (mergeIdentical) {
        columns = MergeIdenticalPairs(sets, primes, numbers, columnOf.get());
        if (columns < 0) return Outcome::Short();
    } else {
        for (int32_t p = 0; p < pairs; ++p) columnOf[p] = p;
    }
    // Two passes over the rows' pairs: the entries of each row (its columns,
    // each once), then the rows themselves; primes that cover no pair are
    // no rows.
    std::unique_ptr<int32_t[]> lastRow = NewArray<int32_t>(columns);
    std::unique_ptr<int32_t[]> entriesOf = NewArray<int32_t>(primes.Count());
    if (!lastRow || !entriesOf) return Outcome::Short();
    for (int32_t c = 0; c < columns; ++c) lastRow[c] = -1;
    int64_t entries = 0;
    int32_t rows = 0;
    for (int32_t i = 0; i < primes.Count(); ++i) {
        int32_t count = 0;
        numbers.ForEachPairOf(sets, primes, i, [&](int32_t p) {
            int32_t c = columnOf[p];
            if (lastRow[c] == i) return;
            lastRow[c] = i;
            ++count;
        });
        entriesOf[i] = count;
        entries += count;
        rows += count > 0;
        if (entries > kMaxEntries) return Outcome::PastLimit(Limit::kCoverEntries, kMaxEntries);
    }
    primeOfRow_ = NewArray<int32_t>(rows);
    if (!primeOfRow_ || !problem.Allocate(rows, columns, entries)) {
        primeOfRow_.reset();
        return Outcome::Short();
    }
    for (int32_t c = 0; c < columns; ++c) lastRow[c] = -1;
    int32_t r = 0, at = 0;
    for (int32_t i = 0; i < primes.Count(); ++i) {
        if (entriesOf[i] == 0) continue;
        numbers.ForEachPairOf(sets, primes, i, [&](int32_t p) {
            int32_t c = columnOf[p];
            if (lastRow[c] == i) return;
            lastRow[c] = i;
            problem.rowColumns[at++] = c;
        });
        primeOfRow_[r] = i;
        problem.rowStart[++r] = at;
    }
    return Outcome::Done();
}

Outcome CheckEveryPairCovered(const OutputSets& sets, const PrimeList& primes, const int32_t* chosen, int32_t count,
                              bool* everyPair) {
    *everyPair = false;
    PairNumbers numbers;
    if (!numbers.Make(sets)) return Outcome::Short();
    std::unique_ptr<uint8_t[]> covered = NewArray<uint8_t>(numbers.Count());
    if (!covered) return Outcome::Short();
    for (int32_t i = 0; i < count; ++i)
        numbers.ForEachPairOf(sets, primes, chosen[i], [&](int32_t p) { covered[p] = 1; });
    *everyPair = std::all_of(covered.get(), covered.get() + numbers.Count(), [](uint8_t pair) { return pair != 0; });
    return Outcome::Done();
}
