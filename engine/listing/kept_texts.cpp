#include "engine/listing/kept_texts.h"

#include <new>

#include "containers/new_array.h"

bool KeptTexts::Begin(int32_t count, size_t capacity) {
    generation = -1;
    start_ = NewArray<size_t>(static_cast<int64_t>(count) + 1);
    // Written before it is read, with room past the end for padded copies
    // from it and into it.
    text_.reset(new (std::nothrow) char[capacity + kTextSlack]);
    capacity_ = capacity;
    used_ = 0;
    overflow_ = false;
    if (!start_ || !text_) {
        Drop();
        return false;
    }
    return true;
}

void KeptTexts::Drop() {
    start_.reset();
    text_.reset();
    generation = -1;
}

void KeptTexts::LayOut(const uint64_t* lengths, int32_t count) {
    start_[0] = 0;
    for (int32_t i = 0; i < count; ++i) start_[i + 1] = start_[i] + static_cast<size_t>(lengths[i]);
    used_ = start_[count];
}
