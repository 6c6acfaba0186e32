#include "engine/cubes/cube_stack.h"

#include <cstring>

#include "containers/new_array.h"

namespace {

// The first room of a stack, in words: 32 KB, enough for the recursions
// of small functions without growing.
constexpr int64_t kFirstWords = 4096;

}  // namespace

bool CubeStack::Grow(int64_t needed) {
    int64_t room = capacity_ < kFirstWords ? kFirstWords : capacity_;
    while (room < needed) room *= 2;
    std::unique_ptr<uint64_t[]> larger = NewArray<uint64_t>(room);
    if (!larger) return false;
    if (top_ > 0) std::memcpy(larger.get(), words_.get(), sizeof(uint64_t) * static_cast<size_t>(top_));
    words_ = std::move(larger);
    capacity_ = room;
    return true;
}

bool CubeStack::PrepareCounts() {
    if (zeros_) return true;
    zeros_ = NewArray<int32_t>(shape_.inputs);
    ones_ = NewArray<int32_t>(shape_.inputs);
    if (!zeros_ || !ones_) {
        zeros_.reset();
        ones_.reset();
        return false;
    }
    return true;
}
