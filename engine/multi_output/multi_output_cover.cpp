/*
 * Allocates the storage of a cover and appends products to it; Reset has to succeed before Add can
 * take a product.
 */
#include "engine/multi_output/multi_output_cover.h"

#include "containers/new_array.h"

bool MultiOutputCover::Reset(int32_t inputs, int32_t outputs, int32_t capacity) {
    inputCount_ = outputCount_ = productCount_ = capacity_ = words_ = lowerBound_ = 0;
    weakenedBy_ = tarvolin::Outcome::Done();
    // Rounded up to whole words: 64 outputs take 1 and 65 take 2, with one word even for no
    // outputs.
    int32_t words = outputs > 0 ? (outputs + 63) / 64 : 1;
    bits_ = NewArray<uint32_t>(capacity);
    mask_ = NewArray<uint32_t>(capacity);
    serves_ = NewArray<uint64_t>(static_cast<int64_t>(capacity) * words);
    // The shape fields are still 0 here, so after a failure Add refuses every product.
    if (!bits_ || !mask_ || !serves_) {
        bits_.reset();
        mask_.reset();
        serves_.reset();
        return false;
    }
    inputCount_ = inputs;
    outputCount_ = outputs;
    capacity_ = capacity;
    words_ = words;
    return true;
}

bool MultiOutputCover::Add(uint32_t bits, uint32_t mask) {
    if (productCount_ >= capacity_) return false;
    bits_[productCount_] = bits;
    mask_[productCount_] = mask;
    ++productCount_;
    return true;
}
