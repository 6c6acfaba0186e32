#include "engine/implicant.h"

#include <new>

#include "containers/fixed_pool.h"
#include "engine/text_output.h"

#ifndef TARVOLIN_NO_POOLS
static FixedPool g_terms(sizeof(Implicant));
#endif

void* Implicant::operator new(size_t size, const std::nothrow_t&) noexcept {
#ifndef TARVOLIN_NO_POOLS
    (void)size;
    return g_terms.Allocate();
#else
    return ::operator new(size, std::nothrow);
#endif
}

void Implicant::operator delete(void* p) noexcept {
#ifndef TARVOLIN_NO_POOLS
    g_terms.Release(p);
#else
    ::operator delete(p);
#endif
}

int Implicant::MakeStateTerm(int32_t s, int32_t n) {
    key = s;
    int made = bits.Create(n);
    made &= mask.Create(n);
    // Clearing first keeps the unused high bits of the last word defined.
    bits.Fill(0);
    mask.Fill(1);
    for (int32_t v = 0; v < n && v < 32; ++v) bits.Put(v, (static_cast<uint32_t>(s) >> v) & 1u);
    return made;
}

// Mask of the valid bits of word w of an array of bitCount bits.
static inline uint32_t ValidBits(int32_t bitCount, int32_t w) {
    int32_t rest = bitCount - w * 32;
    return rest >= 32 ? 0xFFFFFFFFu : ((1u << rest) - 1u);
}

static inline bool SameShape(const Implicant* a, const Implicant* b) {
    return a->bits.bitCount == b->bits.bitCount && a->mask.bitCount == a->bits.bitCount &&
           b->mask.bitCount == b->bits.bitCount;
}

int IsAdjacent(const Implicant* a, const Implicant* b) {
    int32_t n = a->bits.bitCount;
    int d = 0;
    if (SameShape(a, b)) {
        for (int32_t w = 0; w < a->bits.wordCount; ++w) {
            uint32_t valid = ValidBits(n, w);
            uint32_t am = a->mask.words[w], bm = b->mask.words[w];
            if ((am ^ bm) & valid) return 0;
            d += __builtin_popcount((am | bm) & (a->bits.words[w] ^ b->bits.words[w]) & valid);
            if (d > 1) return 0;
        }
        return d == 1 ? 1 : 0;
    }
    for (int32_t v = 0; v < n; ++v) {
        int am = a->mask.Get(v), bm = b->mask.Get(v);
        if (am != bm) return 0;
        if ((am == 1 || bm == 1) && a->bits.Get(v) != b->bits.Get(v)) ++d;
    }
    return d == 1 ? 1 : 0;
}

int IsSameTerm(const Implicant* a, const Implicant* b) {
    int32_t n = a->bits.bitCount;
    if (SameShape(a, b)) {
        for (int32_t w = 0; w < a->bits.wordCount; ++w) {
            uint32_t valid = ValidBits(n, w);
            uint32_t am = a->mask.words[w], bm = b->mask.words[w];
            if ((am ^ bm) & valid) return 0;
            if ((am | bm) & (a->bits.words[w] ^ b->bits.words[w]) & valid) return 0;
        }
        return 1;
    }
    for (int32_t v = 0; v < n; ++v) {
        int am = a->mask.Get(v), bm = b->mask.Get(v);
        if (am != bm) return 0;
        if ((am == 1 || bm == 1) && a->bits.Get(v) != b->bits.Get(v)) return 0;
    }
    return 1;
}

Implicant* Merge(Implicant* a, Implicant* b) {
    Implicant* t = new (std::nothrow) Implicant;
    if (t == nullptr) return nullptr;
    int32_t n = a->bits.bitCount;
    if (!t->bits.Create(n) || !t->mask.Create(n)) {
        delete t;  // destroys both arrays
        return nullptr;
    }
    t->bits.Fill(0);
    t->mask.Fill(1);
    if (a->key < b->key) {
        t->left = a;
        t->right = b;
        t->key = b->key;
    } else {
        t->left = b;
        t->right = a;
        t->key = a->key;
    }
    a->combined = 1;
    b->combined = 1;
    if (SameShape(a, b)) {
        for (int32_t w = 0; w < t->bits.wordCount; ++w) {
            uint32_t valid = ValidBits(n, w);
            uint32_t keep = a->mask.words[w] & ~(a->bits.words[w] ^ b->bits.words[w]);
            t->mask.words[w] = ~valid | (keep & valid);
            t->bits.words[w] = a->bits.words[w] & keep & valid;
        }
        return t;
    }
    for (int32_t v = 0; v < n; ++v) {
        if (a->mask.Get(v) == 1 && b->bits.Get(v) == a->bits.Get(v))
            t->bits.Put(v, a->bits.Get(v));
        else
            t->mask.Clear(v);
    }
    return t;
}

void PrintPattern(const Implicant* t, TextWriter& out) {
    for (int32_t v = t->bits.bitCount - 1; v >= 0; --v) {
        if (t->mask.Get(v) == 0)
            out.Char('-');
        else
            out.Char(t->bits.Get(v) == 1 ? '1' : '0');
    }
}

void PrintPattern(const Implicant* t, FILE* out) {
    TextWriter writer(out);
    PrintPattern(t, writer);
}

// The covered-states text of t with ", " before it.
static void PrintMintermsAfterSeparator(const Implicant* t, TextWriter& out) {
    while (t->left != nullptr) {
        PrintMintermsAfterSeparator(t->left, out);
        t = t->right;
    }
    out.SeparatorAndInt(t->key);
}

void PrintMinterms(const Implicant* t, TextWriter& out) {
    if (t->left == nullptr) {
        out.Int(t->key);
        return;
    }
    PrintMinterms(t->left, out);
    t = t->right;
    while (t->left != nullptr) {
        PrintMintermsAfterSeparator(t->left, out);
        t = t->right;
    }
    out.SeparatorAndInt(t->key);
}

void PrintMinterms(const Implicant* t, FILE* out) {
    TextWriter writer(out);
    PrintMinterms(t, writer);
}
