#include "engine/cubes/cover_equivalence.h"

#include "containers/new_array.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

// The lowest output of a cube's output part, or -1.
int32_t LowestOutput(const CubeShape& s, const uint64_t* c) {
    for (int32_t w = s.inputWords; w < s.words; ++w)
        if (c[w] != 0) return (w - s.inputWords) * 64 + __builtin_ctzll(c[w]);
    return -1;
}

// Looks for pairs of `from` (of outputs below `below`, or any with below <
// 0) that `into` with dc does not hold. *found, and the pairs in *witness
// (narrowed to their lowest output).
Outcome FindMissed(const CubeCover& from, const CubeCover& into, const CubeCover& dc, int32_t below, CubeStack* stack,
                   uint64_t* tested, bool* found, uint64_t* witness) {
    const CubeShape& s = from.Shape();
    CoverPart parts[2] = {{&into, -1}, {&dc, -1}};
    *found = false;
    for (int64_t i = 0; i < from.Count(); ++i) {
        cube::Copy(s, tested, from.Cube(i));
        if (below >= 0) {
            // Only the outputs below `below`.
            for (int32_t k = below; k < s.outputs; ++k) cube::ClearOutput(s, tested, k);
            if (cube::OutputsEmpty(s, tested)) continue;
        }
        bool held = false;
        Outcome outcome = CoversCube(parts, 2, tested, stack, &held, witness);
        if (!outcome.IsDone()) return outcome;
        if (held) continue;
        int32_t k = LowestOutput(s, witness);
        for (int32_t w = s.inputWords; w < s.words; ++w) witness[w] = 0;
        cube::SetOutput(s, witness, k);
        *found = true;
        return Outcome::Done();
    }
    return Outcome::Done();
}

}  // namespace

Outcome CompareCovers(const CubeCover& a, const CubeCover& b, const CubeCover& dc, CubeStack* stack,
                      CoverDifference* difference) {
    const CubeShape& s = a.Shape();
    difference->same = true;
    difference->output = -1;
    difference->states.Reset(s);
    std::unique_ptr<uint64_t[]> tested = NewArray<uint64_t>(s.words);
    std::unique_ptr<uint64_t[]> witness = NewArray<uint64_t>(s.words);
    if (!tested || !witness) return Outcome::Short();
    // A first difference either way; then, while one is found, the same
    // search below its output, until the lowest output is reached.
    int32_t below = -1;
    for (;;) {
        bool found = false;
        Outcome outcome = FindMissed(a, b, dc, below, stack, tested.get(), &found, witness.get());
        bool inA = found;
        if (outcome.IsDone() && !found) outcome = FindMissed(b, a, dc, below, stack, tested.get(), &found, witness.get());
        if (!outcome.IsDone()) return outcome;
        if (!found) return Outcome::Done();
        difference->same = false;
        difference->output = LowestOutput(s, witness.get());
        difference->inA = inA;
        difference->states.Reset(s);
        if (!difference->states.Append(witness.get())) return Outcome::Short();
        if (difference->output == 0) return Outcome::Done();
        below = difference->output;
    }
}
