#include "containers/pointer_array.h"

#include <climits>
#include <cstdint>
#include <new>

int PointerArray::Append(void* p) {
    if (count == capacity && !Grow(kGrowthStep)) return 0;
    items[count++] = p;
    return 1;
}

int PointerArray::Grow(int32_t n) {
    int64_t newCapacity = static_cast<int64_t>(capacity) + n;
    if (n <= 0 || newCapacity > INT32_MAX) return 0;
    if (newCapacity <= reserved_) {
        capacity = static_cast<int32_t>(newCapacity);
        return 1;
    }
    int64_t slotCount = reserved_ + reserved_ / 2;
    if (slotCount < newCapacity) slotCount = newCapacity;
    if (slotCount > INT32_MAX) slotCount = INT32_MAX;
    void** slots = new (std::nothrow) void*[slotCount];
    if (slots == nullptr) return 0;
    for (int32_t i = 0; i < count; ++i) slots[i] = items[i];
    delete[] items;
    items = slots;
    capacity = static_cast<int32_t>(newCapacity);
    reserved_ = static_cast<int32_t>(slotCount);
    return 1;
}

void** PointerArray::ItemAt(int32_t i) const {
    if (capacity == 0 || i < 0 || i >= count) return nullptr;
    return &items[i];
}

void PointerArray::Reset() {
    if (capacity != 0) delete[] items;
    items = nullptr;
    capacity = 0;
    count = 0;
    reserved_ = 0;
}
