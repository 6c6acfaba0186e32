#ifndef TARVOLIN_ENGINE_CUBES_CUBE_EXPAND_H
#define TARVOLIN_ENGINE_CUBES_CUBE_EXPAND_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// Expand, the step of the heuristic loop that makes every cube of a cover
// prime: each cube in turn is raised (inputs made free, outputs added)
// as far as it stays clear of the OFF-set, and the cubes of the cover that
// the raised cube then holds are dropped.
//
// Order: the cubes are taken by rising weight (a cube's weight is the
// number of cubes of the cover that share each of its bits, summed), so
// that the cubes least likely to be held by another are raised first and
// take the others in. A cube is raised first towards the other cubes it can
// take whole, choosing each time the one whose raise would take most of
// the others that can still be taken (then the one that needs the fewest
// bits, then the first); when none is left, its remaining bits are raised
// as far as the OFF-set allows, keeping lowered the fewest inputs that keep
// it clear (greedily, the input that blocks most OFF cubes first).
//
// With context.off the raises are checked against the OFF cubes; without
// it (its complement too large to make), each raise is checked by a
// tautology: the raised cube inside the cover with the don't-cares, the
// cover being *within when given (a valid cover of the function, for a set
// of cubes such as reduced ones that is not one), else *f.
//
// On Done() every cube of *f is prime and *f is the primes in the order of
// the cubes they came from, each held once. On Short() *f is a valid cover
// (some cubes raised, the rest as they were).
tarvolin::Outcome ExpandCover(const HeuristicContext& context, CubeCover* f, const CubeCover* within = nullptr);

// Raises the input parts of the cubes of *f as far as they stay clear of
// the OFF-set, their output parts kept: the last step of the loop.
tarvolin::Outcome RaiseInputs(const HeuristicContext& context, CubeCover* f);

#endif
