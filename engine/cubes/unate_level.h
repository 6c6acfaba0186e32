#ifndef TARVOLIN_ENGINE_CUBES_UNATE_LEVEL_H
#define TARVOLIN_ENGINE_CUBES_UNATE_LEVEL_H

#include <cstdint>

#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"
#include "tarvolin/outcome.h"

// The steps every level of a unate recursion takes (unate_recursion.h),
// for the operations of this room that recurse on covers. Internal to
// engine/cubes.
//
// A level is laid on the stack as its active outputs (Shape().outputWords
// words, the outputs still to be answered for at this level) followed by
// its cubes (count cubes from at). A level may change its own words and
// cubes as it likes: they are a copy its parent made for it. Its steps may
// shrink its cubes and drop whatever lies above them, so what a level
// keeps for a child (a path, a result) goes below the child's level.
struct UnateLevel {
    int64_t activeAt = 0;  // offset of the active outputs
    int64_t at = 0;        // offset of the first cube
    int64_t count = 0;     // cubes
};

// The input a level splits on, with its literal counts.
struct UnateChoice {
    int32_t input = -1;  // -1: no cube has an input literal
    bool binate = false;  // literals of both polarities
    int32_t zeros = 0;    // cubes with the literal input'
    int32_t ones = 0;     // cubes with the literal input
};

namespace unate {

// Lays the first level: all outputs active, and the cubes of the union of
// the parts, each cofactored against p (dropped where disjoint from p),
// or copied when p is null; empty cubes are left out.
tarvolin::Outcome PushFirstLevel(CubeStack* stack, const CoverPart* parts, int32_t partCount, const uint64_t* p,
                                 UnateLevel* level);

// Narrows a level: the active outputs that a cube with every input free
// serves are set aside (they are answered: every state holds them), then
// the cubes that serve no active output are dropped. Returns whether any
// output is still active.
bool Narrow(CubeStack* stack, UnateLevel* level);

// Counts each input's literals over the level's cubes into stack->Zeros()
// and stack->Ones() (valid until the next count) and chooses the input to
// split on: the most binate; with unateToo and no binate input, the unate
// input with most literals.
UnateChoice Choose(CubeStack* stack, const UnateLevel& level, bool unateToo);

// Lays a child level above everything on the stack: the parent's active
// outputs, and the parent's cubes that hold states with input = value,
// with that input made free.
tarvolin::Outcome PushCofactor(CubeStack* stack, const UnateLevel& parent, int32_t input, int value, UnateLevel* child);

// Whether a cube has a literal on input.
inline bool HasLiteral(const uint64_t* c, int32_t input) { return cube::Input(c, input) != 3u; }

}  // namespace unate

#endif
