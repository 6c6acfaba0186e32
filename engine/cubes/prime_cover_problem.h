#ifndef TARVOLIN_ENGINE_CUBES_PRIME_COVER_PROBLEM_H
#define TARVOLIN_ENGINE_CUBES_PRIME_COVER_PROBLEM_H

#include <cstdint>

#include "containers/growable_array.h"
#include "engine/cover/cover_problem.h"
#include "engine/cubes/cube_cover.h"
#include "tarvolin/outcome.h"

// The covering problem of a function's primes, without minterms: the rows
// are the primes, in the order given; the columns are the distinct sets of
// primes that hold some cared ON pair (state, output), the pair's
// signature. A pair must be covered by one of the primes of its set, so a
// set of rows covers the function exactly when it meets every signature;
// a signature that holds another's is met whenever that one is (its column
// is dropped), and equal ones are one column. So the covers of the problem
// are the prime covers of the function, the same as those of the problem
// of every pair (the tabular engine's pair_cover_problem.h), and a search
// that finishes gives the same answer for both.
//
// The signatures are found by splitting the ON cubes against the primes,
// each cube output by output: a part of a cube lies in a prime, or meets
// it and is split on an input where the prime has a literal and the part
// has none, into the half inside that literal and the half outside, until
// every prime that meets a part holds it; that part's pairs all have the
// primes that meet it as their signature (those of them that are not
// don't-cares: a part wholly inside the don't-cares gives none). A part
// whose holding primes already include a signature found is not split
// further: every pair in it has a signature that holds that one. The
// half with fewer primes is split first, so that the small signatures are
// found early.
class PrimeCoverProblem {
public:
    // The most entries (row-column incidences) a problem may have, counted
    // over the signatures as they are found (before those that hold others
    // go): about 22 bytes an entry in the problem and the search's matrix,
    // as for the pair problem of the tabular engine, so at most about 700
    // MB.
    static constexpr int64_t kMaxEntries = INT64_C(32) << 20;

    // Builds the problem of the function (its on and dc covers) over its
    // primes (every prime of the function, as MakeCubePrimes gives them, in
    // the order the rows are to have). Returns Done(), Short() when storage
    // ran short, or PastLimit(kCoverEntries, kMaxEntries) past the entries
    // (or more than INT32_MAX rows or columns); the problem is then empty.
    tarvolin::Outcome Build(const CubeFunction& function, const CubeCover& primes);

    CoverProblem problem;
    // The parts of the ON-set that gave a signature, before equal ones and
    // those that hold others were dropped.
    int64_t Parts() const { return parts_; }

private:
    int64_t parts_ = 0;
};

#endif
