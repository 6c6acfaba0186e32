#ifndef TARVOLIN_ENGINE_LISTING_TERM_TEXT_H
#define TARVOLIN_ENGINE_LISTING_TERM_TEXT_H

#include <cstddef>
#include <cstdint>

#include "engine/terms/implicant.h"

// The two texts of a term, into any sink (engine/listing/text_sink.h).

// Patterns of up to this many variables, whose cube is one word (CubeMask,
// CubeBits), are made four variables at a time.
constexpr int32_t kShortPatternVariables = 32;

// The pattern text into memory with room for it (one byte per variable);
// returns its length, the number of variables: one character per variable
// from the highest down, "-" where eliminated, else "0" or "1".
size_t FormatPattern(const Implicant* t, char* into);

// The same into a sink.
template <typename Sink>
void PrintPattern(const Implicant* t, Sink& out) {
    int32_t n = t->bits.bitCount;
    if (n <= kShortPatternVariables) {
        char* at = out.Room(static_cast<size_t>(n));
        if (at != nullptr) out.Took(FormatPattern(t, at));
        return;
    }
    for (int32_t v = n - 1; v >= 0; --v) out.Char(t->mask.Get(v) == 0 ? '-' : (t->bits.Get(v) == 1 ? '1' : '0'));
}

// The covered-states text: the states of the left subtree, ", ", the states
// of the right subtree; a generation-0 term writes its key. Written by a
// walk of the term's tree down to generation 0.
template <typename Sink>
void PrintMinterms(const Implicant* t, Sink& out);

// The covered-states text of t with ", " before it.
template <typename Sink>
void PrintMintermsAfterSeparator(const Implicant* t, Sink& out) {
    while (t->left != nullptr) {
        PrintMintermsAfterSeparator(t->left, out);
        t = t->right;
    }
    out.SeparatorAndDecimal(t->key);
}

template <typename Sink>
void PrintMinterms(const Implicant* t, Sink& out) {
    if (t->left == nullptr) {
        out.Decimal(t->key);
        return;
    }
    PrintMinterms(t->left, out);
    t = t->right;
    while (t->left != nullptr) {
        PrintMintermsAfterSeparator(t->left, out);
        t = t->right;
    }
    out.SeparatorAndDecimal(t->key);
}

#endif
