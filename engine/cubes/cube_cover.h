#ifndef TARVOLIN_ENGINE_CUBES_CUBE_COVER_H
#define TARVOLIN_ENGINE_CUBES_CUBE_COVER_H

#include <cstdint>

#include "containers/growable_array.h"
#include "engine/cubes/cube.h"

// A cover: an array of cubes of one shape (see cube.h), cube i at words
// i * words .. i * words + words - 1 of one array that grows as it fills
// (GrowableArray: nothrow, a shortage reported by the result with the
// cover as it was). The cover owns its cubes; it is moved, never copied.
// Every operation keeps the order of the cubes, so that whoever builds a
// cover decides the order the algorithms see.
class CubeCover {
public:
    CubeCover() = default;
    CubeCover(CubeCover&&) noexcept = default;
    CubeCover& operator=(CubeCover&&) noexcept = default;
    CubeCover(const CubeCover&) = delete;
    CubeCover& operator=(const CubeCover&) = delete;

    // Empties the cover (keeping its storage) and gives it a shape.
    void Reset(const CubeShape& shape) {
        shape_ = shape;
        words_.Clear();
    }
    const CubeShape& Shape() const { return shape_; }
    int64_t Count() const { return shape_.words == 0 ? 0 : words_.Size() / shape_.words; }
    bool Empty() const { return words_.Size() == 0; }
    uint64_t* Cube(int64_t i) { return words_.Data() + i * shape_.words; }
    const uint64_t* Cube(int64_t i) const { return words_.Data() + i * shape_.words; }
    // The cubes one after another (Count() * Shape().words words).
    const uint64_t* Data() const { return words_.Data(); }
    uint64_t* Data() { return words_.Data(); }

    // Room for cubes in all; false when storage is short.
    [[nodiscard]] bool Reserve(int64_t cubes) { return words_.Reserve(cubes * shape_.words); }
    // Appends a copy of a cube (which must not be in this cover); false
    // when storage is short.
    [[nodiscard]] bool Append(const uint64_t* cube) { return words_.Append(cube, shape_.words); }
    // Appends count cubes laid out one after another.
    [[nodiscard]] bool Append(const uint64_t* cubes, int64_t count) { return words_.Append(cubes, count * shape_.words); }
    // Appends a cube of all zero words and returns it, or null when storage
    // is short.
    uint64_t* AppendZero() {
        if (!words_.Resize(words_.Size() + shape_.words)) return nullptr;
        return Cube(Count() - 1);
    }
    // Keeps the first count cubes.
    void Truncate(int64_t count) {
        if (count < Count()) (void)words_.Resize(count * shape_.words);
    }
    // Keeps the cubes i for which keep(i) is true, in their order.
    template <typename Keep>
    void KeepIf(Keep&& keep) {
        int64_t kept = 0, count = Count();
        for (int64_t i = 0; i < count; ++i) {
            if (!keep(i)) continue;
            if (kept != i) cube::Copy(shape_, Cube(kept), Cube(i));
            ++kept;
        }
        Truncate(kept);
    }
    // Makes this cover a copy of other; false when storage is short (this
    // cover is then empty, of other's shape).
    [[nodiscard]] bool CopyFrom(const CubeCover& other) {
        Reset(other.shape_);
        return words_.Append(other.Data(), other.words_.Size());
    }
    // Empties the cover and frees its storage.
    void Release() { words_.Release(); }
    void Swap(CubeCover& other) noexcept {
        CubeShape shape = shape_;
        shape_ = other.shape_;
        other.shape_ = shape;
        words_.Swap(other.words_);
    }

private:
    CubeShape shape_;
    GrowableArray<uint64_t> words_;  // Count() * shape_.words words
};

// A function of several outputs as a PLA gives it: the ON-set, the
// don't-care set and, when the caller has it, the OFF-set, as covers of
// one shape. A (state, output) pair in dc is a don't-care whatever on
// holds; a pair in neither on nor dc is OFF. off, when offKnown, must hold
// exactly the OFF pairs (its cubes may be any that cover them); else the
// engine makes it when it needs it. The record owns its covers.
struct CubeFunction {
    CubeCover on;
    CubeCover dc;
    CubeCover off;
    bool offKnown = false;

    const CubeShape& Shape() const { return on.Shape(); }
    // Empties the three covers and gives them a shape.
    void Reset(const CubeShape& shape) {
        on.Reset(shape);
        dc.Reset(shape);
        off.Reset(shape);
        offKnown = false;
    }
};

// Drops every cube that holds no pair, and every cube that another holds
// (of two equal cubes, the later one), keeping the order of the rest.
// False when storage is short for the scratch it takes (the cover is then
// as it was).
[[nodiscard]] bool RemoveContainedCubes(CubeCover* cover);

// What a cover costs: its cubes, then its literals (each cube's inputs
// with a literal and its outputs, summed). Less is cheaper.
struct CoverCost {
    int64_t cubes = 0;
    int64_t literals = 0;

    bool operator<(const CoverCost& other) const {
        return cubes != other.cubes ? cubes < other.cubes : literals < other.literals;
    }
};
CoverCost CostOf(const CubeCover& cover);

#endif
