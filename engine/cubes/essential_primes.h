#ifndef TARVOLIN_ENGINE_CUBES_ESSENTIAL_PRIMES_H
#define TARVOLIN_ENGINE_CUBES_ESSENTIAL_PRIMES_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// The essential primes of a cover of primes: a prime p is essential (it
// holds an ON pair that no other prime of the function holds, so every
// cover of fewest products has a product inside it that only it can
// stand for) exactly when p is not inside the union of the don't-cares and
// the consensus cubes of p with every other cube g of the cover, of the
// don't-cares and of the primes set aside already. A consensus cube here is
// one that reaches out of p: for g apart from p in one variable, their
// consensus; for g meeting p, for each variable in which g reaches out of
// p, the pairs of p that g holds in the other variables. Each of those
// cubes lies in the function and in a prime other than p, and every pair of
// p that another prime holds lies in one of them.
//
// Moves the essential primes of *f, in their order, to the end of
// *essentials; f must be a cover of primes (after expand). On Short() both
// are as they were.
tarvolin::Outcome SetAsideEssentials(const HeuristicContext& context, CubeCover* f, CubeCover* essentials);

// Moves the cubes of *f that are among known (the essential primes found
// before, of the same function) to the end of *essentials, in their order:
// an essential prime is the only prime holding some ON pair, so every
// expanded cover that holds the pair has it as a cube. False when storage
// is short (both as they were).
[[nodiscard]] bool SetAsideKnownEssentials(const CubeCover& known, CubeCover* f, CubeCover* essentials);

#endif
