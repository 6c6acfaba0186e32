#include "engine/terms/implicant.h"

#include "engine/terms/term_arena.h"

int Implicant::MakeStateTerm(int32_t s, int32_t n) {
    int made = bits.Create(n);
    made &= mask.Create(n);
    SetState(s);
    return made;
}

void Implicant::SetState(int32_t s) {
    key = s;
    // Clearing first keeps the unused high bits of the last word defined.
    bits.Fill(0);
    mask.Fill(1);
    for (int32_t v = 0; v < bits.bitCount && v < 32; ++v) bits.Put(v, (static_cast<uint32_t>(s) >> v) & 1u);
}

int IsAdjacent(const Implicant* a, const Implicant* b) {
    int d = 0;
    for (int32_t w = 0; w < a->bits.wordCount; ++w) {
        uint32_t am = a->mask.ValidWord(w), bm = b->mask.ValidWord(w);
        if (am != bm) return 0;
        d += __builtin_popcount(am & (a->bits.ValidWord(w) ^ b->bits.ValidWord(w)));
        if (d > 1) return 0;
    }
    return d == 1 ? 1 : 0;
}

int IsSameTerm(const Implicant* a, const Implicant* b) {
    for (int32_t w = 0; w < a->bits.wordCount; ++w) {
        uint32_t am = a->mask.ValidWord(w), bm = b->mask.ValidWord(w);
        if (am != bm || (am & (a->bits.ValidWord(w) ^ b->bits.ValidWord(w))) != 0) return 0;
    }
    return 1;
}

namespace {

// A new term of n variables in arena with a and b as its parents, ordered
// by key, both marked combined; its arrays are created but not filled. Null
// on allocation failure, the parents left as they were.
Implicant* NewMerge(Implicant* a, Implicant* b, int32_t n, TermArena& arena) {
    Implicant* t = arena.NewTerm(n);
    if (t == nullptr) return nullptr;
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
    return t;
}

}  // namespace

Implicant* Merge(Implicant* a, Implicant* b, TermArena& arena) {
    Implicant* t = NewMerge(a, b, a->bits.bitCount, arena);
    if (t == nullptr) return nullptr;
    // A variable stays where a has it and both agree on its value; the
    // tail bits follow the fill values 0 (bits) and 1 (mask).
    for (int32_t w = 0; w < t->bits.wordCount; ++w) {
        uint32_t valid = t->bits.ValidBitsOfWord(w);
        uint32_t keep = a->mask.words[w] & ~(a->bits.words[w] ^ b->bits.words[w]);
        t->mask.words[w] = ~valid | (keep & valid);
        t->bits.words[w] = a->bits.words[w] & keep & valid;
    }
    return t;
}

Implicant* MergeIntoCube(Implicant* a, Implicant* b, uint32_t bits, uint32_t mask, TermArena& arena) {
    Implicant* t = NewMerge(a, b, a->bits.bitCount, arena);
    if (t == nullptr || t->bits.wordCount == 0) return t;
    // As Merge leaves them: the tail bits 0 in bits and 1 in mask.
    uint32_t valid = t->bits.ValidBitsOfWord(0);
    t->mask.words[0] = ~valid | (mask & valid);
    t->bits.words[0] = bits & valid;
    return t;
}
