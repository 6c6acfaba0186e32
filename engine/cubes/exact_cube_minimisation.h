#ifndef TARVOLIN_ENGINE_CUBES_EXACT_CUBE_MINIMISATION_H
#define TARVOLIN_ENGINE_CUBES_EXACT_CUBE_MINIMISATION_H

#include <cstdint>

#include "engine/cover/cover_search_options.h"
#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/cubes/cube_primes.h"
#include "tarvolin/outcome.h"

// The exact minimisation on cubes: the fewest products of a function of
// several outputs, proven, with no minterm expanded. Its steps:
//   Primes    every prime of the function (cube_primes.h);
//   Problem   the covering problem of the primes without minterms
//             (prime_cover_problem.h);
//   Search    the exact cover search of engine/cover/ on it, with the
//             caller's budget and tuning;
//   Cover     the chosen primes, each serving the outputs it holds a cared
//             ON pair of.
// Where a step cannot be taken (storage, the primes' limit, the problem's
// entries) the answer is the heuristic's cover (MinimiseCubes) with its
// cheap bound, and the result says why. Where the search is cut short by
// its budget its cover is kept with its bound: the cover is never worse
// than the search's greedy and Lagrangian heuristics' (the search takes no
// cover to start from, so the heuristic's is not made for it), and its
// bound, of the linear relaxation, is well above the cheap bound of
// cover_lower_bound.h, a set of pairs no two of which share a prime
// (test2: 760 against 218).

// How the exact minimisation searches.
struct CubeExactOptions {
    int64_t workBudget = 0;       // the search's steps (engine/cover/work_meter.h)
    CoverSearchOptions search;    // its tuning
    int64_t maxPrimes = kMaxCubePrimes;
    CubeMinimisationOptions heuristic;  // for the heuristic's cover, where it is taken
    // false: where the exact way cannot be taken, no heuristic's cover
    // either, but the exact way's outcome (for a caller with another way).
    bool heuristicWhereShort = true;
};

// The result. The record owns its cover.
struct CubeExactMinimisation {
    CubeCover cover;
    int64_t lowerBound = 0;  // no cover has fewer products (cover.Count() when proven)
    // Whether the cover is the heuristic's, and why (Done() where it is
    // not): Short() where storage ran short for the exact way,
    // PastLimit(kPrimes or kCoverEntries, ...) where the primes or the
    // problem were past their limits.
    bool heuristicCover = false;
    tarvolin::Outcome fellBackFor = tarvolin::Outcome::Done();
    bool searchCutShort = false;  // the search stopped at its budget, its size unproven
    bool searchStopped = false;   // the search stopped at its budget (proven or not)
    // The search went on in a weaker way for want of storage (its groups
    // searched whole, or without its local search): the same cover where
    // it ended within its budget, maybe another where it stopped.
    bool searchWeakened = false;
    int64_t searchWork = 0;       // the steps the search spent
    // Figures of the exact way (0 where it was not taken so far): the
    // primes, the parts of the ON-set that gave a signature, and the
    // columns kept.
    int64_t primes = 0;
    int64_t parts = 0;
    int64_t columns = 0;

    bool Proven() const { return lowerBound >= cover.Count(); }
};

// Minimises the function (see CubeFunction) exactly: on Done(), *result
// holds a cover of every cared ON pair and no OFF pair, each product an
// implicant of the outputs it serves and serving those it holds a cared ON
// pair of; its bound at most the fewest products of any such cover.
// Deterministic (the search counts steps, not time); its storage is its
// own, freed when it returns, so that two minimisations may run on two
// threads. Returns Done(), or when not even the heuristic's cover could be
// had, its outcome (Short(), or PastLimit(kInputs, kMaxRecursionInputs));
// *result is then empty. With heuristicWhereShort false, the outcome of
// the exact way where it could not be taken (Short(), PastLimit(kPrimes,
// ...), PastLimit(kCoverEntries, ...)), *result empty.
tarvolin::Outcome MinimiseCubesExactly(const CubeFunction& function, const CubeExactOptions& options,
                                       CubeExactMinimisation* result);

#endif
