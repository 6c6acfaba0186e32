#include "engine/cube_index.h"

#include <new>

CubeIndex::~CubeIndex() {
    delete[] keys_;
    delete[] positions_;
}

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
    uint64_t* keys = new (std::nothrow) uint64_t[slots];
    int32_t* positions = new (std::nothrow) int32_t[slots];
    if (keys == nullptr || positions == nullptr) {
        delete[] keys;
        delete[] positions;
        return false;
    }
    for (int64_t i = 0; i < slots; ++i) positions[i] = -1;
    delete[] keys_;
    delete[] positions_;
    keys_ = keys;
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
    delete[] keys_;
    delete[] positions_;
    keys_ = nullptr;
    positions_ = nullptr;
    slots_ = used_ = 0;
    return Allocate(slots);
}

int32_t CubeIndex::Find(uint64_t key) const {
    if (slots_ == 0) return -1;
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    for (uint64_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (positions_[i] < 0) return -1;
        if (keys_[i] == key) return positions_[i];
    }
}

bool CubeIndex::Insert(uint64_t key, int32_t position) {
    if (2 * (used_ + 1) > slots_) {
        uint64_t* oldKeys = keys_;
        int32_t* oldPositions = positions_;
        int64_t oldSlots = slots_;
        keys_ = nullptr;
        positions_ = nullptr;
        if (!Allocate(oldSlots == 0 ? 16 : oldSlots * 2)) {
            keys_ = oldKeys;
            positions_ = oldPositions;
            return false;
        }
        for (int64_t i = 0; i < oldSlots; ++i)
            if (oldPositions[i] >= 0) Insert(oldKeys[i], oldPositions[i]);
        delete[] oldKeys;
        delete[] oldPositions;
    }
    uint64_t mask = static_cast<uint64_t>(slots_ - 1);
    uint64_t i = Hash(key) & mask;
    while (positions_[i] >= 0) i = (i + 1) & mask;
    keys_[i] = key;
    positions_[i] = position;
    ++used_;
    return true;
}
