#include "containers/bit_array.h"

#include <new>

int BitArray::Create(int32_t n) {
    Destroy();
    if (n < 0) n = 0;
    int32_t count = n / 32 + ((n % 32) != 0 ? 1 : 0);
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

void BitArray::Fill(int v) {
    if (bitCount == 0) return;
    uint32_t value = v ? 0xFFFFFFFFu : 0u;
    for (int32_t i = 0; i < wordCount; ++i) words[i] = value;
}
