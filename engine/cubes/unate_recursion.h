#ifndef TARVOLIN_ENGINE_CUBES_UNATE_RECURSION_H
#define TARVOLIN_ENGINE_CUBES_UNATE_RECURSION_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_stack.h"
#include "tarvolin/outcome.h"

// The operations of the unate recursive paradigm on covers: tautology,
// containment of a cube in a cover, complement, and the smallest cube that
// holds what a cover misses of a cube. Each splits its cover on the most
// binate input (the one with most literals of both polarities, the more
// even of those, the lowest), recurses on the two cofactors and joins the
// answers; a cover with no binate input is closed directly: a unate input
// is cofactored on its one side that matters, a cover that is unate in
// every input is a tautology only with a cube of every state. The outputs
// are narrowed, an output being set aside at a level once a cube of every
// state serves it there, and split in two halves instead of an input where
// fewer cubes serve both halves than are free in the input (a cover of many
// outputs whose cubes serve few then costs the sum of its outputs'
// recursions, not their product).
//
// Every operation works on a union of parts (a cover with one of its cubes
// left out or none), so that "the cover less this cube, with the
// don't-cares" needs no copy; it lays its work on the stack (of the parts'
// shape) and leaves the stack as it found it. Each returns Outcome::Done(),
// or Short() when the stack could not grow (its results are then
// undefined); Complement also PastLimit(kComplementCubes, maxCubes).

// The most inputs the recursions take: they go one level deeper per input
// (and one per halving of the outputs), each level a few hundred bytes of
// the caller's stack, so that 2,048 inputs take about a megabyte of it, a
// few under the address checker; the field's two-level files have at most
// a few hundred inputs. Every operation below returns PastLimit(kInputs,
// kMaxRecursionInputs) for a shape of more.
constexpr int32_t kMaxRecursionInputs = 2048;

// A cover taken into a union: its cubes but skip (or all with skip < 0).
struct CoverPart {
    const CubeCover* cover = nullptr;
    int64_t skip = -1;
};

// Whether the union of the parts holds every (state, output) pair.
tarvolin::Outcome IsTautology(const CoverPart* parts, int32_t partCount, CubeStack* stack, bool* yes);

// Whether the union of the parts holds every pair of cube c. When it does
// not and witness is given, *witness (Shape().words words) is set to a
// non-empty cube inside c of pairs that no part holds.
tarvolin::Outcome CoversCube(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack, bool* yes,
                             uint64_t* witness = nullptr);

// Of the outputs cube c serves, those k for which the union of the parts
// holds every pair of c's states with k: *held (Shape().outputWords words)
// gets them. The same answers as CoversCube for c with each output alone,
// with one cofactor of the parts for all of them.
tarvolin::Outcome HeldOutputs(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack,
                              uint64_t* held);

// The complement of the union of the parts: the pairs no part holds, as a
// cover of cubes disjoint from every part, put in *result (replaced). More
// than maxCubes cubes made by the recursion's leaves (an upper bound of the
// complement's, as the joins only merge or drop them) is PastLimit with
// Limit::kComplementCubes and maxCubes, *result empty: a complement that
// grows without bound is stopped as soon as it passes the limit.
tarvolin::Outcome Complement(const CoverPart* parts, int32_t partCount, int64_t maxCubes, CubeStack* stack,
                             CubeCover* result);

// The smallest cube that holds every pair of cube c that no part holds:
// *found false when the parts hold all of c, else true with the cube in
// *smallest (Shape().words words).
tarvolin::Outcome SmallestCubeOfMissed(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack,
                                       bool* found, uint64_t* smallest);

#endif
