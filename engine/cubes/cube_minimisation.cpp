// The heuristic loop (cube_minimisation.h), as a sequence of named steps:
//   Start          the ON cubes, less empty and held ones;
//   MakeOffSet     the OFF-set (given, or the complement of ON and DC),
//                  unless it is past its limit;
//   FirstPrimes    expand and irredundant cover;
//   Essentials     the essential primes set aside, held as don't-cares;
//   Improve        reduce, expand, irredundant cover while the cost falls,
//                  then the last try, and again while that gains;
//   Finish         the set-aside primes back, outputs lowered and inputs
//                  raised, and the bound.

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

class HeuristicLoop {
public:
    HeuristicLoop(const CubeFunction& function, const CubeMinimisationOptions& options)
        : function_(function), options_(options), s_(function.Shape()), stack_(s_) {
        context_.dc = &function.dc;
        context_.essentials = &essentials_;
        context_.stack = &stack_;
        essentials_.Reset(s_);
        off_.Reset(s_);
    }

    Outcome Run(CubeMinimisation* result);

private:
    Outcome Start();
    Outcome MakeOffSet();
    Outcome FirstPrimes();
    Outcome Essentials() { return SetAsideEssentials(context_, &f_, &essentials_); }
    Outcome Improve();
    // One pass of reduce, expand and irredundant cover.
    Outcome ReduceExpandIrredundant();
    Outcome Finish(CubeMinimisation* result);

    const CubeFunction& function_;
    const CubeMinimisationOptions& options_;
    CubeShape s_;
    CubeStack stack_;
    HeuristicContext context_;
    CubeCover f_;           // the cover being improved
    CubeCover essentials_;  // the essential primes set aside
    CubeCover off_;         // the OFF-set when made here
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
    if (outcome.IsPastLimit()) return Outcome::Done();  // expand works without it
    if (outcome.IsDone()) context_.off = &off_;
    return outcome;
}

Outcome HeuristicLoop::FirstPrimes() {
    Outcome outcome = ExpandCover(context_, &f_);
    if (outcome.IsDone()) outcome = MakeIrredundant(context_, &f_);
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

Outcome HeuristicLoop::Finish(CubeMinimisation* result) {
    // The set-aside primes are cubes of the cover again; they stay as
    // found for the bound.
    if (!f_.Append(essentials_.Data(), essentials_.Count())) return Outcome::Short();
    CubeCover none;
    none.Reset(s_);
    context_.essentials = &none;
    Outcome outcome = MakeSparse(context_, &f_);
    context_.essentials = &essentials_;
    if (!outcome.IsDone()) return outcome;
    int64_t bound = 0;
    outcome = CheapLowerBound(function_, context_.off, f_, essentials_, &stack_, &bound);
    if (!outcome.IsDone()) return outcome;
    result->cover.Swap(f_);
    result->lowerBound = bound;
    result->offSetMade = context_.off != nullptr;
    return Outcome::Done();
}

Outcome HeuristicLoop::Run(CubeMinimisation* result) {
    Outcome outcome = Start();
    if (outcome.IsDone()) outcome = MakeOffSet();
    if (outcome.IsDone()) outcome = FirstPrimes();
    if (outcome.IsDone()) outcome = Essentials();
    if (outcome.IsDone()) outcome = Improve();
    if (outcome.IsDone()) outcome = Finish(result);
    return outcome;
}

}  // namespace

Outcome MinimiseCubes(const CubeFunction& function, const CubeMinimisationOptions& options, CubeMinimisation* result) {
    result->cover.Reset(function.Shape());
    result->lowerBound = 0;
    result->offSetMade = false;
    Outcome outcome = HeuristicLoop(function, options).Run(result);
    if (!outcome.IsDone()) {
        result->cover.Reset(function.Shape());
        result->cover.Release();
    }
    return outcome;
}
