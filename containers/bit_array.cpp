#include "containers/bit_array.h"

#include <new>

#include "containers/fixed_pool.h"

namespace {

int32_t WordsFor(int32_t n) { return n / 32 + ((n % 32) != 0 ? 1 : 0); }

// Whether an array of count words takes a cell of pool.
bool InACell(const FixedPool& pool, int32_t count) {
    return static_cast<size_t>(count) * sizeof(uint32_t) <= pool.CellSize();
}

}  // namespace

int BitArray::Create(int32_t n) {
    Destroy();
    if (n < 0) n = 0;
    int32_t count = WordsFor(n);
    if (count > 0) {
        words = new (std::nothrow) uint32_t[count];
        if (words == nullptr) return 0;
    }
    wordCount = count;
    bitCount = n;
    return 1;
}

int BitArray::Destroy() {
    wordCount = 0;
    bitCount = 0;
    if (words == nullptr) return 0;
    delete[] words;
    words = nullptr;
    return 1;
}

int BitArray::CreateIn(FixedPool& pool, int32_t n) {
    DestroyIn(pool);
    if (n < 0) n = 0;
    int32_t count = WordsFor(n);
    if (count > 0) {
        words = InACell(pool, count) ? static_cast<uint32_t*>(pool.Allocate()) : new (std::nothrow) uint32_t[count];
        if (words == nullptr) return 0;
    }
    wordCount = count;
    bitCount = n;
    return 1;
}

void BitArray::DestroyIn(FixedPool& pool) {
    int32_t count = wordCount;
    wordCount = 0;
    bitCount = 0;
    if (words == nullptr) return;
    if (InACell(pool, count))
        pool.Release(words);
    else
        delete[] words;
    words = nullptr;
}

void BitArray::Fill(int v) {
    if (bitCount == 0) return;
    uint32_t value = v ? 0xFFFFFFFFu : 0u;
    for (int32_t i = 0; i < wordCount; ++i) words[i] = value;
}
