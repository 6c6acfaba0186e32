#ifndef TARVOLIN_ENGINE_TERMS_IMPLICANT_H
#define TARVOLIN_ENGINE_TERMS_IMPLICANT_H

#include <cstdint>

#include "containers/bit_array.h"

class TermArena;

// One product term of the tabular method. A generation-0 term stands for one
// state; a merged term remembers its two parents in the previous generation
// (not owned). Destruction destroys both bit arrays and never touches the
// parents. The terms of a minimisation are made in its TermArena and freed
// through it; a term made with new, its arrays by Create, is freed with
// delete.
class Implicant {
public:
    int32_t key = 0;             // state number, or the larger key of the parents
    Implicant* left = nullptr;   // parent with the smaller key; null in generation 0
    Implicant* right = nullptr;  // parent with the larger key; null in generation 0
    int32_t combined = 0;        // 1 once the term is a parent of a merge
    int32_t index = 0;           // its position in its generation's list, set when appended
    BitArray bits;               // value of each present variable, 0 where eliminated
    BitArray mask;               // 1 where the variable is present

    // Makes this the generation-0 term of state s over n variables, its
    // arrays from the heap. Returns 1 when both bit arrays were created, 0
    // when either creation failed (the term then keeps whatever was
    // created).
    int MakeStateTerm(int32_t s, int32_t n);
    // The same for a term whose arrays were created with n bits (such as one
    // from TermArena::NewTerm): writes them as state s.
    void SetState(int32_t s);
};

// The cube of a term of at most 32 variables: the present variables
// (CubeMask) and their values (CubeBits, 0 where a variable is eliminated).
inline uint32_t CubeMask(const Implicant* t) {
    return t->mask.wordCount == 0 ? 0 : t->mask.ValidWord(0);
}
inline uint32_t CubeBits(const Implicant* t) {
    return t->bits.wordCount == 0 ? 0 : t->bits.ValidWord(0);
}

// The two tests and the merge take terms over the same number of variables
// (every term of one chain is) and read them a word at a time.

// 1 when the two terms have the same mask and differ in exactly one present
// variable, else 0.
int IsAdjacent(const Implicant* a, const Implicant* b);
// 1 when the two terms describe the same cube (same mask, same present
// values), else 0. Keys and covered states are not compared.
int IsSameTerm(const Implicant* a, const Implicant* b);
// Merges an adjacent pair into a new term made in arena (the caller frees
// it there): parents ordered by key, both parents marked combined, the
// differing variable eliminated. Returns null on allocation failure,
// leaving both parents as they were.
Implicant* Merge(Implicant* a, Implicant* b, TermArena& arena);
// The same for terms of at most 32 variables whose merged cube the caller
// knows (see CubeBits and CubeMask): its words are taken from bits and mask
// instead of being read from the parents.
Implicant* MergeIntoCube(Implicant* a, Implicant* b, uint32_t bits, uint32_t mask, TermArena& arena);

// Calls visit(key) for every generation-0 key reached through the parent
// links, in covered-states text order.
template <typename Visit>
void ForEachCoveredState(const Implicant* t, Visit&& visit) {
    while (t->left != nullptr) {
        ForEachCoveredState(t->left, visit);
        t = t->right;
    }
    visit(t->key);
}

#endif
