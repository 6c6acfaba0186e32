// Slot layout: the table is an open-addressing hash table of 32-bit slots, a
// power of two of them (2^b), probed linearly from the cube's hash. It is
// kept at most half full and doubles when it would pass that, so every
// position it holds is below 2^(b-1). A slot holds either kFree (all ones)
// or, in its low b - 1 bits, a position and, in the 33 - b bits above, a tag
// taken from the upper half of that cube's hash, below the all-ones value so
// that no slot in use reads as kFree. A probe reads the cube (from keys_)
// only when the tag matches, so most probes of other cubes read nothing
// more. Large tables have fewer tag bits, but no size of list is refused for
// want of position bits.
//
// Shape table layout: when every cube has the same v variables and the same
// e of them gone, the cubes of that shape are numbered densely: the masks
// with v - e bits set are ranked in ascending order (shapeRank_), and a
// cube's entry is its mask's rank times 2^(v-e) plus its values at the
// present variables packed into v - e bits. Cubes that differ in one present
// variable then share a block of 2^(v-e) entries and differ in one bit of
// the entry number.
#include "engine/terms/cube_index.h"

#include <new>
#include <utility>


bool CubeIndex::KeyOf(const Implicant* t, uint64_t* key) {
    int32_t n = t->bits.bitCount;
    if (n > kMaxVariables || t->mask.bitCount != n) return false;
    *key = MakeKey(CubeBits(t), CubeMask(t));
    return true;
}

bool CubeIndex::AllocateSlots(int64_t slots) {
    std::unique_ptr<uint32_t[]> data(new (std::nothrow) uint32_t[slots]);
    if (!data) return false;
    slotData_ = std::move(data);
    slotCapacity_ = slots;
    return UseSlots(slots);
}

bool CubeIndex::UseSlots(int64_t slots) {
    for (int64_t i = 0; i < slots; ++i) slotData_[i] = kFree;
    slots_ = slots;
    positionBits_ = 0;
    while ((int64_t(2) << positionBits_) < slots) ++positionBits_;
    return true;
}

void CubeIndex::Clear() {
    keys_.Release();
    slotData_.reset();
    shapeTable_.reset();
    shapeRank_.reset();
    slots_ = slotCapacity_ = 0;
    positionBits_ = 0;
    shapeVariables_ = shapeEliminated_ = 0;
    shapeCapacity_ = rankCapacity_ = 0;
}

namespace {

int64_t SlotsFor(int64_t n) {
    int64_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    return slots;
}

// The number of cubes of v variables with e of them gone: C(v, e) 2^(v-e).
int64_t ShapeCubes(int32_t v, int32_t e) {
    int64_t choose = 1;
    for (int32_t i = 1; i <= e; ++i) choose = choose * (v - e + i) / i;
    return choose << (v - e);
}

}  // namespace

namespace {

// For every byte of a mask (high 8 bits of the index) and of values (low 8
// bits): the values at the mask's bits packed from the lowest, and in the
// top byte of the entry how many bits the mask has. Built when the program
// starts (too much work for a constant expression).
struct BytePacking {
    uint16_t entry[1 << 16];
    BytePacking() : entry() {
        for (uint32_t mask = 0; mask < 256; ++mask) {
            uint32_t size = 0;
            for (uint32_t v = 0; v < 8; ++v) size += (mask >> v) & 1u;
            for (uint32_t bits = 0; bits < 256; ++bits) {
                uint32_t packed = 0, k = 0;
                for (uint32_t v = 0; v < 8; ++v) {
                    if (((mask >> v) & 1u) == 0) continue;
                    packed |= ((bits >> v) & 1u) << k++;
                }
                entry[(mask << 8) | bits] = static_cast<uint16_t>((size << 8) | packed);
            }
        }
    }
};
const BytePacking kBytePacking;

}  // namespace

uint32_t CubeIndex::PackedValues(uint32_t bits, uint32_t mask) {
    // A byte at a time, from the lowest.
    uint32_t packed = 0, at = 0;
    for (; mask != 0; mask >>= 8, bits >>= 8) {
        uint32_t entry = kBytePacking.entry[((mask & 0xFFu) << 8) | (bits & 0xFFu)];
        packed |= (entry & 0xFFu) << at;
        at += entry >> 8;
    }
    return packed;
}

bool CubeIndex::Reset(int32_t n) { return Reset(n, -1, -1); }

bool CubeIndex::Reset(int32_t n, int32_t varCount, int32_t eliminated) {
    // Storage of the same kind that is large enough, and not too large
    // (kKeptStorageFactor), is kept: pages already in use cost nothing to
    // fill again. What is too small or too large, or of the other layout,
    // is freed before anything new is allocated.
    keys_.Clear();
    int32_t keys = n > 0 ? n : 1;
    if (keys_.Capacity() < keys || keys_.Capacity() > kKeptStorageFactor * keys) {
        keys_.Release();
        if (!keys_.Reserve(keys)) {
            Clear();
            return false;
        }
    }
    if (ReuseShapeTable(varCount, eliminated, n)) {
        slotData_.reset();
        slots_ = slotCapacity_ = 0;
        positionBits_ = 0;
        return true;
    }
    shapeTable_.reset();
    shapeRank_.reset();
    shapeCapacity_ = rankCapacity_ = 0;
    int64_t slots = SlotsFor(n);
    if (slotCapacity_ >= slots && slotCapacity_ <= kKeptStorageFactor * slots) return UseSlots(slots);
    slotData_.reset();
    slots_ = slotCapacity_ = 0;
    if (!AllocateSlots(slots)) {
        Clear();
        return false;
    }
    return true;
}

bool CubeIndex::ReuseShapeTable(int32_t varCount, int32_t eliminated, int32_t n) {
    if (varCount < 0 || varCount > kMaxShapeVariables || eliminated < 0 || eliminated > varCount) return false;
    int64_t entries = ShapeCubes(varCount, eliminated);
    if (entries > kShapeEntriesPerCube * (n > 0 ? static_cast<int64_t>(n) : 1) || entries > INT32_MAX) return false;
    int64_t masks = int64_t(1) << varCount;
    if (rankCapacity_ < masks || shapeCapacity_ < entries || shapeCapacity_ > kKeptStorageFactor * entries) {
        shapeRank_.reset();
        shapeTable_.reset();
        shapeCapacity_ = rankCapacity_ = 0;
        std::unique_ptr<int32_t[]> rank(new (std::nothrow) int32_t[masks]);
        std::unique_ptr<int32_t[]> table(new (std::nothrow) int32_t[entries]);
        if (!rank || !table) return false;
        shapeRank_ = std::move(rank);
        shapeTable_ = std::move(table);
        rankCapacity_ = masks;
        shapeCapacity_ = entries;
    }
    int32_t ranked[kMaxShapeVariables + 1] = {};  // masks numbered so far, by size
    for (uint32_t mask = 0; mask < static_cast<uint32_t>(masks); ++mask) {
        int32_t size = __builtin_popcount(mask);
        shapeRank_[mask] = size == varCount - eliminated ? ranked[size]++ : -1;
    }
    for (int64_t i = 0; i < entries; ++i) shapeTable_[i] = -1;
    shapeVariables_ = varCount;
    shapeEliminated_ = eliminated;
    return true;
}

bool CubeIndex::LeaveShape() {
    std::unique_ptr<int32_t[]> table = std::move(shapeTable_);
    int64_t room = keys_.Capacity() > keys_.Size() + 1 ? keys_.Capacity() : keys_.Size() + 1;
    if (!AllocateSlots(SlotsFor(room))) {
        shapeTable_ = std::move(table);
        return false;
    }
    shapeRank_.reset();
    shapeCapacity_ = rankCapacity_ = 0;
    for (int32_t p = 0; p < Count(); ++p) Place(p, Hash(keys_[p]));
    return true;
}

int32_t CubeIndex::FindAdjacent(int32_t j, int32_t positions[32], uint32_t variables[32]) const {
    uint64_t key = keys_[j];
    uint32_t bits = static_cast<uint32_t>(key), mask = static_cast<uint32_t>(key >> 32);
    int32_t found = 0;
    if (shapeTable_) {
        // Bit k of the entry number is the k-th present variable.
        uint64_t entry = ShapeEntry(key);
        int32_t k = 0;
        for (uint32_t rest = mask; rest != 0; rest &= rest - 1, ++k) {
            int32_t p = shapeTable_[entry ^ (uint64_t(1) << k)];
            if (p < 0) continue;
            positions[found] = p;
            variables[found++] = rest & (0u - rest);
        }
        return found;
    }
    // The slots of all of them are asked for first, so that the misses
    // overlap.
    uint64_t neighbours[32], hashes[32];
    int32_t count = 0;
    for (uint32_t rest = mask; rest != 0; rest &= rest - 1, ++count) {
        neighbours[count] = MakeKey(bits ^ (rest & (0u - rest)), mask);
        hashes[count] = Hash(neighbours[count]);
        PrefetchPlace(hashes[count]);
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t p = FindByHash(neighbours[i], hashes[i]);
        if (p < 0) continue;
        positions[found] = p;
        variables[found++] = static_cast<uint32_t>(neighbours[i] ^ key);
    }
    return found;
}

int32_t CubeIndex::FindByHash(uint64_t key, uint64_t hash) const {
    if (slots_ == 0) return -1;
    uint32_t tag = Tag(hash);
    uint32_t positionMask = PositionMask();
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    for (uint64_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t slot = slotData_[i];
        if (slot == kFree) return -1;
        if ((slot & ~positionMask) != tag) continue;
        int32_t position = static_cast<int32_t>(slot & positionMask);
        if (keys_[position] == key) return position;
    }
}

void CubeIndex::Place(int32_t position, uint64_t hash) {
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    uint64_t i = hash & mask;
    while (slotData_[i] != kFree) i = (i + 1) & mask;
    slotData_[i] = Tag(hash) | static_cast<uint32_t>(position);
}

bool CubeIndex::Add(uint64_t key, uint64_t place) {
    // Room for the key first, so that a failure below changes nothing; a
    // set never Reset (or whose Reset failed) has none and takes no cube.
    if (keys_.Capacity() == 0) return false;
    int32_t count = Count();
    if (count == keys_.Capacity()) {
        int64_t capacity = keys_.Capacity() + keys_.Capacity() / 2 + 16;
        if (capacity > INT32_MAX) capacity = INT32_MAX;
        if (capacity <= count || !keys_.Reserve(capacity)) return false;
    }
    if (shapeTable_) {
        if (place != kNoEntry) {
            shapeTable_[place] = count;
            return keys_.Append(key);  // within its room: always true
        }
        if (!LeaveShape()) return false;
        place = Hash(key);
    }
    if (2 * (static_cast<int64_t>(count) + 1) > slots_) {
        std::unique_ptr<uint32_t[]> old = std::move(slotData_);
        int64_t oldSlots = slots_, oldCapacity = slotCapacity_;
        int oldPositionBits = positionBits_;
        if (!AllocateSlots(oldSlots * 2)) {
            slotData_ = std::move(old);
            slots_ = oldSlots;
            slotCapacity_ = oldCapacity;
            positionBits_ = oldPositionBits;
            return false;
        }
        for (int32_t p = 0; p < count; ++p) Place(p, Hash(keys_[p]));
    }
    Place(count, place);
    return keys_.Append(key);  // within its room: always true
}

void CubeIndex::Swap(CubeIndex& other) {
    std::swap(static_cast<CubeIndexStorage&>(*this), static_cast<CubeIndexStorage&>(other));
}
