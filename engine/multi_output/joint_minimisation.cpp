// A whole function minimised at once, in these steps:
//
//  1. The sets: for every state, the outputs it may and must be covered
//     for (OutputSets).
//  2. The multi-output primes in row order: by blocks up to
//     kMaxBlockInputs inputs, whose work is bounded by 3^n whatever the
//     function (under half a second for the 16-input shared files, where
//     the chain takes 2 to 7 seconds); above, by the tabular chain on the
//     cube index, whose work follows the implicants.
//  3. The covering problem of the (state, output) pairs, pairs of the same
//     rows merged into one column (PairCoverProblem).
//  4. The exact search with the work budget, a share of it for each group
//     of columns that share no row (WholeFileSearchOptions): tuned for
//     proofs for several outputs, the program's own search for one, so that
//     its cover is the program's.
//  5. A cover of merged columns checked against every pair (a check of
//     the merging); should it fail, steps 3 and 4 again without merging,
//     whose columns are the pairs themselves.
#include "engine/multi_output/joint_minimisation.h"

#include <memory>

#include "containers/new_array.h"
#include "engine/cover/cover_search.h"
#include "engine/multi_output/multi_output_chain.h"
#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/pair_cover_problem.h"
#include "engine/multi_output/prime_blocks.h"
#include "engine/multi_output/prime_list.h"

using tarvolin::Outcome;

namespace {

// Step 2.
Outcome MakePrimes(const OutputSets& sets, PrimeList* primes) {
    if (sets.InputCount() <= kMaxBlockInputs) return MakePrimesByBlocks(sets, primes);
    return MakePrimesByChain(sets, kMaxChainTerms, primes);
}

// Steps 3 and 4: the chosen primes by their place in the list (into
// chosen, room for every prime), their count and the bound proven, and
// whether the columns were merged (merging was asked for and its storage
// could be had).
Outcome SolvePairs(const OutputSets& sets, const PrimeList& primes, bool merge, int64_t workBudget,
                   int32_t* chosen, int32_t* count, int32_t* lowerBound, bool* merged) {
    // Merging is for speed: without its storage, the pairs are the columns.
    PairCoverProblem pairs;
    Outcome built = pairs.Build(sets, primes, merge);
    if (merge && built.IsShort()) {
        merge = false;
        built = pairs.Build(sets, primes, false);
    }
    if (!built.IsDone()) return built;
    *merged = merge;
    *count = *lowerBound = 0;
    if (pairs.problem.rowCount == 0) return Outcome::Done();
    CoverAnswer answer;
    if (!SelectMinimumCover(pairs.problem, workBudget, WholeFileSearchOptions(sets.OutputCount()), &answer))
        return Outcome::Short();
    for (int32_t r = 0; r < pairs.problem.rowCount; ++r)
        if (answer.chosen[r]) chosen[(*count)++] = pairs.PrimeOf(r);
    *lowerBound = answer.lowerBound;
    return Outcome::Done();
}

// The cover of the chosen primes, each serving the outputs it covers a
// pair of.
Outcome FillCover(const OutputSets& sets, const PrimeList& primes, const int32_t* chosen, int32_t count,
                  int32_t lowerBound, MultiOutputCover* cover) {
    std::unique_ptr<uint64_t[]> scratch = NewArray<uint64_t>(sets.Words());
    if (!scratch || !cover->Reset(sets.InputCount(), sets.OutputCount(), count)) return Outcome::Short();
    for (int32_t i = 0; i < count; ++i) {
        cover->Add(primes.Bits(chosen[i]), primes.Mask(chosen[i]));
        ForEachServedOutput(sets, primes, chosen[i], scratch.get(), [&](int32_t k) { cover->Serve(i, k); });
    }
    cover->SetLowerBound(lowerBound);
    return Outcome::Done();
}

}  // namespace

Outcome MinimiseJointly(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                        MultiOutputCover* cover) {
    OutputSets sets;
    PrimeList primes;
    Outcome made = sets.Build(outputs, outputCount);
    if (made.IsDone()) made = MakePrimes(sets, &primes);
    if (!made.IsDone()) return made;
    std::unique_ptr<int32_t[]> chosen = NewArray<int32_t>(primes.Count());
    if (!chosen) return Outcome::Short();
    int32_t count = 0, lowerBound = 0;
    bool merged = false;
    made = SolvePairs(sets, primes, true, workBudget, chosen.get(), &count, &lowerBound, &merged);
    // Step 5: a check that cannot be made is a check failed.
    if (made.IsDone() && merged && !CoversEveryPair(sets, primes, chosen.get(), count))
        made = SolvePairs(sets, primes, false, workBudget, chosen.get(), &count, &lowerBound, &merged);
    if (!made.IsDone()) return made;
    return FillCover(sets, primes, chosen.get(), count, lowerBound, cover);
}
