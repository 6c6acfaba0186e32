#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_OUTPUT_SETS_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_OUTPUT_SETS_H

#include <cstdint>
#include <memory>

#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// A function of several outputs over the same inputs, by state: for every
// state the set of outputs it may be covered for (ON or don't-care there)
// and the set it must be covered for (cared ON), each as Words() 64-bit
// words, output k being bit k % 64 of word k / 64. The bits above the last
// output are always 0. The record owns its storage.
class OutputSets {
public:
    OutputSets() = default;
    OutputSets(const OutputSets&) = delete;
    OutputSets& operator=(const OutputSets&) = delete;

    // The widest function held: 2^20 states take two sets of 8 MB each per
    // word of outputs.
    static constexpr int32_t kMaxInputs = 20;

    // Takes the outputs of outputCount functions (at least one) of the same
    // inputs, each holding a value and a care bit for every state. Done, or
    // PastLimit(kInputs, kMaxInputs) for a wider function, or Short when
    // storage is short; the record is then empty. Functions that break the
    // promise (none, or of different inputs) hold no truth table of one
    // width: they are refused as Short too.
    tarvolin::Outcome Build(const BoolFunction* outputs, int32_t outputCount);
    // Empties the record and frees its storage.
    void Clear();

    int32_t InputCount() const { return inputCount_; }
    int32_t OutputCount() const { return outputCount_; }
    int32_t Words() const { return words_; }
    uint32_t StateCount() const { return uint32_t(1) << inputCount_; }
    // The outputs state s may be covered for, and must be covered for.
    const uint64_t* Allowed(uint32_t s) const { return allowed_.get() + static_cast<size_t>(s) * words_; }
    const uint64_t* On(uint32_t s) const { return on_.get() + static_cast<size_t>(s) * words_; }

private:
    int32_t inputCount_ = 0;
    int32_t outputCount_ = 0;
    int32_t words_ = 0;
    std::unique_ptr<uint64_t[]> allowed_;  // StateCount() * words_
    std::unique_ptr<uint64_t[]> on_;       // StateCount() * words_
};

// Word-wise operations on output sets of a given number of words.
namespace output_set {

inline bool IsEmpty(const uint64_t* a, int32_t words) {
    uint64_t any = 0;
    for (int32_t w = 0; w < words; ++w) any |= a[w];
    return any == 0;
}
inline bool Meets(const uint64_t* a, const uint64_t* b, int32_t words) {
    uint64_t any = 0;
    for (int32_t w = 0; w < words; ++w) any |= a[w] & b[w];
    return any != 0;
}
// Whether every output of a is in b.
inline bool IsSubset(const uint64_t* a, const uint64_t* b, int32_t words) {
    uint64_t outside = 0;
    for (int32_t w = 0; w < words; ++w) outside |= a[w] & ~b[w];
    return outside == 0;
}
inline bool IsEqual(const uint64_t* a, const uint64_t* b, int32_t words) {
    uint64_t differ = 0;
    for (int32_t w = 0; w < words; ++w) differ |= a[w] ^ b[w];
    return differ == 0;
}
inline void Copy(uint64_t* into, const uint64_t* a, int32_t words) {
    for (int32_t w = 0; w < words; ++w) into[w] = a[w];
}
// Calls visit(k) for every output k of a & b, ascending.
template <typename Visit>
void ForEachCommon(const uint64_t* a, const uint64_t* b, int32_t words, Visit&& visit) {
    for (int32_t w = 0; w < words; ++w)
        for (uint64_t both = a[w] & b[w]; both != 0; both &= both - 1)
            visit(w * 64 + __builtin_ctzll(both));
}

}  // namespace output_set

#endif
