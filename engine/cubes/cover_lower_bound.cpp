#include "engine/cubes/cover_lower_bound.h"

#include <algorithm>

#include "containers/new_array.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

// The pairs tried of a region: its corners, by the states of its free
// inputs all at 0 or all at 1 and its lowest or highest output.
constexpr int kCorners = 4;

// Corner `corner` of cube c, into *pair.
void CornerPair(const CubeShape& s, const uint64_t* c, int corner, uint64_t* pair) {
    cube::Copy(s, pair, c);
    uint32_t free = (corner & 1) != 0 ? 2u : 1u;
    for (int32_t v = 0; v < s.inputs; ++v)
        if (cube::Input(pair, v) == 3u) cube::SetInput(pair, v, free);
    int32_t lowest = -1, highest = -1;
    for (int32_t k = 0; k < s.outputs; ++k)
        if (cube::Serves(s, c, k)) {
            if (lowest < 0) lowest = k;
            highest = k;
        }
    for (int32_t w = s.inputWords; w < s.words; ++w) pair[w] = 0;
    cube::SetOutput(s, pair, (corner & 2) != 0 ? highest : lowest);
}

// Whether corner `corner` of c is one of its earlier corners.
bool SameAsEarlierCorner(const CubeShape& s, const uint64_t* c, int corner, const uint64_t* pair) {
    uint64_t earlier[64];
    if (s.words > 64) return false;
    for (int before = 0; before < corner; ++before) {
        CornerPair(s, c, before, earlier);
        if (cube::Equal(s, earlier, pair)) return true;
    }
    return false;
}

// The OFF cubes of each output: the cubes of output k are
// cubes[start[k]] .. cubes[start[k + 1] - 1].
struct OffByOutput {
    std::unique_ptr<int64_t[]> start, cubes;

    bool Build(const CubeCover& off) {
        const CubeShape& s = off.Shape();
        start = NewArray<int64_t>(s.outputs + 1);
        if (!start) return false;
        for (int64_t r = 0; r < off.Count(); ++r)
            for (int32_t k = 0; k < s.outputs; ++k) start[k + 1] += cube::Serves(s, off.Cube(r), k) ? 1 : 0;
        for (int32_t k = 0; k < s.outputs; ++k) start[k + 1] += start[k];
        cubes = NewArray<int64_t>(start[s.outputs]);
        std::unique_ptr<int64_t[]> fill = NewArray<int64_t>(s.outputs);
        if (!cubes || !fill) return false;
        for (int64_t r = 0; r < off.Count(); ++r)
            for (int32_t k = 0; k < s.outputs; ++k)
                if (cube::Serves(s, off.Cube(r), k)) cubes[start[k] + fill[k]++] = r;
        return true;
    }
    // Whether a cube of output k meets the states of c; *work counts the
    // cubes tested.
    bool Meets(const CubeCover& off, int32_t k, const uint64_t* c, int64_t* work) const {
        const CubeShape& s = off.Shape();
        for (int64_t j = start[k]; j < start[k + 1]; ++j) {
            ++*work;
            const uint64_t* r = off.Cube(cubes[j]);
            bool meets = true;
            for (int32_t w = 0; w < s.inputWords && meets; ++w)
                meets = ((s.ValidBits(w) & cube::kLowBits) & ~cube::NonEmptyPairs(r[w] & c[w])) == 0;
            if (meets) return true;
        }
        return false;
    }
};

// The output of a pair (its one output).
int32_t OutputOf(const CubeShape& s, const uint64_t* pair) {
    for (int32_t w = s.inputWords; w < s.words; ++w)
        if (pair[w] != 0) return (w - s.inputWords) * 64 + __builtin_ctzll(pair[w]);
    return 0;
}

}  // namespace

Outcome CheapLowerBound(const CubeFunction& function, const CubeCover* off, const CubeCover& cover,
                        const CubeCover& essentials, CubeStack* stack, int64_t* bound) {
    const CubeShape& s = cover.Shape();
    *bound = 0;
    int64_t n = cover.Count();
    CubeCover pairs, regions, scratch;
    pairs.Reset(s);
    regions.Reset(s);
    scratch.Reset(s);
    OffByOutput byOutput;
    std::unique_ptr<int64_t[]> order = NewArray<int64_t>(n), literals = NewArray<int64_t>(n);
    if (!order || !literals || scratch.AppendZero() == nullptr || scratch.AppendZero() == nullptr ||
        (off != nullptr && !byOutput.Build(*off)))
        return Outcome::Short();
    uint64_t* pair = scratch.Cube(0);
    uint64_t* both = scratch.Cube(1);
    // Step 1: each cube's region of pairs that nothing else holds.
    for (int64_t i = 0; i < n; ++i) {
        CoverPart parts[3] = {{&cover, i}, {&function.dc, -1}, {&essentials, -1}};
        bool held = false;
        Outcome outcome = CoversCube(parts, 3, cover.Cube(i), stack, &held, pair);
        if (!outcome.IsDone()) return outcome;
        if (held) continue;
        if (!regions.Append(pair)) return Outcome::Short();
        literals[regions.Count() - 1] = cube::InputLiterals(s, cover.Cube(i));
        order[regions.Count() - 1] = regions.Count() - 1;
    }
    // Step 2: the regions of the smallest cubes first, whose pairs share an
    // implicant with fewest others; of each region a few of its corners.
    int64_t count = regions.Count();
    std::sort(order.get(), order.get() + count, [&literals](int64_t a, int64_t b) {
        return literals[a] != literals[b] ? literals[a] > literals[b] : a < b;
    });
    int64_t work = 0;
    CoverPart function_parts[2] = {{&function.on, -1}, {&function.dc, -1}};
    for (int64_t r = 0; r < count && work <= kLowerBoundWork; ++r) {
        const uint64_t* region = regions.Cube(order[r]);
        for (int corner = 0; corner < kCorners && work <= kLowerBoundWork; ++corner) {
            CornerPair(s, region, corner, pair);
            if (corner > 0 && SameAsEarlierCorner(s, region, corner, pair)) continue;
            int32_t k = OutputOf(s, pair);
            bool alone = true;
            for (int64_t j = 0; j < pairs.Count() && alone && work <= kLowerBoundWork; ++j) {
                cube::Supercube(s, both, pair, pairs.Cube(j));
                bool meetsOff = false;
                if (off != nullptr) {
                    int32_t other = OutputOf(s, pairs.Cube(j));
                    meetsOff =
                        byOutput.Meets(*off, k, both, &work) || (other != k && byOutput.Meets(*off, other, both, &work));
                } else {
                    bool implicant = false;
                    Outcome outcome = CoversCube(function_parts, 2, both, stack, &implicant);
                    if (!outcome.IsDone()) return outcome;
                    meetsOff = !implicant;
                    work += function.on.Count() + function.dc.Count();
                }
                alone = meetsOff;
            }
            if (!alone || work > kLowerBoundWork) continue;
            if (!pairs.Append(pair)) return Outcome::Short();
            break;
        }
    }
    int64_t found = essentials.Count() + pairs.Count();
    *bound = found < n ? found : n;
    return Outcome::Done();
}
