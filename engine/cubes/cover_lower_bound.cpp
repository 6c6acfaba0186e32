#include "engine/cubes/cover_lower_bound.h"

#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

// Turns a cube into one of its pairs: each free input at 0, the lowest
// output.
void LowestPair(const CubeShape& s, uint64_t* c) {
    for (int32_t v = 0; v < s.inputs; ++v)
        if (cube::Input(c, v) == 3u) cube::SetInput(c, v, 1u);
    bool first = true;
    for (int32_t w = s.inputWords; w < s.words; ++w) {
        uint64_t lowest = first ? c[w] & (~c[w] + 1) : 0;
        if (lowest != 0) first = false;
        c[w] = lowest;
    }
}

}  // namespace

Outcome CheapLowerBound(const CubeFunction& function, const CubeCover* off, const CubeCover& cover,
                        const CubeCover& essentials, CubeStack* stack, int64_t* bound) {
    const CubeShape& s = cover.Shape();
    *bound = 0;
    CubeCover pairs, scratch;
    pairs.Reset(s);
    scratch.Reset(s);
    uint64_t* pair = scratch.AppendZero();
    uint64_t* both = scratch.AppendZero();
    if (pair == nullptr || both == nullptr) return Outcome::Short();
    pair = scratch.Cube(0);
    both = scratch.Cube(1);
    int64_t work = 0;
    CoverPart function_parts[2] = {{&function.on, -1}, {&function.dc, -1}};
    for (int64_t i = 0; i < cover.Count() && work <= kLowerBoundWork; ++i) {
        CoverPart parts[3] = {{&cover, i}, {&function.dc, -1}, {&essentials, -1}};
        bool held = false;
        Outcome outcome = CoversCube(parts, 3, cover.Cube(i), stack, &held, pair);
        if (!outcome.IsDone()) return outcome;
        if (held) continue;
        LowestPair(s, pair);
        bool alone = true;
        for (int64_t j = 0; j < pairs.Count() && alone && work <= kLowerBoundWork; ++j) {
            cube::Supercube(s, both, pair, pairs.Cube(j));
            bool meetsOff = false;
            if (off != nullptr) {
                for (int64_t r = 0; r < off->Count() && !meetsOff; ++r) meetsOff = cube::Meets(s, both, off->Cube(r));
                work += off->Count();
            } else {
                bool implicant = false;
                outcome = CoversCube(function_parts, 2, both, stack, &implicant);
                if (!outcome.IsDone()) return outcome;
                meetsOff = !implicant;
                work += function.on.Count() + function.dc.Count();
            }
            alone = meetsOff;
        }
        if (alone && work <= kLowerBoundWork && !pairs.Append(pair)) return Outcome::Short();
    }
    int64_t found = essentials.Count() + pairs.Count();
    *bound = found < cover.Count() ? found : cover.Count();
    return Outcome::Done();
}
