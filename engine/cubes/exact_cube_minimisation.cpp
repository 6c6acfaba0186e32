// The exact minimisation on cubes (exact_cube_minimisation.h), as the
// steps its header lists, then the heuristic's cover where the exact way
// falls short.

#include "engine/cubes/exact_cube_minimisation.h"

#include <memory>

#include "containers/new_array.h"
#include "engine/cover/cover_search.h"
#include "engine/cubes/cover_lower_bound.h"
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
        part_.Reset(s_);
    }

    Outcome Run(CubeExactMinimisation* result);

private:
    // Search: the chosen rows into answer_.
    Outcome Search();
    // Cover: the chosen primes, each serving the outputs it holds a cared
    // ON pair of, into *cover.
    Outcome Cover(CubeCover* cover);
    // The cheap bound of the search's cover (in *result), its essential
    // primes those chosen that are the one row of a column.
    Outcome CheapBound(const CubeExactMinimisation& result, int64_t* bound);
    // Whether prime p holds a cared ON pair of output k.
    Outcome HoldsCaredPair(const uint64_t* p, int32_t k, bool* holds);
    // The heuristic's cover in place of the exact way's, for why.
    Outcome Heuristic(Outcome why, CubeExactMinimisation* result);

    const CubeFunction& function_;
    const CubeExactOptions& options_;
    CubeShape s_;
    CubeStack stack_;
    CubeCover primes_;
    PrimeCoverProblem problem_;
    CoverAnswer answer_;
    CubeCover part_;  // HoldsCaredPair: the part of a prime and an ON cube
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

Outcome ExactMinimisation::HoldsCaredPair(const uint64_t* p, int32_t k, bool* holds) {
    *holds = false;
    const CubeCover& on = function_.on;
    CoverPart dc{&function_.dc, -1};
    for (int64_t a = 0; a < on.Count() && !*holds; ++a) {
        const uint64_t* c = on.Cube(a);
        if (!cube::Serves(s_, c, k) || !cube::Meets(s_, c, p)) continue;
        part_.Reset(s_);
        uint64_t* x = part_.AppendZero();
        if (x == nullptr) return Outcome::Short();
        for (int32_t w = 0; w < s_.inputWords; ++w) x[w] = c[w] & p[w];
        cube::SetOutput(s_, x, k);
        bool held = false;
        Outcome outcome = CoversCube(&dc, 1, x, &stack_, &held);
        if (!outcome.IsDone()) return outcome;
        *holds = !held;
    }
    return Outcome::Done();
}

Outcome ExactMinimisation::Cover(CubeCover* cover) {
    cover->Reset(s_);
    if (!stack_.PrepareCounts()) return Outcome::Short();
    for (int32_t r = 0; r < problem_.problem.rowCount; ++r) {
        if (answer_.chosen[r] == 0) continue;
        const uint64_t* p = primes_.Cube(r);
        uint64_t* product = cover->AppendZero();
        if (product == nullptr) return Outcome::Short();
        for (int32_t w = 0; w < s_.inputWords; ++w) product[w] = primes_.Cube(r)[w];
        for (int32_t k = 0; k < s_.outputs; ++k) {
            if (!cube::Serves(s_, p, k)) continue;
            bool holds = false;
            Outcome outcome = HoldsCaredPair(primes_.Cube(r), k, &holds);
            if (!outcome.IsDone()) return outcome;
            product = cover->Cube(cover->Count() - 1);
            if (holds) cube::SetOutput(s_, product, k);
        }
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
        return Heuristic(outcome, result);
    }
    outcome = Cover(&result->cover);
    if (!outcome.IsDone()) return Heuristic(outcome, result);
    result->lowerBound = answer_.lowerBound;
    result->searchCutShort = answer_.cutShort && answer_.lowerBound < answer_.size;
    if (!result->searchCutShort) return Outcome::Done();
    // Cut short: the cheap bound of the cover where it is higher (a
    // shortage there leaves the search's).
    int64_t cheap = 0;
    if (CheapBound(*result, &cheap).IsDone() && cheap > result->lowerBound) result->lowerBound = cheap;
    return Outcome::Done();
}

Outcome ExactMinimisation::CheapBound(const CubeExactMinimisation& result, int64_t* bound) {
    // The essential primes: the one row of a column, among the chosen.
    CubeCover essentials;
    essentials.Reset(s_);
    const CoverProblem& p = problem_.problem;
    std::unique_ptr<int32_t[]> rowsOf = NewArray<int32_t>(p.columnCount);
    if (!rowsOf) return Outcome::Short();
    for (int32_t e = 0; e < p.rowStart[p.rowCount]; ++e) ++rowsOf[p.rowColumns[e]];
    int64_t product = 0;
    for (int32_t r = 0; r < p.rowCount; ++r) {
        if (answer_.chosen[r] == 0) continue;
        bool essential = false;
        for (int32_t e = p.rowStart[r]; e < p.rowStart[r + 1] && !essential; ++e) essential = rowsOf[p.rowColumns[e]] == 1;
        if (essential && !essentials.Append(result.cover.Cube(product))) return Outcome::Short();
        ++product;
    }
    const CubeCover* off = function_.offKnown ? &function_.off : nullptr;
    return CheapLowerBound(function_, off, result.cover, essentials, &stack_, bound);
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
