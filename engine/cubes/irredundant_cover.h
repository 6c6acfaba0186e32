#ifndef TARVOLIN_ENGINE_CUBES_IRREDUNDANT_COVER_H
#define TARVOLIN_ENGINE_CUBES_IRREDUNDANT_COVER_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// The irredundant cover, the step of the heuristic loop that drops the
// cubes the others make needless:
//   1. the relatively essential cubes (those with a pair that no other cube
//      of the cover, no don't-care and no set-aside prime holds) stay;
//   2. the totally redundant cubes (held by the relatively essential ones
//      with the don't-cares) go;
//   3. among the rest, the partially redundant cubes, a small set is kept
//      that, with the relatively essential ones, holds all of each: for
//      every partially redundant cube the recursion of the tautology test
//      of the others inside it (with a tag for where each cube came from)
//      ends in leaves whose cubes have no literal; a leaf's pairs of an
//      output are held exactly when one of the partially redundant cubes
//      serving that output there is kept, or the cube itself. Those sets
//      are the rows of a covering problem whose columns are the partially
//      redundant cubes, each costing its literals, solved a component at
//      a time (small_cover_problem.h: exactly where a component is small,
//      greedily else).
// A cube whose recursion would make more than a set number of rows is
// kept instead (a row of its own): the cover is then still valid.
//
// On Done() *f is an irredundant cover in the order it had; on Short() it
// is as it was.
tarvolin::Outcome MakeIrredundant(const HeuristicContext& context, CubeCover* f);

#endif
