#ifndef TARVOLIN_ENGINE_CUBES_COVER_EQUIVALENCE_H
#define TARVOLIN_ENGINE_CUBES_COVER_EQUIVALENCE_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_stack.h"
#include "tarvolin/outcome.h"

// The equivalence of two covers of one shape modulo a don't-care cover:
// whether they hold the same pairs (state, output) outside dc. Built on the
// containment of a cube in a cover: every cube of a inside b with dc, and
// every cube of b inside a with dc.
struct CoverDifference {
    bool same = true;
    int32_t output = -1;  // when not the same: the lowest output where they differ
    bool inA = false;     // the pairs below are a's, not b's (else b's, not a's)
    CubeCover states;     // one cube: the states of that output where they differ (its outputs just that one)
};

// Compares a and b (dc may be empty); the stack is of their shape. Sets
// *difference; Short() when storage ran short, PastLimit(kInputs, ...)
// past the recursions' inputs (unate_recursion.h).
tarvolin::Outcome CompareCovers(const CubeCover& a, const CubeCover& b, const CubeCover& dc, CubeStack* stack,
                                CoverDifference* difference);

#endif
