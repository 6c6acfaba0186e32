#ifndef TARVOLIN_ENGINE_CUBES_STATES_INDEX_H
#define TARVOLIN_ENGINE_CUBES_STATES_INDEX_H

#include <cstdint>

#include "containers/growable_array.h"
#include "engine/cubes/cube_cover.h"

// A cover whose cubes have distinct input parts (states), with an index
// from the input part to the cube: adding a cube of states already held
// joins its outputs to that cube's. For the merges that make many cubes
// of the same states, of which only the union of their outputs matters
// (every output of each is one the states are an implicant of). Internal
// to engine/cubes.
//
// The index is open addressing over a power of two of slots, at most half
// full, each the place of a cube in the cover plus one (0: empty), by a
// hash of the input words. The record owns its cover and slots.
class StatesIndex {
public:
    // Empties the index for cubes of the shape (keeping its storage).
    void Reset(const CubeShape& shape);
    // Adds cube c (or joins its outputs to the cube of its states); false
    // when storage is short (the index is then as it was).
    [[nodiscard]] bool Add(const uint64_t* c);

    const CubeCover& Cover() const { return cover_; }
    int64_t Count() const { return cover_.Count(); }
    // Frees the storage.
    void Release();

private:
    uint64_t Hash(const uint64_t* c) const;
    // Doubles the slots and places every cube again.
    bool Grow();

    // The cubes found last, by the low bits of their hash, looked at
    // before the slots: the merges meet the same states again and again
    // close together, and the slots of a large index are a cache miss.
    static constexpr int32_t kRecent = 65536;

    CubeCover cover_;
    GrowableArray<int64_t> slots_;  // a power of two of them, or none
    GrowableArray<int64_t> recent_;  // kRecent places plus one (0: none), or none
};

#endif
