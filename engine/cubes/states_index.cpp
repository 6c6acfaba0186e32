/*
 * Keeps one cube per distinct input part: a hash of the input words picks a starting slot, linear
 * probing finds the cube or an empty slot, and a match takes the new outputs in place. Slots and
 * recent entries both hold cover places plus one, so growing rebuilds the slots but leaves the
 * recent entries valid.
 */
#include "engine/cubes/states_index.h"

namespace {

// The slots an index starts with.
constexpr int64_t kFirstSlots = 1024;

}  // namespace

void StatesIndex::Reset(const CubeShape& shape) {
    // Only the slots of the cubes held are cleared: an index that once
    // held many cubes is not swept whole for a few.
    if (slots_.Size() > 0) {
        uint64_t mask = static_cast<uint64_t>(slots_.Size() - 1);
        // Must run before the cover is reset, since the cubes give the hashes. The probe seeks the
        // cube's own place and passes over zeros, so slots cleared earlier do not stop it.
        for (int64_t i = 0; i < cover_.Count(); ++i) {
            uint64_t h = Hash(cover_.Cube(i));
            uint64_t at = h & mask;
            while (slots_[static_cast<int64_t>(at)] != i + 1) at = (at + 1) & mask;
            slots_[static_cast<int64_t>(at)] = 0;
            recent_[static_cast<int64_t>(h & (kRecent - 1))] = 0;
        }
    }
    cover_.Reset(shape);
}

void StatesIndex::Release() {
    cover_.Release();
    slots_.Release();
    recent_.Release();
}

uint64_t StatesIndex::Hash(const uint64_t* c) const {
    uint64_t h = UINT64_C(0x9e3779b97f4a7c15);
    for (int32_t w = 0; w < cover_.Shape().inputWords; ++w) {
        h ^= c[w];
        h *= UINT64_C(0xff51afd7ed558ccd);
        // Multiplication carries only upward, so this brings high bits down to where the masks
        // look.
        h ^= h >> 32;
    }
    return h;
}

bool StatesIndex::Grow() {
    if (recent_.Size() == 0 && !recent_.Resize(kRecent)) return false;
    int64_t size = slots_.Size() == 0 ? kFirstSlots : 2 * slots_.Size();
    GrowableArray<int64_t> larger;
    if (!larger.Resize(size)) return false;
    uint64_t mask = static_cast<uint64_t>(size - 1);
    for (int64_t i = 0; i < cover_.Count(); ++i) {
        uint64_t at = Hash(cover_.Cube(i)) & mask;
        while (larger[static_cast<int64_t>(at)] != 0) at = (at + 1) & mask;
        larger[static_cast<int64_t>(at)] = i + 1;
    }
    slots_.Swap(larger);
    return true;
}

bool StatesIndex::Add(const uint64_t* c) {
    const CubeShape& s = cover_.Shape();
    // With 1024 slots and 512 cubes held, 2 * 513 exceeds 1024 and the slots double, even if c
    // then only joins a cube. The empty half ends every probe.
    if (2 * (cover_.Count() + 1) > slots_.Size() && !Grow()) return false;
    uint64_t h = Hash(c);
    int64_t& recent = recent_[static_cast<int64_t>(h & (kRecent - 1))];
    if (recent != 0) {
        uint64_t* held = cover_.Cube(recent - 1);
        uint64_t differ = 0;
        for (int32_t w = 0; w < s.inputWords; ++w) differ |= held[w] ^ c[w];
        if (differ == 0) {
            for (int32_t w = s.inputWords; w < s.words; ++w) held[w] |= c[w];
            return true;
        }
    }
    uint64_t mask = static_cast<uint64_t>(slots_.Size() - 1);
    uint64_t at = h & mask;
    for (;; at = (at + 1) & mask) {
        int64_t place = slots_[static_cast<int64_t>(at)];
        if (place == 0) break;
        uint64_t* held = cover_.Cube(place - 1);
        uint64_t differ = 0;
        for (int32_t w = 0; w < s.inputWords; ++w) differ |= held[w] ^ c[w];
        if (differ != 0) continue;
        for (int32_t w = s.inputWords; w < s.words; ++w) held[w] |= c[w];
        recent = place;
        return true;
    }
    // Appending before writing the slot leaves the index unchanged on failure.
    if (!cover_.Append(c)) return false;
    slots_[static_cast<int64_t>(at)] = cover_.Count();
    recent = cover_.Count();
    return true;
}
