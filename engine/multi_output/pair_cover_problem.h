#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_PAIR_COVER_PROBLEM_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_PAIR_COVER_PROBLEM_H

#include <cstdint>
#include <memory>

#include "engine/cover/cover_problem.h"
#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/prime_list.h"
#include "engine/terms/cube_states.h"
#include "tarvolin/outcome.h"

// The covering problem of a multi-output function's (state, output) pairs:
// the pairs that must be covered (state s cared ON for output k) are the
// columns, and the primes that cover one are the rows, in the order of
// the prime list; a prime covers (s, k) when s is in its cube and k in its
// set. Pairs numbered by state, then output, are the columns' order.
class PairCoverProblem {
public:
    // The most entries (row-column incidences) a problem may have: the
    // problem, the search's matrix by rows and by columns and the copies of
    // the split into groups take about 22 bytes an entry in all (misex3c's
    // 3.3 million, the most of the shared files, peak at 72 MB), so at most
    // about 700 MB.
    static constexpr int64_t kMaxEntries = INT64_C(32) << 20;

    // Builds the problem. With mergeIdentical, pairs covered by exactly the
    // same primes are one column, numbered by its first pair: only the rows
    // of a column matter to the search. They are found by two 64-bit hashes
    // of each pair's set of rows; pairs of different rows that hash alike
    // (never seen) would become one column, which a check of the cover
    // found catches (see CheckEveryPairCovered). Returns Done, or Short when
    // storage is short, or PastLimit(kCoverEntries, kMaxEntries) when the
    // problem would have more entries (or more than INT32_MAX pairs, each
    // covered by a prime at least); the problem is then empty. Merging
    // never takes a problem past the limit: a row has no more entries
    // merged than it had pairs.
    tarvolin::Outcome Build(const OutputSets& sets, const PrimeList& primes, bool mergeIdentical);

    CoverProblem problem;
    // The prime of row r.
    int32_t PrimeOf(int32_t r) const { return primeOfRow_[r]; }
    // The pairs to cover, before any were merged.
    int64_t PairCount() const { return pairCount_; }

private:
    std::unique_ptr<int32_t[]> primeOfRow_;
    int64_t pairCount_ = 0;
};

// Calls visit(k) for every output k that prime i of the list serves: the
// outputs of its set for which its cube holds a cared ON state, each once,
// ascending. scratch has room for sets.Words() words.
template <typename Visit>
void ForEachServedOutput(const OutputSets& sets, const PrimeList& primes, int32_t i, uint64_t* scratch,
                         Visit&& visit) {
    int32_t words = sets.Words();
    for (int32_t w = 0; w < words; ++w) scratch[w] = 0;
    ForEachStateOf(primes.Bits(i), primes.Mask(i), sets.InputCount(), [&](uint32_t s) {
        for (int32_t w = 0; w < words; ++w) scratch[w] |= sets.On(s)[w];
    });
    output_set::ForEachCommon(scratch, primes.Set(i), words, visit);
}

// Whether the chosen primes (count of them, by their place in the list),
// each serving the outputs ForEachServedOutput gives, cover every pair that
// must be covered: Done with the answer in *everyPair, or Short when
// storage for the check is short (*everyPair false).
tarvolin::Outcome CheckEveryPairCovered(const OutputSets& sets, const PrimeList& primes, const int32_t* chosen,
                                        int32_t count, bool* everyPair);

#endif
