// The heuristic loop (cube_minimisation.h), as a sequence of named steps:
//   Start          the ON cubes, less empty and held ones;
//   MakeOffSet     the OFF-set (given, or the complement of ON and DC),
//                  unless it is past its limit;
//   Round          from a cover: expand and irredundant cover; the
//                  essential primes set aside and held as don't-cares;
//                  Improve; the primes back in; MakeSparse;
//   Improve        reduce, expand and irredundant cover while the cost
//                  falls, then the last try, and again while that gains;
//   Rounds         another round from the sparse cover while the cost
//                  falls (lowered outputs and raised inputs let the next
//                  expand take other directions), one that gains nothing
//                  tried again with the other reduce order;
//   Bound          the cheap lower bound of the best cover.

#include "engine/cubes/cube_minimisation.h"

#include "engine/cubes/cover_lower_bound.h"
#include "engine/cubes/cube_expand.h"
#include "engine/cubes/cube_reduce.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/essential_primes.h"
#include "engine/cubes/heuristic_context.h"
#include "engine/cubes/irredundant_cover.h"
#include "engine/cubes/last_gasp.h"
#include "engine/cubes/make_sparse.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

// The rounds after the first, at most (a round tried again with the other
// reduce order counting once): each starts from the last one's sparse
// cover and costs about as much as the first. On the shared files the
// cost stops falling within 8 rounds (test2: 1,186 products after the
// first, 1,036 after the eighth; squar5 28, then 25).
constexpr int kMaxRounds = 10;

class HeuristicLoop {
public:
    HeuristicLoop(const CubeFunction& function, const CubeMinimisationOptions& options)
        : function_(function), options_(options), s_(function.Shape()), stack_(s_) {
        context_.dc = &function.dc;
        context_.stack = &stack_;
        essentials_.Reset(s_);
        roundEssentials_.Reset(s_);
        none_.Reset(s_);
        off_.Reset(s_);
    }

    Outcome Run(CubeMinimisation* result);

private:
    Outcome Start();
    Outcome MakeOffSet();
    // A round from f_, into f_; its essential primes into *essentials.
    Outcome Round(CubeCover* essentials);
    Outcome Improve();
    // One pass of reduce, expand and irredundant cover.
    Outcome ReduceExpandIrredundant();
    Outcome Rounds();

    const CubeFunction& function_;
    const CubeMinimisationOptions& options_;
    CubeShape s_;
    CubeStack stack_;
    HeuristicContext context_;
    CubeCover f_;                // the cover being improved
    CubeCover best_;             // Rounds: the cheapest sparse cover so far
    CubeCover essentials_;       // the essential primes, as the first round found them
    CubeCover roundEssentials_;  // those of a later round
    CubeCover none_;             // no primes set aside
    CubeCover off_;              // the OFF-set when made here
};

Outcome HeuristicLoop::Start() {
    if (!f_.CopyFrom(function_.on) || !RemoveContainedCubes(&f_)) return Outcome::Short();
    return Outcome::Done();
}

Outcome HeuristicLoop::MakeOffSet() {
    if (function_.offKnown) {
        context_.off = &function_.off;
        return Outcome::Done();
    }
    if (options_.maxComplementCubes <= 0) return Outcome::Done();
    CoverPart parts[2] = {{&function_.on, -1}, {&function_.dc, -1}};
    Outcome outcome = Complement(parts, 2, options_.maxComplementCubes, &stack_, &off_);
    if (outcome.IsPastLimit() && outcome.Which() == tarvolin::Limit::kComplementCubes)
        return Outcome::Done();  // expand works without it
    if (outcome.IsDone()) context_.off = &off_;
    return outcome;
}

Outcome HeuristicLoop::ReduceExpandIrredundant() {
    Outcome outcome = ReduceCover(context_, &f_);
    if (outcome.IsDone()) outcome = ExpandCover(context_, &f_);
    if (outcome.IsDone()) outcome = MakeIrredundant(context_, &f_);
    return outcome;
}

Outcome HeuristicLoop::Improve() {
    for (;;) {
        for (;;) {
            CoverCost before = CostOf(f_);
            Outcome outcome = ReduceExpandIrredundant();
            if (!outcome.IsDone()) return outcome;
            if (!(CostOf(f_) < before)) break;
        }
        bool improved = false;
        Outcome outcome = LastGasp(context_, &f_, &improved);
        if (!outcome.IsDone() || !improved) return outcome;
    }
}

Outcome HeuristicLoop::Round(CubeCover* essentials) {
    essentials->Reset(s_);
    context_.essentials = &none_;
    Outcome outcome = ExpandCover(context_, &f_);
    if (outcome.IsDone()) outcome = MakeIrredundant(context_, &f_);
    if (outcome.IsDone()) {
        // The first round finds the essential primes; the later ones know
        // them.
        if (essentials == &essentials_)
            outcome = SetAsideEssentials(context_, &f_, essentials);
        else if (!SetAsideKnownEssentials(essentials_, &f_, essentials))
            outcome = Outcome::Short();
    }
    context_.essentials = essentials;
    if (outcome.IsDone()) outcome = Improve();
    // The set-aside primes are cubes of the cover again.
    context_.essentials = &none_;
    if (outcome.IsDone() && !f_.Append(essentials->Data(), essentials->Count())) outcome = Outcome::Short();
    if (outcome.IsDone()) outcome = MakeSparse(context_, &f_);
    return outcome;
}

Outcome HeuristicLoop::Rounds() {
    // A round that gains nothing is tried once more from the same cover
    // with the other reduce order; the rounds stop when neither gains.
    for (int round = 0; round < kMaxRounds; ++round) {
        if (!best_.CopyFrom(f_)) return Outcome::Short();
        Outcome outcome = Round(&roundEssentials_);
        if (!outcome.IsDone()) return outcome;
        if (CostOf(f_) < CostOf(best_)) continue;
        f_.Swap(best_);
        if (!best_.CopyFrom(f_)) return Outcome::Short();
        context_.reduceOrder = context_.reduceOrder == ReduceOrder::kFallingWeight ? ReduceOrder::kFromHeaviest
                                                                                  : ReduceOrder::kFallingWeight;
        outcome = Round(&roundEssentials_);
        if (!outcome.IsDone()) return outcome;
        if (CostOf(f_) < CostOf(best_)) continue;
        f_.Swap(best_);
        break;
    }
    best_.Release();
    return Outcome::Done();
}

Outcome HeuristicLoop::Run(CubeMinimisation* result) {
    Outcome outcome = Start();
    if (outcome.IsDone()) outcome = MakeOffSet();
    if (outcome.IsDone()) outcome = Round(&essentials_);
    if (outcome.IsDone()) outcome = Rounds();
    int64_t bound = 0;
    if (outcome.IsDone()) outcome = CheapLowerBound(function_, context_.off, f_, essentials_, &stack_, &bound);
    if (!outcome.IsDone()) return outcome;
    result->cover.Swap(f_);
    result->lowerBound = bound;
    result->offSetMade = context_.off != nullptr;
    return Outcome::Done();
}

}  // namespace

Outcome MinimiseCubes(const CubeFunction& function, const CubeMinimisationOptions& options, CubeMinimisation* result) {
    result->cover.Reset(function.Shape());
    result->lowerBound = 0;
    result->offSetMade = false;
    if (function.Shape().inputs > kMaxRecursionInputs)
        return Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxRecursionInputs);
    Outcome outcome = HeuristicLoop(function, options).Run(result);
    if (!outcome.IsDone()) {
        result->cover.Reset(function.Shape());
        result->cover.Release();
    }
    return outcome;
}
