#ifndef TARVOLIN_ENGINE_COVER_INDEXED_HEAP_H
#define TARVOLIN_ENGINE_COVER_INDEXED_HEAP_H

#include <cstdint>
#include <memory>

#include "containers/array_table.h"

// A heap of some of the numbers 0 .. n-1, each with a key, least first: the
// lowest key (by the key type's < and ==), and among equal keys the lowest
// number. It knows where each number stands, so a number's key can change,
// or the number go, while it is in the heap. The order is total, so Top()
// does not depend on the order of the changes that led to it.
//
// Its sifts count the levels they pass, the level each stops at included,
// as Steps(): the cover search charges them as work, so the count is part of
// what a search cut short finds and stays exactly as it is.
template <typename Key>
class IndexedHeapOf {
public:
    // Lists the heap's storage (three arrays of n) in the owner's table; the
    // heap is empty once the table is allocated.
    void AddTo(ArrayTable& table, int32_t n) {
        table.Add(&heap_, n);
        table.Add(&slot_, n);
        table.Add(&key_, n);
        size_ = 0;
        steps_ = 0;
    }

    // Empties the heap and sets Steps() back to 0.
    void Clear() {
        for (int32_t i = 0; i < size_; ++i) slot_[heap_[i]] = 0;
        size_ = 0;
        steps_ = 0;
    }
    int32_t Size() const { return size_; }
    bool Contains(int32_t x) const { return slot_[x] != 0; }
    // The least number in the heap, which must not be empty.
    int32_t Top() const { return heap_[0]; }
    // The least number in the heap other than x, or -1 when there is none.
    int32_t TopExcept(int32_t x) const {
        if (size_ == 0) return -1;
        if (heap_[0] != x) return heap_[0];
        if (size_ == 1) return -1;
        if (size_ == 2 || Before(heap_[1], heap_[2])) return heap_[1];
        return heap_[2];
    }
    // The levels the sifts passed since the last Clear or ClearSteps.
    int64_t Steps() const { return steps_; }
    void ClearSteps() { steps_ = 0; }

    // Puts x in the heap with this key, or, when it is in it, moves it to
    // where the key puts it.
    void Set(int32_t x, Key key) {
        key_[x] = key;
        if (!Contains(x)) {
            heap_[size_] = x;
            SiftUp(size_++);
            return;
        }
        SiftUp(slot_[x] - 1);
        SiftDown(slot_[x] - 1);
    }
    // Takes x out of the heap; nothing when it is not in it.
    void Remove(int32_t x) {
        int32_t at = slot_[x] - 1;
        if (at < 0) return;
        slot_[x] = 0;
        int32_t last = heap_[--size_];
        if (at == size_) return;
        Place(last, at);
        SiftUp(at);
        SiftDown(slot_[last] - 1);
    }

private:
    bool Before(int32_t a, int32_t b) const { return key_[a] < key_[b] || (key_[a] == key_[b] && a < b); }
    void Place(int32_t x, int32_t at) {
        heap_[at] = x;
        slot_[x] = at + 1;
    }
    void SiftUp(int32_t at) {
        int32_t x = heap_[at];
        while (at > 0) {
            ++steps_;
            int32_t parent = (at - 1) / 2;
            if (!Before(x, heap_[parent])) break;
            Place(heap_[parent], at);
            at = parent;
        }
        Place(x, at);
    }
    void SiftDown(int32_t at) {
        int32_t x = heap_[at];
        for (;;) {
            ++steps_;
            int32_t child = 2 * at + 1;
            if (child >= size_) break;
            if (child + 1 < size_ && Before(heap_[child + 1], heap_[child])) ++child;
            if (!Before(heap_[child], x)) break;
            Place(heap_[child], at);
            at = child;
        }
        Place(x, at);
    }

    std::unique_ptr<int32_t[]> heap_;  // the numbers in the heap, in heap order
    std::unique_ptr<int32_t[]> slot_;  // by number: its place in heap_ plus one, 0 when not in it
    std::unique_ptr<Key[]> key_;       // by number: its key while in the heap
    int32_t size_ = 0;
    int64_t steps_ = 0;
};

// The heap of the Lagrangian heuristic's scores.
using IndexedHeap = IndexedHeapOf<double>;

#endif
