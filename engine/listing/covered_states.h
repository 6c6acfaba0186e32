#ifndef TARVOLIN_ENGINE_LISTING_COVERED_STATES_H
#define TARVOLIN_ENGINE_LISTING_COVERED_STATES_H

#include <cstdint>

#include "engine/listing/chunk_lists.h"
#include "engine/listing/kept_texts.h"
#include "engine/listing/term_text.h"
#include "engine/terms/implicant.h"

// The covered-states text of a term of a generation being listed, made the
// cheapest way at hand. A term's text is its first parent's text, ", " and
// its second parent's text, so the texts of a generation are copied from
// those of an earlier one that is kept for the purpose rather than walked
// down to generation 0 and formatted anew.

// Writes the covered-states text of t, a term depth generations after the
// kept one, from the kept texts of its ancestors there.
template <typename Sink>
void CopyFromKept(const Implicant* t, int32_t depth, const KeptTexts& kept, Sink& out) {
    while (depth > 0) {
        CopyFromKept(t->left, depth - 1, kept, out);
        out.Bytes(", ", 2);
        t = t->right;
        --depth;
    }
    out.PaddedBytes(kept.TextOf(t->index), kept.LengthOf(t->index));
}

// The covered-states text of term i, t, of generation g: copied along its
// chunk list where there is one, else from the kept texts by a walk of its
// tree, else walked down to generation 0.
template <typename Sink>
void PrintStates(const Implicant* t, int32_t i, int32_t g, const KeptTexts& kept, const ChunkLists& chunks,
                 Sink& out) {
    if (chunks.depth > 0) {
        const int32_t* of = chunks.Of(i);
        out.PaddedBytes(kept.TextOf(of[0]), kept.LengthOf(of[0]));
        for (int32_t k = 1; k < chunks.Width(); ++k) {
            out.Bytes(", ", 2);
            out.PaddedBytes(kept.TextOf(of[k]), kept.LengthOf(of[k]));
        }
    } else if (kept.generation >= 0 && g > kept.generation) {
        CopyFromKept(t, g - kept.generation, kept, out);
    } else {
        PrintMinterms(t, out);
    }
}

// How many terms ahead the kept texts that a term's text is copied from are
// asked for, where the lists are at most kPrefetchWidth long.
constexpr int32_t kTextAhead = 4;
constexpr int32_t kPrefetchWidth = 16;

// Asks the memory for the kept texts of term i + kTextAhead, when it is
// before end and its chunk list is short.
inline void PrefetchChunks(const ChunkLists& chunks, int32_t i, int32_t end, const KeptTexts& kept) {
    if (chunks.depth == 0 || chunks.Width() > kPrefetchWidth || i + kTextAhead >= end) return;
    const int32_t* of = chunks.Of(i + kTextAhead);
    for (int32_t k = 0; k < chunks.Width(); ++k) __builtin_prefetch(kept.TextOf(of[k]));
}

#endif
