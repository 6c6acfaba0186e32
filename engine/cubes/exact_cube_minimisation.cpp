// The exact minimisation on cubes (exact_cube_minimisation.h), as the
// steps its header lists, then the heuristic's cover where the exact way
// falls short.

#include "engine/cubes/exact_cube_minimisation.h"

#include <memory>

#include "containers/new_array.h"
#include "engine/cover/cover_search.h"
#include "engine/cubes/cube_primes.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/prime_cover_problem.h"
#include "engine/cubes/prime_row_order.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

class ExactMinimisation {
public:
    ExactMinimisation(const CubeFunction& function, const CubeExactOptions& options)
        : function_(function), options_(options), s_(function.Shape()), stack_(s_) {
        primes_.Reset(s_);
    }

    Outcome Run(CubeExactMinimisation* result);

private:
    // Search: the chosen rows into answer_.
    Outcome Search();
    // Cover: the chosen primes, each serving the outputs it holds a cared
    // ON pair of, into *cover.
    Outcome Cover(CubeCover* cover);
    // The heuristic's cover in place of the exact way's, for why.
    Outcome Heuristic(Outcome why, CubeExactMinimisation* result);

    const CubeFunction& function_;
    const CubeExactOptions& options_;
    CubeShape s_;
    CubeStack stack_;
    CubeCover primes_;
    PrimeCoverProblem problem_;
    CoverAnswer answer_;
    GrowableArray<uint64_t> dcHeld_;  // Cover: the outputs of a prime the don't-cares hold
};

Outcome ExactMinimisation::Search() {
    if (problem_.problem.columnCount == 0) {
        // Nothing to cover: no product.
        answer_ = CoverAnswer();
        answer_.chosen = NewArray<uint8_t>(problem_.problem.rowCount);
        return Outcome::DoneOrShort(answer_.chosen != nullptr);
    }
    if (!SelectMinimumCover(problem_.problem, options_.workBudget, options_.search, &answer_)) return Outcome::Short();
    return Outcome::Done();
}

Outcome ExactMinimisation::Cover(CubeCover* cover) {
    // A prime is an implicant of each of its outputs, so that it holds a
    // cared ON pair of output k unless its states with k are all
    // don't-cares.
    cover->Reset(s_);
    if (!stack_.PrepareCounts() || !dcHeld_.Resize(s_.outputWords)) return Outcome::Short();
    CoverPart dc{&function_.dc, -1};
    for (int32_t r = 0; r < problem_.problem.rowCount; ++r) {
        if (answer_.chosen[r] == 0) continue;
        const uint64_t* p = primes_.Cube(r);
        for (int32_t w = 0; w < s_.outputWords; ++w) dcHeld_[w] = 0;
        if (!function_.dc.Empty()) {
            Outcome outcome = HeldOutputs(&dc, 1, p, &stack_, dcHeld_.Data());
            if (!outcome.IsDone()) return outcome;
        }
        uint64_t* product = cover->AppendZero();
        if (product == nullptr) return Outcome::Short();
        for (int32_t w = 0; w < s_.inputWords; ++w) product[w] = p[w];
        for (int32_t w = 0; w < s_.outputWords; ++w) product[s_.inputWords + w] = p[s_.inputWords + w] & ~dcHeld_[w];
    }
    return Outcome::Done();
}

Outcome ExactMinimisation::Heuristic(Outcome why, CubeExactMinimisation* result) {
    CubeMinimisation heuristic;
    Outcome outcome = MinimiseCubes(function_, options_.heuristic, &heuristic);
    if (!outcome.IsDone()) return outcome;
    result->cover.Swap(heuristic.cover);
    result->lowerBound = heuristic.lowerBound;
    result->heuristicCover = true;
    result->fellBackFor = why;
    return Outcome::Done();
}

Outcome ExactMinimisation::Run(CubeExactMinimisation* result) {
    Outcome outcome = MakeCubePrimes(function_, options_.maxPrimes, &primes_);
    if (outcome.IsDone()) outcome = SortIntoRowOrder(&primes_);
    if (outcome.IsDone()) {
        result->primes = primes_.Count();
        outcome = problem_.Build(function_, primes_);
    }
    if (outcome.IsDone()) {
        result->parts = problem_.Parts();
        result->columns = problem_.problem.columnCount;
        outcome = Search();
    }
    if (!outcome.IsDone()) {
        // The exact way cannot be taken: the heuristic's cover, and why.
        primes_.Release();
        problem_.problem = CoverProblem();
        return options_.heuristicWhereShort ? Heuristic(outcome, result) : outcome;
    }
    outcome = Cover(&result->cover);
    if (!outcome.IsDone()) return options_.heuristicWhereShort ? Heuristic(outcome, result) : outcome;
    result->lowerBound = answer_.lowerBound;
    result->searchCutShort = answer_.cutShort && answer_.lowerBound < answer_.size;
    result->searchStopped = answer_.cutShort;
    result->searchWeakened = answer_.wholeForShortage || answer_.withoutLocalSearch;
    result->searchWork = answer_.work;
    return Outcome::Done();
}

}  // namespace

Outcome MinimiseCubesExactly(const CubeFunction& function, const CubeExactOptions& options,
                             CubeExactMinimisation* result) {
    *result = CubeExactMinimisation();
    result->cover.Reset(function.Shape());
    Outcome outcome = ExactMinimisation(function, options).Run(result);
    if (!outcome.IsDone()) {
        *result = CubeExactMinimisation();
        result->cover.Reset(function.Shape());
    }
    return outcome;
}
