#include "containers/pointer_array.h"

#include <new>

int PointerArray::Append(void* p) {
    if (count == capacity && !Grow(kGrowthStep)) return 0;
    items[count++] = p;
    return 1;
}

int PointerArray::Grow(int32_t n) {
    int32_t newCapacity = capacity + n;
    void** slots = new (std::nothrow) void*[newCapacity];
    if (slots == nullptr) return 0;
    for (int32_t i = 0; i < count; ++i) slots[i] = items[i];
    delete[] items;
    items = slots;
    capacity = newCapacity;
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
}
