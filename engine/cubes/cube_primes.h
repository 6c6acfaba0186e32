#ifndef TARVOLIN_ENGINE_CUBES_CUBE_PRIMES_H
#define TARVOLIN_ENGINE_CUBES_CUBE_PRIMES_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "tarvolin/outcome.h"

// The prime implicants of a function of several outputs, from its covers,
// with no minterm expanded. A prime is a cube of inputs with the set of
// outputs it is an implicant of (each of its states ON or a don't-care
// there), such that no larger cube is an implicant of all of them: in
// positional notation, with the outputs as one more variable, the cubes
// inside ON u DC that no other such cube holds. These are the tabular
// engine's multi-output primes (engine/multi_output/prime_blocks.h),
// those that hold only don't-cares included.
//
// They are found by the recursive method on cofactors: the primes of F
// are, with x the most binate input, the primes of the cofactor F_x with
// the literal x, those of F_x' with x', and the intersections of one of
// each (free in x), less every cube another of them holds; a cover with
// no binate input whose cubes serve the same outputs is closed directly
// (its primes are its cubes that no other holds), and one whose cubes
// serve different outputs is split on its outputs in two halves, by the
// same rule (the outputs taken as a variable). The recursion follows the
// cover, as the unate recursion does (unate_recursion.h), where the
// consensus method would meet every pair of cubes again and again.

// The most primes held at once (in a level's result, or as the
// intersections a merge makes before those that others hold are dropped).
// The covering problem over them takes a row a prime and a column for each
// part of the ON-set held by the same primes, and the search's matrix some
// 22 bytes an entry: the shared files of up to 16 inputs have at most
// 109,099 primes (test2), whose problem takes 40 MB; a million primes is
// past what the search proves in its budget, and the signature cubes'
// way (only the primes that can matter) takes over there.
constexpr int64_t kMaxCubePrimes = INT64_C(1) << 20;

// The most pairs of cubes the merges meet in all (each pair an
// intersection made and looked up): the work of the primes, which grows
// with the pairs rather than the primes held. The shared files of pla/
// meet at most 56 million (test2, in 2 s; misex3c 44 million); ex4 of
// pla-large meets 500 million in 45 s before its intersections pass
// kMaxCubePrimes, and here gives up within some 6 s.
constexpr int64_t kMaxPrimeMeetPairs = INT64_C(1) << 26;

// Fills *primes (replaced; its shape the function's) with the primes of
// the function (its on and dc covers; off is not looked at), in no set
// order but the same on every machine. Returns Done(); Short() when
// storage ran short; PastLimit(kPrimes, maxPrimes) when more than
// maxPrimes cubes would be held at once, or the merges would meet more
// than kMaxPrimeMeetPairs pairs; PastLimit(kInputs,
// kMaxRecursionInputs) for a function of more inputs (unate_recursion.h).
// *primes is then empty.
tarvolin::Outcome MakeCubePrimes(const CubeFunction& function, int64_t maxPrimes, CubeCover* primes);

#endif
