#ifndef TARVOLIN_ENGINE_CUBE_INDEX_H
#define TARVOLIN_ENGINE_CUBE_INDEX_H

#include <cstdint>

#include "engine/implicant.h"

// A hash map from cubes (value bits and mask bits of terms of up to 32
// variables) to positions in a list. It owns its storage; every allocation is
// nothrow and reported through the results.
class CubeIndex {
public:
    CubeIndex() = default;
    ~CubeIndex();
    CubeIndex(const CubeIndex&) = delete;
    CubeIndex& operator=(const CubeIndex&) = delete;

    // The key of a term, or false when the term does not fit (more than 32
    // variables or bit arrays of different sizes).
    static bool KeyOf(const Implicant* t, uint64_t* key);
    static uint64_t MakeKey(uint32_t bits, uint32_t mask) { return (static_cast<uint64_t>(mask) << 32) | bits; }

    // Empties the map and makes room for at least n entries. Returns false
    // when the storage could not be allocated (the map is then empty and
    // holds no storage).
    bool Reset(int32_t n);
    // Position stored for the key, or -1.
    int32_t Find(uint64_t key) const;
    // Stores the key (not yet present) with its position, enlarging the map
    // when it gets full. Returns false when the enlargement failed; the map
    // then keeps its earlier entries but not this one.
    bool Insert(uint64_t key, int32_t position);

private:
    static uint64_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ULL;
        key ^= key >> 33;
        return key;
    }
    bool Allocate(int64_t slots);

    uint64_t* keys_ = nullptr;
    int32_t* positions_ = nullptr;  // -1 marks a free slot
    int64_t slots_ = 0;             // a power of two
    int64_t used_ = 0;
};

#endif
