#ifndef TARVOLIN_ENGINE_CUBES_COVER_LOWER_BOUND_H
#define TARVOLIN_ENGINE_CUBES_COVER_LOWER_BOUND_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_stack.h"
#include "tarvolin/outcome.h"

// A lower bound on the products of any cover of a function, cheap to
// prove: the essential primes, plus a set of ON pairs (state, output) that
// no essential prime holds and no two of which any one implicant holds.
// Every cover has a product inside each essential prime for the pair only
// that prime holds, those products are distinct, and a product holding one
// of the other pairs lies inside no essential prime; the pairs need one
// product each. Two pairs (s, j) and (t, k) share no implicant exactly when
// the smallest cube holding both, the supercube of s and t serving j and k,
// meets the OFF-set.
//
// The pairs are sought one per cube of a finished cover: of each cube, the
// region of pairs that no other cube, no don't-care and no essential prime
// holds; the regions of the cubes with most literals first (their pairs
// share an implicant with fewest others), and of each region the first of
// its corners (its free inputs all at 0 or all at 1, its lowest or highest
// output) that shares no implicant with any pair taken before. The tests
// of two pairs are counted against kLowerBoundWork, and the search stops
// there.

// The work of the bound's search, in OFF cubes tested (or, without the
// OFF-set, in cubes of the tautology tests that stand for it): a few tenths
// of a second at most, on the largest shared files.
constexpr int64_t kLowerBoundWork = INT64_C(300000000);

// function: the function minimised; off: its OFF-set, or null (pairs are
// then tested by tautology of on and dc); cover: a valid cover of it;
// essentials: its essential primes as found (every one a true essential
// prime). Sets *bound (at most the fewest products of any cover, at most
// cover's count); Short() when storage ran short.
tarvolin::Outcome CheapLowerBound(const CubeFunction& function, const CubeCover* off, const CubeCover& cover,
                                  const CubeCover& essentials, CubeStack* stack, int64_t* bound);

#endif
