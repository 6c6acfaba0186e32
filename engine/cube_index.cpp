#include "engine/cube_index.h"

#include <new>

CubeIndex::~CubeIndex() { delete[] positions_; }

bool CubeIndex::KeyOf(const Implicant* t, uint64_t* key) {
    int32_t n = t->bits.bitCount;
    if (n > 32 || t->mask.bitCount != n) return false;
    if (n == 0) {
        *key = 0;
        return true;
    }
    uint32_t valid = n == 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
    *key = MakeKey(t->bits.words[0] & valid, t->mask.words[0] & valid);
    return true;
}

bool CubeIndex::Allocate(int64_t slots) {
    int32_t* positions = new (std::nothrow) int32_t[slots];
    if (positions == nullptr) return false;
    for (int64_t i = 0; i < slots; ++i) positions[i] = -1;
    delete[] positions_;
    positions_ = positions;
    slots_ = slots;
    used_ = 0;
    return true;
}

bool CubeIndex::Reset(int32_t n) {
    int64_t slots = 16;
    while (slots < 2 * static_cast<int64_t>(n)) slots *= 2;
    if (slots == slots_) {
        for (int64_t i = 0; i < slots_; ++i) positions_[i] = -1;
        used_ = 0;
        return true;
    }
    delete[] positions_;
    positions_ = nullptr;
    slots_ = used_ = 0;
    return Allocate(slots);
}

int32_t CubeIndex::Find(uint64_t key) const {
    if (slots_ == 0) return -1;
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    for (uint64_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (positions_[i] < 0) return -1;
        if (KeyAt(positions_[i]) == key) return positions_[i];
    }
}

void CubeIndex::Place(int32_t position) {
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    uint64_t i = Hash(KeyAt(position)) & mask;
    while (positions_[i] >= 0) i = (i + 1) & mask;
    positions_[i] = position;
    ++used_;
}

bool CubeIndex::Insert(int32_t position) {
    if (2 * (used_ + 1) > slots_) {
        int32_t* old = positions_;
        int64_t oldSlots = slots_;
        int64_t oldUsed = used_;
        positions_ = nullptr;
        if (!Allocate(oldSlots == 0 ? 16 : oldSlots * 2)) {
            positions_ = old;
            used_ = oldUsed;
            return false;
        }
        for (int64_t i = 0; i < oldSlots; ++i)
            if (old[i] >= 0) Place(old[i]);
        delete[] old;
    }
    Place(position);
    return true;
}
