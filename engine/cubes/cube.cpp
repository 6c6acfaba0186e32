/*
 * Works out a shape's word counts and last-word masks, which the consensus and the literal count
 * read through ValidBits to ignore unused bits.
 */
#include "engine/cubes/cube.h"

CubeShape CubeShape::Make(int32_t inputs, int32_t outputs) {
    CubeShape s;
    s.inputs = inputs;
    s.outputs = outputs;
    s.inputWords = (inputs + 31) / 32;
    s.outputWords = (outputs + 63) / 64;
    s.words = s.inputWords + s.outputWords;
    int inputBits = (2 * inputs) % 64;
    // A shift by 64 is undefined, so a full word is its own case: 32 inputs fill one, 33 leave 2
    // bits and mask 3.
    s.lastInputMask = inputs == 0 ? 0 : inputBits == 0 ? ~uint64_t(0) : (uint64_t(1) << inputBits) - 1;
    int outputBits = outputs % 64;
    s.lastOutputMask = outputBits == 0 ? ~uint64_t(0) : (uint64_t(1) << outputBits) - 1;
    return s;
}

namespace cube {

bool Consensus(const CubeShape& s, uint64_t* into, const uint64_t* a, const uint64_t* b) {
    // Find the one variable in which they are apart, if there is one.
    int32_t apartWord = -1;
    uint64_t apartPair = 0;
    int32_t apart = 0;
    for (int32_t w = 0; w < s.inputWords && apart < 2; ++w) {
        uint64_t empty = (s.ValidBits(w) & kLowBits) & ~NonEmptyPairs(a[w] & b[w]);
        if (empty == 0) continue;
        apart += cube::CountBits(empty);
        apartWord = w;
        // The lowest empty pair of the word, which is the only one when apart ends at 1.
        apartPair = uint64_t(3) << __builtin_ctzll(empty);
    }
    uint64_t common = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) common |= a[w] & b[w];
    bool outputsApart = common == 0;
    // Disjoint outputs count as one variable, so with one input apart they already make two.
    if (apart + (outputsApart ? 1 : 0) >= 2) return false;
    for (int32_t w = 0; w < s.words; ++w) into[w] = a[w] & b[w];
    if (apart == 1) {
        into[apartWord] |= (a[apartWord] | b[apartWord]) & apartPair;
    } else if (outputsApart) {
        for (int32_t w = s.inputWords; w < s.words; ++w) into[w] = a[w] | b[w];
    }
    return true;
}

int32_t InputLiterals(const CubeShape& s, const uint64_t* c) {
    int32_t literals = 0;
    // Unused pairs are 00, hence not full; the mask keeps them out, but a real input at 00 counts.
    for (int32_t w = 0; w < s.inputWords; ++w)
        literals += cube::CountBits((s.ValidBits(w) & kLowBits) & ~FullPairs(c[w]));
    return literals;
}

int32_t OutputCount(const CubeShape& s, const uint64_t* c) {
    int32_t count = 0;
    // Needs no mask, as bits above the last output are 0 in every cube.
    for (int32_t w = s.inputWords; w < s.words; ++w) count += cube::CountBits(c[w]);
    return count;
}

}  // namespace cube
