#ifndef TARVOLIN_ENGINE_CUBES_CUBE_H
#define TARVOLIN_ENGINE_CUBES_CUBE_H

#include <cstdint>

// A multi-output cube in positional notation, and the word operations on
// cubes that every algorithm of the room is built from.
//
// Layout. A cube of a shape is CubeShape::words 64-bit words: first the
// input words, then the output words.
//   - Input v (0 <= v < inputs) has two bits, in word v / 32 at bits
//     2 * (v % 32) and 2 * (v % 32) + 1: the low bit says that the cube
//     holds states where v is 0, the high bit states where v is 1. So 01 is
//     the literal v', 10 the literal v, 11 no literal (v free), 00 empty.
//   - Output k (0 <= k < outputs) is one bit, in output word k / 64 (word
//     inputWords + k / 64 of the cube) at bit k % 64: the cube serves k.
// The outputs are taken as one more variable of many values, so that a cube
// is the set of (state, output) pairs it holds, and the set operations of
// one-output cubes (intersection, containment, distance, cofactor, ...)
// hold for the outputs too. A cube is empty (holds no pair) when an input
// is 00 or no output bit is set.
//
// Invariant: the bits of the last input word above 2 * inputs, and of the
// last output word above outputs, are 0 in every cube; every operation here
// keeps them so, and code outside never sets them (the masks below give
// the valid bits).
//
// In state s (a whole number) input v has the value of bit v of s.

// The shape of the cubes of a function: its inputs and outputs, and the
// words they take. Built by Make; a plain value.
struct CubeShape {
    int32_t inputs = 0;
    int32_t outputs = 0;
    int32_t inputWords = 0;   // ceil(2 * inputs / 64)
    int32_t outputWords = 0;  // ceil(outputs / 64)
    int32_t words = 0;        // inputWords + outputWords
    uint64_t lastInputMask = 0;   // the valid bits of the last input word (0 with no input)
    uint64_t lastOutputMask = 0;  // the valid bits of the last output word

    // The shape of inputs >= 0 inputs and outputs >= 1 outputs.
    static CubeShape Make(int32_t inputs, int32_t outputs);

    // The valid bits of word w of a cube.
    uint64_t ValidBits(int32_t w) const {
        if (w < inputWords) return w == inputWords - 1 ? lastInputMask : ~uint64_t(0);
        return w == words - 1 ? lastOutputMask : ~uint64_t(0);
    }
    bool operator==(const CubeShape& other) const { return inputs == other.inputs && outputs == other.outputs; }
    bool operator!=(const CubeShape& other) const { return !(*this == other); }
};

namespace cube {

// The bits set in a word. Written out rather than left to the compiler's
// builtin, which without a processor option is a call into the runtime on
// every use; the distances and counts of the loop's inner steps take it.
inline int32_t CountBits(uint64_t x) {
    x = x - ((x >> 1) & UINT64_C(0x5555555555555555));
    x = (x & UINT64_C(0x3333333333333333)) + ((x >> 2) & UINT64_C(0x3333333333333333));
    x = (x + (x >> 4)) & UINT64_C(0x0f0f0f0f0f0f0f0f);
    return static_cast<int32_t>((x * UINT64_C(0x0101010101010101)) >> 56);
}

// The low bit of every input pair (the "v may be 0" bits).
constexpr uint64_t kLowBits = UINT64_C(0x5555555555555555);

// One bit per input pair of word w: the low bit of each pair set where the
// pair is not 00 (the input is not empty there).
inline uint64_t NonEmptyPairs(uint64_t w) { return (w | (w >> 1)) & kLowBits; }
// The low bit of each pair set where the pair is 11 (the input is free).
inline uint64_t FullPairs(uint64_t w) { return w & (w >> 1) & kLowBits; }

// Reading and writing one input or output.
inline uint32_t Input(const uint64_t* c, int32_t v) { return static_cast<uint32_t>(c[v >> 5] >> (2 * (v & 31))) & 3u; }
inline void SetInput(uint64_t* c, int32_t v, uint32_t pair) {
    int shift = 2 * (v & 31);
    c[v >> 5] = (c[v >> 5] & ~(uint64_t(3) << shift)) | (uint64_t(pair & 3u) << shift);
}
// The inputs of a cube of at most 32 of them as the tabular engine writes
// a term: *mask the inputs present (bit v for input v), *bits their values
// (an empty input, 00, is taken as present with value 0).
inline void TermBits(int32_t inputs, const uint64_t* c, uint32_t* bits, uint32_t* mask) {
    *bits = *mask = 0;
    for (int32_t v = 0; v < inputs; ++v) {
        uint32_t pair = Input(c, v);
        if (pair == 3u) continue;
        *mask |= 1u << v;
        if (pair == 2u) *bits |= 1u << v;
    }
}
inline bool Serves(const CubeShape& s, const uint64_t* c, int32_t k) {
    return (c[s.inputWords + (k >> 6)] >> (k & 63)) & 1u;
}
inline void SetOutput(const CubeShape& s, uint64_t* c, int32_t k) { c[s.inputWords + (k >> 6)] |= uint64_t(1) << (k & 63); }
inline void ClearOutput(const CubeShape& s, uint64_t* c, int32_t k) {
    c[s.inputWords + (k >> 6)] &= ~(uint64_t(1) << (k & 63));
}

inline void Copy(const CubeShape& s, uint64_t* into, const uint64_t* a) {
    for (int32_t w = 0; w < s.words; ++w) into[w] = a[w];
}
inline bool Equal(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    uint64_t differ = 0;
    for (int32_t w = 0; w < s.words; ++w) differ |= a[w] ^ b[w];
    return differ == 0;
}
// The cube of every state and output: every valid bit set.
inline void SetUniverse(const CubeShape& s, uint64_t* c) {
    for (int32_t w = 0; w < s.words; ++w) c[w] = s.ValidBits(w);
}
inline bool IsUniverse(const CubeShape& s, const uint64_t* c) {
    uint64_t missing = 0;
    for (int32_t w = 0; w < s.words; ++w) missing |= c[w] ^ s.ValidBits(w);
    return missing == 0;
}
// Whether every input is free (the outputs may be any).
inline bool InputsFree(const CubeShape& s, const uint64_t* c) {
    uint64_t missing = 0;
    for (int32_t w = 0; w < s.inputWords; ++w) missing |= c[w] ^ s.ValidBits(w);
    return missing == 0;
}
inline bool OutputsEmpty(const CubeShape& s, const uint64_t* c) {
    uint64_t any = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) any |= c[w];
    return any == 0;
}
// Whether the cube holds no (state, output) pair.
inline bool IsEmpty(const CubeShape& s, const uint64_t* c) {
    for (int32_t w = 0; w < s.inputWords; ++w)
        if ((NonEmptyPairs(c[w]) ^ (s.ValidBits(w) & kLowBits)) != 0) return true;
    return OutputsEmpty(s, c);
}

// into = a & b: the pairs both hold (empty when they are disjoint). into
// may be a or b.
inline void Intersect(const CubeShape& s, uint64_t* into, const uint64_t* a, const uint64_t* b) {
    for (int32_t w = 0; w < s.words; ++w) into[w] = a[w] & b[w];
}
// into = the smallest cube that holds a and b. into may be a or b.
inline void Supercube(const CubeShape& s, uint64_t* into, const uint64_t* a, const uint64_t* b) {
    for (int32_t w = 0; w < s.words; ++w) into[w] = a[w] | b[w];
}
// Whether a holds every pair of b (b inside a).
inline bool Contains(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    uint64_t outside = 0;
    for (int32_t w = 0; w < s.words; ++w) outside |= b[w] & ~a[w];
    return outside == 0;
}
// The number of variables (each input, and the outputs as one) in which a
// and b have nothing in common: 0 when they meet.
inline int32_t Distance(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    int32_t d = 0;
    for (int32_t w = 0; w < s.inputWords; ++w)
        d += CountBits((s.ValidBits(w) & kLowBits) & ~NonEmptyPairs(a[w] & b[w]));
    uint64_t common = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) common |= a[w] & b[w];
    return d + (common == 0 ? 1 : 0);
}
// Distance(a, b), but 2 for any distance of 2 or more (sooner).
inline int32_t DistanceUpTo2(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    int32_t d = 0;
    for (int32_t w = 0; w < s.inputWords; ++w) {
        uint64_t empty = (s.ValidBits(w) & kLowBits) & ~NonEmptyPairs(a[w] & b[w]);
        if (empty == 0) continue;
        if ((empty & (empty - 1)) != 0 || d == 1) return 2;
        d = 1;
    }
    uint64_t common = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) common |= a[w] & b[w];
    return common != 0 ? d : d + 1 > 2 ? 2 : d + 1;
}
// Whether a and b have a pair in common (Distance 0, sooner). The outputs
// are looked at first: in a cover of many outputs most cubes serve none of
// another's.
inline bool Meets(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    uint64_t common = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) common |= a[w] & b[w];
    if (common == 0) return false;
    for (int32_t w = 0; w < s.inputWords; ++w)
        if (((s.ValidBits(w) & kLowBits) & ~NonEmptyPairs(a[w] & b[w])) != 0) return false;
    return true;
}
// The cofactor of c against p: false when they are disjoint, else into =
// c | ~p (c as seen inside p, every variable widened by what p leaves
// out). into may be c.
inline bool Cofactor(const CubeShape& s, uint64_t* into, const uint64_t* c, const uint64_t* p) {
    if (!Meets(s, c, p)) return false;
    for (int32_t w = 0; w < s.words; ++w) into[w] = (c[w] | ~p[w]) & s.ValidBits(w);
    return true;
}
// The consensus of a and b: their intersection when they meet; when they
// are apart in one variable alone, the cube that takes the union of both
// in that variable and the intersection in every other; false (nothing)
// when they are apart in two or more. into may be a or b.
bool Consensus(const CubeShape& s, uint64_t* into, const uint64_t* a, const uint64_t* b);

// The sharp a # b (the pairs of a not in b) as a few cubes: calls
// emit(cube) for each, at most inputs + 1 of them, none when b holds a,
// a itself when they are disjoint. The cubes emitted may overlap; the
// pointer handed to emit is valid only during the call. scratch holds
// s.words words.
template <typename Emit>
void Sharp(const CubeShape& s, const uint64_t* a, const uint64_t* b, uint64_t* scratch, Emit&& emit) {
    if (!Meets(s, a, b)) {
        emit(static_cast<const uint64_t*>(a));
        return;
    }
    for (int32_t w = 0; w < s.inputWords; ++w) {
        uint64_t left = a[w] & ~b[w];  // bits of a's pairs that b lacks
        for (uint64_t pairs = (left | (left >> 1)) & kLowBits; pairs != 0; pairs &= pairs - 1) {
            int bit = __builtin_ctzll(pairs);
            Copy(s, scratch, a);
            uint64_t pair = uint64_t(3) << bit;
            scratch[w] = (a[w] & ~pair) | (left & pair);
            emit(static_cast<const uint64_t*>(scratch));
        }
    }
    uint64_t anyOutput = 0;
    for (int32_t w = s.inputWords; w < s.words; ++w) anyOutput |= a[w] & ~b[w];
    if (anyOutput != 0) {
        Copy(s, scratch, a);
        for (int32_t w = s.inputWords; w < s.words; ++w) scratch[w] = a[w] & ~b[w];
        emit(static_cast<const uint64_t*>(scratch));
    }
}

// The number of inputs with a literal (pair 01 or 10), and of output bits.
int32_t InputLiterals(const CubeShape& s, const uint64_t* c);
int32_t OutputCount(const CubeShape& s, const uint64_t* c);

}  // namespace cube

#endif
