#ifndef TARVOLIN_ENGINE_CUBES_CUBE_MINIMISATION_H
#define TARVOLIN_ENGINE_CUBES_CUBE_MINIMISATION_H

// engine/cubes/: the second engine, on cubes: functions of several outputs
// given as covers (the cubes of a PLA), minimised without a truth table,
// so that its work follows the covers rather than 2^inputs. It holds the
// cube layout and its word operations (cube.h), covers (cube_cover.h), the
// unate recursive operations (unate_recursion.h: tautology, a cube in a
// cover, complement), the equivalence check (cover_equivalence.h), the
// steps of the heuristic loop (essential primes, expand, irredundant cover,
// reduce, the last try, the final raising and lowering) and the cheap
// lower bound (cover_lower_bound.h), and this entry; and the exact
// minimisation (exact_cube_minimisation.h: the primes from cubes, the
// covering problem without minterms, and its search). It may include
// containers/, platform/, include/tarvolin/outcome.h, and of the covering
// search engine/cover/cover_problem.h and cover_search.h (with
// cover_search_options.h), which the exact minimisation hands its problem
// to; nothing of the tabular engine (engine/terms/, engine/chart/,
// engine/multi_output/), the listings, the console or the PLA files.
//
// Storage: everything a minimisation takes is its own (the covers it makes,
// one stack for its recursions) and is freed when it returns; nothing is
// shared between two minimisations, which may run on two threads.

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "tarvolin/outcome.h"

// The cubes a complement (the OFF-set) may make before expand works
// without it, checking each raise by a tautology of the cover instead. The
// count is of the cubes the complement's recursion makes at its leaves, an
// upper bound of the cubes it holds, so that one that grows without bound
// is stopped early. The shared files' complements make at most 41,000
// (cordic, which keeps 1,191 of them), while o64's (130 inputs, 65 cubes of
// two literals) would hold 2^65 and is abandoned at this limit after about
// a second and 40 MB. Expand tests every raise against the OFF cubes still
// in play, so its work grows with the OFF-set.
constexpr int64_t kMaxComplementCubes = 500000;

struct CubeMinimisationOptions {
    int64_t maxComplementCubes = kMaxComplementCubes;  // see kMaxComplementCubes; 0: never make the OFF-set
};

// The result of a minimisation: the products, and the fewest any cover can
// have as proven cheaply. The record owns its cover.
struct CubeMinimisation {
    CubeCover cover;
    int64_t lowerBound = 0;
    bool offSetMade = false;  // whether expand worked against the OFF-set

    bool Proven() const { return lowerBound >= cover.Count(); }
};

// Minimises a function of several outputs (see CubeFunction) with the
// heuristic loop of the two-level minimisation literature: the cubes of
// the ON-set expanded to primes and made irredundant, the essential primes
// set aside, then reduce, expand and irredundant cover again and again
// while the cover gets cheaper (fewer products, or as many with fewer
// literals), a last try that reduces each cube on its own when that stops,
// and at the end the set-aside primes back in, every output part made as
// small and every input part as large as they can be; then the same again
// from that cover while it gets cheaper. Deterministic: the same function
// gives the same cover, on every machine.
//
// The cover holds every ON pair that is not a don't-care and no OFF pair:
// a product serves the outputs where it holds a pair that no other product
// and no don't-care holds, and is an implicant of each. lowerBound is at
// most the fewest products of any such cover (cover_lower_bound.h).
//
// Returns Done() with *result replaced, Short() when storage ran short, or
// PastLimit(kInputs, kMaxRecursionInputs) for a function of more inputs
// (unate_recursion.h); *result is then empty. A complement past
// options.maxComplementCubes is not a failure: expand then works without
// it.
tarvolin::Outcome MinimiseCubes(const CubeFunction& function, const CubeMinimisationOptions& options,
                                CubeMinimisation* result);

#endif
