#ifndef TARVOLIN_ENGINE_CUBES_CUBE_STACK_H
#define TARVOLIN_ENGINE_CUBES_CUBE_STACK_H

#include <cstdint>
#include <memory>

#include "engine/cubes/cube.h"

// The scratch of the unate recursive operations (unate_recursion.h): one
// stack of words on which every level of a recursion lays its cofactors,
// its masks and its results, and the per-input counts a level takes to
// choose its variable. One scratch serves a whole minimisation, handed to
// every call, so that after its first calls a minimisation allocates
// nothing more in its recursions; the scratch owns its storage and frees it
// when destroyed.
//
// The stack grows (doubling, nothrow) when a push needs more room, and its
// words then move: a place on the stack is an offset, never a pointer, and
// a pointer taken with At() is valid only until the next Push. Levels pop
// what they pushed (PopTo the top they found), so the stack is as deep as
// the recursion's live data.
class CubeStack {
public:
    explicit CubeStack(const CubeShape& shape) : shape_(shape) {}
    CubeStack(const CubeStack&) = delete;
    CubeStack& operator=(const CubeStack&) = delete;

    const CubeShape& Shape() const { return shape_; }

    // The words in use.
    int64_t Top() const { return top_; }
    // Puts n words (their values undefined) on the stack and sets *at to
    // the first; false when storage is short (the stack is as it was).
    [[nodiscard]] bool Push(int64_t n, int64_t* at) {
        if (top_ + n > capacity_ && !Grow(top_ + n)) return false;
        *at = top_;
        top_ += n;
        return true;
    }
    // Pushes cubes of the shape; the same as Push(cubes * words, at).
    [[nodiscard]] bool PushCubes(int64_t cubes, int64_t* at) { return Push(cubes * shape_.words, at); }
    // Drops every word from top on (top <= Top()).
    void PopTo(int64_t top) { top_ = top; }
    uint64_t* At(int64_t at) { return words_.get() + at; }
    // Cube i of the cubes laid from at.
    uint64_t* CubeAt(int64_t at, int64_t i) { return words_.get() + at + i * shape_.words; }

    // A count per input (zeros[v]: cubes with the literal v', ones[v]: with
    // v), for the level that is choosing its variable; the arrays hold
    // shape.inputs counts each. False when storage is short.
    [[nodiscard]] bool PrepareCounts();
    int32_t* Zeros() { return zeros_.get(); }
    int32_t* Ones() { return ones_.get(); }

    // The most words the stack has held, for the benchmarks' figures.
    int64_t Capacity() const { return capacity_; }

private:
    bool Grow(int64_t needed);

    CubeShape shape_;
    std::unique_ptr<uint64_t[]> words_;  // capacity_ words, the first top_ in use
    int64_t top_ = 0;
    int64_t capacity_ = 0;
    std::unique_ptr<int32_t[]> zeros_, ones_;  // shape_.inputs counts each, or null
};

#endif
