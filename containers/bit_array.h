#ifndef TARVOLIN_CONTAINERS_BIT_ARRAY_H
#define TARVOLIN_CONTAINERS_BIT_ARRAY_H

#include <cstdint>

class FixedPool;

// Fixed-length array of bits packed into 32-bit words; bit i lives in word
// i / 32 at position i % 32 (position 0 is the least significant bit).
// The array owns its words. It is a member of its owner record and is never
// copied or shared.
//
// Its words come from the heap (Create), or, for the short arrays of records
// made by the million, from a pool of cells of their owner's (CreateIn): an
// array made so is destroyed with DestroyIn and the same pool before it
// goes, since its destructor hands whatever words it holds to the heap.
//
// Tail bits: the bits of the last word at positions bitCount and above are
// not part of the array and hold no defined value (Create leaves them as the
// heap gave them, Fill writes them with the fill value). Nothing may depend
// on them: code that reads whole words reads them through ValidWord.
class BitArray {
public:
    uint32_t* words = nullptr;  // owned storage; null when nothing is allocated
    int32_t wordCount = 0;      // words allocated
    int32_t bitCount = 0;       // valid bits

    BitArray() = default;
    ~BitArray() { Destroy(); }
    BitArray(const BitArray&) = delete;
    BitArray& operator=(const BitArray&) = delete;

    // Releases the current storage, then allocates room for n bits (n >= 0;
    // a negative n is taken as 0). Returns 1 on success (zero words count as
    // success), 0 on allocation failure, leaving the array empty. The new
    // words hold no defined value until Fill or single-bit writes.
    int Create(int32_t n);
    // Sets both counts to 0; frees the storage and returns 1 when there was
    // any, otherwise returns 0.
    int Destroy();
    // Create and Destroy for an array whose words, when they fit in a cell
    // of pool, are a cell of pool (longer arrays take theirs from the heap).
    // The array holds no words of another source when CreateIn is called.
    int CreateIn(FixedPool& pool, int32_t n);
    void DestroyIn(FixedPool& pool);
    // Sets every allocated word to all ones (v != 0) or zero (v == 0); does
    // nothing when bitCount is 0.
    void Fill(int v);
    // 0 or 1 for 0 <= i < bitCount, -1 for any other i.
    int Get(int32_t i) const {
        if (i < 0 || i >= bitCount) return -1;
        return static_cast<int>((words[i >> 5] >> (i & 31)) & 1u);
    }
    // Single-bit writes; ignored outside 0 <= i < bitCount.
    void Set(int32_t i) {
        if (i >= 0 && i < bitCount) words[i >> 5] |= (1u << (i & 31));
    }
    void Clear(int32_t i) {
        if (i >= 0 && i < bitCount) words[i >> 5] &= ~(1u << (i & 31));
    }
    void Put(int32_t i, int v) {
        if (v) Set(i); else Clear(i);
    }
    // Word w with its tail bits cleared: the one way to read whole words.
    uint32_t ValidWord(int32_t w) const { return words[w] & ValidBitsOfWord(w); }
    // The valid bits of word w: all ones for a full word, the low
    // bitCount % 32 bits for a partial last word, 0 outside the array.
    uint32_t ValidBitsOfWord(int32_t w) const {
        int32_t rest = bitCount - w * 32;
        if (w < 0 || rest <= 0) return 0;
        return rest >= 32 ? 0xFFFFFFFFu : ((1u << rest) - 1u);
    }
};

#endif
