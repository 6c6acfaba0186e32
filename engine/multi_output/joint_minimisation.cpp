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
//
// For several outputs, a shortage that makes a step take its plainer way
// (the pairs unmerged, the problem searched whole rather than by groups)
// is told by the cover (WeakenedBy): those ways give the same cover only
// when the search ends within its budget.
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

// What steps 3 and 4 found: the chosen primes by their place in the list
// (into chosen, room for every prime), their count and the bound proven.
struct PairCover {
    int32_t* chosen = nullptr;
    int32_t count = 0;
    int32_t lowerBound = 0;
    bool merged = false;    // the columns were merged, as asked, storage permitting
    bool weakened = false;  // a shortage took a way that finds this cover only when the search ends
};

// Steps 3 and 4.
Outcome SolvePairs(const OutputSets& sets, const PrimeList& primes, bool merge, int64_t workBudget,
                   PairCover* found) {
    // Merging is for speed: without its storage, the pairs are the columns.
    PairCoverProblem pairs;
    Outcome built = pairs.Build(sets, primes, merge);
    found->weakened = merge && built.IsShort();
    if (found->weakened) built = pairs.Build(sets, primes, false);
    if (!built.IsDone()) return built;
    found->merged = merge && !found->weakened;
    found->count = found->lowerBound = 0;
    if (pairs.problem.rowCount == 0) return Outcome::Done();
    CoverAnswer answer;
    if (!SelectMinimumCover(pairs.problem, workBudget, WholeFileSearchOptions(sets.OutputCount()), &answer))
        return Outcome::Short();
    found->weakened = found->weakened || answer.wholeForShortage || answer.withoutLocalSearch;
    for (int32_t r = 0; r < pairs.problem.rowCount; ++r)
        if (answer.chosen[r]) found->chosen[found->count++] = pairs.PrimeOf(r);
    found->lowerBound = answer.lowerBound;
    return Outcome::Done();
}

// Step 5: a cover of merged columns checked against every pair; should it
// miss one, or the check have no storage (a shortage that leaves the
// merging unused), the pairs are solved again unmerged.
Outcome CheckMerging(const OutputSets& sets, const PrimeList& primes, int64_t workBudget, PairCover* found) {
    if (!found->merged) return Outcome::Done();
    bool everyPair = false;
    Outcome checked = CheckEveryPairCovered(sets, primes, found->chosen, found->count, &everyPair);
    if (everyPair) return Outcome::Done();
    Outcome solved = SolvePairs(sets, primes, false, workBudget, found);
    found->weakened = found->weakened || checked.IsShort();
    return solved;
}

// The cover of the chosen primes, each serving the outputs it covers a
// pair of. For several outputs it tells of a shortage that weakened it; one
// output's covers of either way are the program's search of its primes.
Outcome FillCover(const OutputSets& sets, const PrimeList& primes, const PairCover& found, MultiOutputCover* cover) {
    std::unique_ptr<uint64_t[]> scratch = NewArray<uint64_t>(sets.Words());
    if (!scratch || !cover->Reset(sets.InputCount(), sets.OutputCount(), found.count)) return Outcome::Short();
    for (int32_t i = 0; i < found.count; ++i) {
        int32_t prime = found.chosen[i];
        cover->Add(primes.Bits(prime), primes.Mask(prime));
        ForEachServedOutput(sets, primes, prime, scratch.get(), [&](int32_t k) { cover->Serve(i, k); });
    }
    cover->SetLowerBound(found.lowerBound);
    if (found.weakened && sets.OutputCount() > 1) cover->SetWeakenedBy(Outcome::Short());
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
    PairCover found;
    found.chosen = chosen.get();
    made = SolvePairs(sets, primes, true, workBudget, &found);
    if (made.IsDone()) made = CheckMerging(sets, primes, workBudget, &found);
    if (!made.IsDone()) return made;
    return FillCover(sets, primes, found, cover);
}
