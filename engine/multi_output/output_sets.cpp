/*
 * Turns the value and care bits of separate functions into sets of outputs by state. Build checks
 * every function's shape before it allocates, and sets the record's own shape only once both
 * arrays exist, so each failure leaves it empty. The outputs are then ORed in one at a time.
 */
#include "engine/multi_output/output_sets.h"

#include "containers/new_array.h"

using tarvolin::Limit;
using tarvolin::Outcome;

void OutputSets::Clear() {
    inputCount_ = outputCount_ = words_ = 0;
    allowed_.reset();
    on_.reset();
}

Outcome OutputSets::Build(const BoolFunction* outputs, int32_t outputCount) {
    Clear();
    if (outputCount <= 0 || outputs[0].varCount < 0) return Outcome::Short();
    int32_t inputs = outputs[0].varCount;
    if (inputs > kMaxInputs) return Outcome::PastLimit(Limit::kInputs, kMaxInputs);
    // The limit above keeps the shift within an int32_t.
    for (int32_t k = 0; k < outputCount; ++k)
        if (outputs[k].varCount != inputs || outputs[k].values.bitCount != (int32_t(1) << inputs) ||
            outputs[k].careMask.bitCount != (int32_t(1) << inputs))
            return Outcome::Short();
    int32_t words = (outputCount + 63) / 64;
    int64_t size = (int64_t(1) << inputs) * words;
    allowed_ = NewArray<uint64_t>(size);
    on_ = NewArray<uint64_t>(size);
    if (!allowed_ || !on_) {
        Clear();
        return Outcome::Short();
    }
    inputCount_ = inputs;
    outputCount_ = outputCount;
    words_ = words;
    // A word of the bit arrays at a time: 32 states of one output.
    int32_t wordCount = outputs[0].values.wordCount;
    for (int32_t k = 0; k < outputCount; ++k) {
        const BoolFunction& f = outputs[k];
        uint64_t bit = uint64_t(1) << (k & 63);
        size_t word = static_cast<size_t>(k >> 6);
        for (int32_t i = 0; i < wordCount; ++i) {
            // With 3 inputs only 8 bits of the word are states; without this mask ~care would give
            // states past the end of the arrays.
            uint32_t valid = f.values.ValidBitsOfWord(i);
            uint32_t care = f.careMask.words[i], value = f.values.words[i];
            // Value 0011 with care 0101 gives allowed 1011 and on 0001.
            uint32_t allowed = (value | ~care) & valid, on = value & care & valid;
            for (; allowed != 0; allowed &= allowed - 1) {
                uint32_t s = static_cast<uint32_t>(i) * 32 + static_cast<uint32_t>(__builtin_ctz(allowed));
                // A state's words lie together: with 2 words, output 70 of state 5 is bit 6 of
                // allowed_[11].
                allowed_[s * static_cast<size_t>(words) + word] |= bit;
            }
            for (; on != 0; on &= on - 1) {
                uint32_t s = static_cast<uint32_t>(i) * 32 + static_cast<uint32_t>(__builtin_ctz(on));
                on_[s * static_cast<size_t>(words) + word] |= bit;
            }
        }
    }
    return Outcome::Done();
}
