#ifndef TARVOLIN_ENGINE_TERMS_CUBE_INDEX_H
#define TARVOLIN_ENGINE_TERMS_CUBE_INDEX_H

#include <cstdint>
#include <memory>

#include "containers/growable_array.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/implicant.h"

// What a CubeIndex (below) holds, in one record of its own so that two
// sets exchange it whole (CubeIndex::Swap); the layouts are described in
// cube_index.cpp.
struct CubeIndexStorage {
    GrowableArray<uint64_t> keys_;          // the cube at each position, Count() of them
    std::unique_ptr<uint32_t[]> slotData_;  // kFree marks a free slot
    int64_t slots_ = 0;                     // a power of two; 0 in the shape layout
    int64_t slotCapacity_ = 0;              // slots allocated, slots_ or more
    int positionBits_ = 0;                  // bits of a slot that hold the position
    // The shape table, when there is one (and no slots): the position of
    // every cube of shapeVariables_ variables with shapeEliminated_ gone,
    // or -1; shapeRank_ numbers each mask of the shape's size (in ascending
    // order) and is -1 for masks of other sizes.
    std::unique_ptr<int32_t[]> shapeTable_;
    std::unique_ptr<int32_t[]> shapeRank_;
    int32_t shapeVariables_ = 0;
    int32_t shapeEliminated_ = 0;
    int64_t shapeCapacity_ = 0;  // entries allocated, at least the shape's
    int64_t rankCapacity_ = 0;   // mask numbers allocated, at least 2^shapeVariables_
};

// A set of cubes (value bits and mask bits, up to 32 variables) that answers
// the position of a cube: the cubes of one generation's terms, added in list
// order, so that a cube's position is its term's position in the list. It
// keeps the cubes by position and, in a table, where each cube is: a hash
// table by default, or a table with one entry for every cube of one shape
// when its owner says what shape all cubes will have and that table is
// small enough (see Reset). Its storage is allocated with nothrow new and
// reported through results.
class CubeIndex : private CubeIndexStorage {
public:
    CubeIndex() = default;
    CubeIndex(const CubeIndex&) = delete;
    CubeIndex& operator=(const CubeIndex&) = delete;

    // The most variables a key holds.
    static constexpr int32_t kMaxVariables = 32;

    // The key of a term, or false when the term does not fit (more than
    // kMaxVariables variables or bit arrays of different sizes).
    static bool KeyOf(const Implicant* t, uint64_t* key);
    static uint64_t MakeKey(uint32_t bits, uint32_t mask) { return (static_cast<uint64_t>(mask) << 32) | bits; }

    // Empties the set and makes room for n cubes, in the storage it holds
    // where that is large enough. Returns false when the storage could not
    // be allocated (the set is then empty, its storage freed).
    bool Reset(int32_t n);
    // The same for cubes that will all have varCount variables, eliminated of
    // them gone: the table then has an entry for every cube of that shape
    // when there are at most kShapeEntriesPerCube of them per cube to come
    // and varCount is at most kMaxShapeVariables (else, or when that table
    // cannot be had, it is the hash table). A cube of another shape added
    // later turns the table into the hash table; nothing else changes.
    bool Reset(int32_t n, int32_t varCount, int32_t eliminated);
    // Empties the set and frees its storage.
    void Clear();
    // The cubes held, at positions 0 .. Count() - 1.
    int32_t Count() const { return static_cast<int32_t>(keys_.Size()); }
    uint64_t KeyAt(int32_t position) const { return keys_[position]; }
    // Where the search for a cube starts, its place: computed once, it
    // serves PrefetchPlace, Find and Add of that cube for as long as the
    // layout (ByShape) stays the same, other cubes added meanwhile or not.
    uint64_t Locate(uint64_t key) const { return shapeTable_ ? ShapeEntry(key) : Hash(key); }
    // Position of the cube with this key, or -1.
    int32_t Find(uint64_t key) const { return Find(key, Locate(key)); }
    int32_t Find(uint64_t key, uint64_t place) const {
        if (!shapeTable_) return FindByHash(key, place);
        return place == kNoEntry ? -1 : shapeTable_[place];
    }
    // The cubes held that differ from the cube at position j in exactly one
    // present variable: their positions and the bit (1 << v) of the
    // variable v in which each differs, in no particular order. Returns how
    // many (at most 32).
    int32_t FindAdjacent(int32_t j, int32_t positions[32], uint32_t variables[32]) const;
    // Asks the memory for the slot at a cube's place, so that a later Find
    // of it waits less.
    void PrefetchPlace(uint64_t place) const {
        if (slots_ != 0)
            __builtin_prefetch(&slotData_[place & static_cast<uint64_t>(slots_ - 1)]);
        else if (shapeTable_ && place != kNoEntry)
            __builtin_prefetch(&shapeTable_[place]);
    }
    // Adds a cube not yet present at position Count(), enlarging the set
    // when it gets full. Returns false when the enlargement failed; the set
    // then keeps its earlier cubes but not this one. Only a shortage of
    // storage refuses a cube.
    bool Add(uint64_t key) { return Add(key, Locate(key)); }
    bool Add(uint64_t key, uint64_t place);
    // Exchanges the contents of two sets.
    void Swap(CubeIndex& other);

    // Whether the cubes are found by their shape's table; the other layout
    // is the hash table.
    bool ByShape() const { return shapeTable_ != nullptr; }

    // The shape table is used up to this many entries (4 bytes each) per
    // cube: at most 32 bytes per cube against the hash table's 8 to 16 (and
    // twice that while it grows), for one read per cube found instead of
    // two, and neighbours that share a block of the table.
    static constexpr int64_t kShapeEntriesPerCube = 8;
    // The shape table numbers every mask of varCount variables; up to this
    // many variables those numbers (4 bytes each) take at most 4 MB.
    static constexpr int32_t kMaxShapeVariables = 20;
    // Storage more than this many times what a Reset needs is given back
    // rather than kept: a long chain's later generations are much shorter
    // than its largest, and its listing, written meanwhile, needs the room.
    static constexpr int64_t kKeptStorageFactor = 2;

private:
    static uint64_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ULL;
        key ^= key >> 33;
        return key;
    }
    bool AllocateSlots(int64_t slots);
    void Place(int32_t position, uint64_t hash);
    int32_t FindByHash(uint64_t key, uint64_t hash) const;
    // The shape table's entry of a key of the table's shape, or kNoEntry
    // for a key of another shape.
    static constexpr uint64_t kNoEntry = ~uint64_t(0);
    uint64_t ShapeEntry(uint64_t key) const {
        uint32_t bits = static_cast<uint32_t>(key), mask = static_cast<uint32_t>(key >> 32);
        if ((mask >> shapeVariables_) != 0 || (bits & ~mask) != 0 || shapeRank_[mask] < 0) return kNoEntry;
        return (static_cast<uint64_t>(shapeRank_[mask]) << (shapeVariables_ - shapeEliminated_)) |
               PackedValues(bits, mask);
    }
    // The values at the present variables of a cube, packed from the lowest.
    static uint32_t PackedValues(uint32_t bits, uint32_t mask);
    // Lays the set out as the table of that shape, when it is small enough,
    // keeping the storage it has when that is large enough.
    bool ReuseShapeTable(int32_t varCount, int32_t eliminated, int32_t n);
    // Makes the first slots of slotData_ the empty hash table.
    bool UseSlots(int64_t slots);
    // Turns the shape table into the hash table; false when short of storage
    // (the shape table then stays).
    bool LeaveShape();

    static constexpr uint32_t kFree = 0xFFFFFFFFu;
    // Slot contents: the position in the low positionBits_ bits, a tag from
    // the hash in the bits above (never all ones).
    uint32_t PositionMask() const { return static_cast<uint32_t>((uint64_t(1) << positionBits_) - 1); }
    uint32_t Tag(uint64_t hash) const {
        uint32_t tagValues = static_cast<uint32_t>((uint64_t(1) << (32 - positionBits_)) - 1);
        return static_cast<uint32_t>(((hash >> 32) % tagValues) << positionBits_);
    }
};

static_assert(kMaxVarCount <= CubeIndex::kMaxVariables, "every term of an accepted function fits a cube key");

#endif
