#include "containers/bit_array.h"

#include <new>

#include "containers/fixed_pool.h"

namespace {
// Arrays of one or two words, as every term of up to 64 variables has, come
// from a pool: two small heap blocks per term would cost more than the term.
#ifndef TARVOLIN_NO_POOLS
constexpr int32_t kPooledWords = 2;
FixedPool g_smallArrays(kPooledWords * sizeof(uint32_t));
#endif

uint32_t* AllocateWords(int32_t count) {
#ifndef TARVOLIN_NO_POOLS
    if (count <= kPooledWords) return static_cast<uint32_t*>(g_smallArrays.Allocate());
#endif
    return new (std::nothrow) uint32_t[count];
}

void FreeWords(uint32_t* words, int32_t count) {
#ifndef TARVOLIN_NO_POOLS
    if (count <= kPooledWords) {
        g_smallArrays.Release(words);
        return;
    }
#endif
    (void)count;
    delete[] words;
}
}  // namespace

WorkerPool* BitArray::LendWorkers(WorkerPool* workers) {
#ifndef TARVOLIN_NO_POOLS
    return g_smallArrays.LendWorkers(workers);
#else
    (void)workers;
    return nullptr;
#endif
}

int BitArray::Create(int32_t n) {
    Destroy();
    if (n < 0) n = 0;
    int32_t count = n / 32 + ((n % 32) != 0 ? 1 : 0);
    if (count > 0) {
        words = AllocateWords(count);
        if (words == nullptr) return 0;
    }
    wordCount = count;
    bitCount = n;
    return 1;
}

int BitArray::Destroy() {
    int32_t count = wordCount;
    wordCount = 0;
    bitCount = 0;
    if (words == nullptr) return 0;
    FreeWords(words, count);
    words = nullptr;
    return 1;
}

void BitArray::Fill(int v) {
    if (bitCount == 0) return;
    uint32_t value = v ? 0xFFFFFFFFu : 0u;
    for (int32_t i = 0; i < wordCount; ++i) words[i] = value;
}
