#ifndef TARVOLIN_CONTAINERS_ARRAY_TABLE_H
#define TARVOLIN_CONTAINERS_ARRAY_TABLE_H

#include <cstdint>
#include <memory>

#include "containers/new_array.h"

// The arrays one owner needs for a piece of work, allocated together with
// one result for them all. The owner lists each array with its size once, in
// a function it hands to AllocateArrays, and checks the one result: there is
// no check per array to forget, and the result itself must be used.
//
//   bool Owner::Make(int32_t rows, int32_t columns) {
//       return AllocateArrays([&](ArrayTable& t) {
//           t.Add(&cost_, rows);
//           t.Add(&order_, columns + 1);
//           marks_.AddTo(t, rows);  // a member's arrays, through its own AddTo
//       });
//   }
//
// Each array is its own allocation from NewArray (nothrow, value-initialised,
// at least one element), made in the order listed and owned by the
// unique_ptr it was given, so an address checker still sees every array's
// bounds. The function may be called twice, so it must list the same arrays
// each time and do nothing else.
class ArrayTable;

// Calls list(table) to allocate every array it adds. Returns true when all
// of them could be had. When one could not, the arrays after it are not
// tried, list is called again to clear the arrays before it, and the result
// is false: no array of the table is left allocated.
template <typename List>
[[nodiscard]] bool AllocateArrays(List&& list);

class ArrayTable {
public:
    // Allocates *array with n elements (replacing what it held); once an
    // earlier one has failed, only clears it. When AllocateArrays calls the
    // list a second time to release, clears it.
    template <typename T>
    void Add(std::unique_ptr<T[]>* array, int64_t n) {
        if (short_) {
            array->reset();
            return;
        }
        *array = NewArray<T>(n);
        short_ = *array == nullptr;
    }

private:
    template <typename List>
    friend bool AllocateArrays(List&& list);
    bool short_ = false;  // an allocation failed: the arrays from then on are cleared
};

template <typename List>
bool AllocateArrays(List&& list) {
    ArrayTable table;
    list(table);
    if (!table.short_) return true;
    list(table);
    return false;
}

#endif
