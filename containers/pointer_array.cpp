/*
 * Keeps a pointer array whose capacity is a count of its own, raised in steps within the roomier
 * slots_; items is taken again whenever that storage is replaced.
 */
#include "containers/pointer_array.h"

#include <climits>
#include <cstdint>

int PointerArray::Append(void* p) {
    if (count == capacity && !Grow(kGrowthStep)) return 0;
    // Within the room Grow made: no allocation, no failure.
    if (!slots_.Append(p)) return 0;
    ++count;
    return 1;
}

int PointerArray::Grow(int32_t n) {
    int64_t newCapacity = static_cast<int64_t>(capacity) + n;
    if (n <= 0 || newCapacity > INT32_MAX) return 0;
    if (newCapacity > slots_.Capacity()) {
        // At room 150, going to capacity 200 reserves 225; going to 250 then reserves 337, and the
        // step to 300 allocates nothing.
        int64_t room = slots_.Capacity() + slots_.Capacity() / 2;
        if (room < newCapacity) room = newCapacity;
        if (room > INT32_MAX) room = INT32_MAX;
        if (!slots_.Reserve(room)) return 0;
        items = slots_.Data();
    }
    capacity = static_cast<int32_t>(newCapacity);
    return 1;
}

void** PointerArray::ItemAt(int32_t i) const {
    if (capacity == 0 || i < 0 || i >= count) return nullptr;
    return &items[i];
}

void PointerArray::Reset() {
    slots_.Release();
    items = nullptr;
    capacity = 0;
    count = 0;
}
