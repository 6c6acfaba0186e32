#ifndef TARVOLIN_CONTAINERS_POINTER_ARRAY_H
#define TARVOLIN_CONTAINERS_POINTER_ARRAY_H

#include <cstdint>

#include "containers/growable_array.h"

// Growable array of record pointers. It owns its slot storage only; the
// records the slots point to belong to the list built on it. Slots keep
// the order of appending. Capacity grows by 50 slots at a time.
//
// The fields below are read by the lists built on it and written only by
// its operations; the slots themselves are a GrowableArray of count
// values, with room for capacity or more.
class PointerArray {
public:
    static constexpr int32_t kGrowthStep = 50;

    int32_t capacity = 0;    // slots that may be used without allocating
    int32_t count = 0;       // slots in use, always <= capacity
    void** items = nullptr;  // the slot array (owned by slots_); null when capacity is 0

private:
    // The slots, count of them in use. An enlargement that fits in their
    // room allocates nothing; one that does not takes at least half as
    // many again, so appending n pointers copies O(n) slots in all.
    GrowableArray<void*> slots_;

public:

    PointerArray() = default;
    ~PointerArray() { Reset(); }
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    // Stores p after the last used slot, first enlarging the array by 50
    // slots when it is full. Returns 1, or 0 when the enlargement fails; the
    // array is then unchanged.
    int Append(void* p);
    // Enlarges the array by n slots (n > 0), keeping the used slots. Returns
    // 1, or 0 with the array unchanged when the allocation fails.
    int Grow(int32_t n);
    // Address of slot i when 0 <= i < count, otherwise null.
    void** ItemAt(int32_t i) const;
    // Frees the slot array and zeroes all fields; the records pointed to are
    // not touched.
    void Reset();
};

#endif
