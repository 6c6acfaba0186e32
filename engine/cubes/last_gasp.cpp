/*
 * Builds a rival cover in scratch copies and swaps it into *f only once every step is done and the
 * cost is lower.
 */
#include "engine/cubes/last_gasp.h"

#include "engine/cubes/cube_expand.h"
#include "engine/cubes/cube_reduce.h"
#include "engine/cubes/irredundant_cover.h"

using tarvolin::Outcome;

Outcome LastGasp(const HeuristicContext& context, CubeCover* f, bool* improved) {
    *improved = false;
    CubeCover reduced;
    Outcome outcome = ReduceEachAlone(context, *f, &reduced);
    if (!outcome.IsDone() || reduced.Count() < 2) return outcome;
    // The reduced cubes raised among themselves, checked against the
    // function that f is a cover of.
    outcome = ExpandCover(context, &reduced, f);
    if (!outcome.IsDone()) return outcome;
    CubeCover tried;
    // Cubes reduced separately may together miss pairs, so all of *f goes in to keep tried a
    // cover.
    if (!tried.CopyFrom(*f) || !tried.Append(reduced.Data(), reduced.Count())) return Outcome::Short();
    if (!RemoveContainedCubes(&tried)) return Outcome::Short();
    outcome = MakeIrredundant(context, &tried);
    if (!outcome.IsDone()) return outcome;
    // Equal cost keeps *f and leaves *improved false.
    if (CostOf(tried) < CostOf(*f)) {
        f->Swap(tried);
        *improved = true;
    }
    return Outcome::Done();
}
