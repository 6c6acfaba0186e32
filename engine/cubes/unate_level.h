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
//
// A cube may carry words of its own after its shape's words (a tag, for
// the recursions that must know where a cube came from): the level's
// stride is then more than Shape().words, and every step copies a cube's
// stride words together.
struct UnateLevel {
    int64_t activeAt = 0;  // offset of the active outputs
    int64_t at = 0;        // offset of the first cube
    int64_t count = 0;     // cubes
    int32_t stride = 0;    // words from one cube to the next (Shape().words or more)

    uint64_t* Cube(CubeStack* stack, int64_t i) const { return stack->At(at + i * stride); }
};

// What a level splits on: an input, with its literal counts, or its active
// outputs in two halves.
struct UnateChoice {
    int32_t input = -1;        // -1: no cube has an input literal
    bool binate = false;       // literals of both polarities
    int32_t zeros = 0;         // cubes with the literal input'
    int32_t ones = 0;          // cubes with the literal input
    int32_t outputSplit = -1;  // >= 0: split the active outputs below this one from the others instead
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

// A cube of one literal that serves every active output, as the input and
// the value the literal wants (1 for v, 0 for v'); false when there is
// none. Its cofactor on the other value is all that matters: on the
// literal's side the cube holds every pair of the level.
bool FindUnitCube(CubeStack* stack, const UnateLevel& level, int32_t* input, int* value);

// Where splitting the active outputs beats splitting on the input chosen:
// the outputs are cut at the active output that leaves half of them below
// it, and a cube that serves outputs on both sides goes to both children,
// as a cube free in the input does on an input split. When fewer cubes go
// to both sides so, sets choice->outputSplit. (Cubes of different outputs
// split on inputs would be copied into every cofactor of each other's
// inputs, so a cover of many outputs with cubes of few would take the
// product of their recursions rather than the sum.)
void ConsiderOutputSplit(CubeStack* stack, const UnateLevel& level, UnateChoice* choice);

// Lays a child level above everything on the stack: the parent's active
// outputs, and the parent's cubes that hold states with input = value,
// with that input made free.
tarvolin::Outcome PushCofactor(CubeStack* stack, const UnateLevel& parent, int32_t input, int value, UnateLevel* child);

// Lays a child level of the parent's active outputs below split (upper
// false) or from split on (upper true), with the parent's cubes that serve
// one of them.
tarvolin::Outcome PushOutputHalf(CubeStack* stack, const UnateLevel& parent, int32_t split, bool upper,
                                 UnateLevel* child);

// Pushes the child of side 0 or 1 of a choice: the input's value, or the
// lower or upper outputs.
inline tarvolin::Outcome PushSide(CubeStack* stack, const UnateLevel& parent, const UnateChoice& choice, int side,
                                  UnateLevel* child) {
    if (choice.outputSplit >= 0) return PushOutputHalf(stack, parent, choice.outputSplit, side != 0, child);
    return PushCofactor(stack, parent, choice.input, side, child);
}

// Whether a cube has a literal on input.
inline bool HasLiteral(const uint64_t* c, int32_t input) { return cube::Input(c, input) != 3u; }

}  // namespace unate

#endif
