#ifndef TARVOLIN_ENGINE_LISTING_LISTING_LINE_H
#define TARVOLIN_ENGINE_LISTING_LISTING_LINE_H

#include <cstddef>
#include <cstdint>

#include "engine/listing/output_texts.h"
#include "engine/listing/term_text.h"
#include "engine/terms/implicant.h"

// The end of a term's line in the generation listing, after its
// covered-states text: kLineMiddle, the pattern, and the end that says
// whether the term was merged. The one definition of that line; its
// longest length below is derived from the same texts.
template <typename Sink>
void WriteLineEnd(const Implicant* t, Sink& out) {
    out.Bytes(kLineMiddle, TextLength(kLineMiddle));
    PrintPattern(t, out);
    if (t->combined)
        out.Bytes(kMergedLineEnd, TextLength(kMergedLineEnd));
    else
        out.Bytes(kPrimeLineEnd, TextLength(kPrimeLineEnd));
}

// The longest line end of a term of varCount variables: every term of a
// generation has the same variables, so this bounds each of its lines' ends.
constexpr size_t LongestLineEnd(int32_t varCount) {
    return TextLength(kLineMiddle) + static_cast<size_t>(varCount) +
           (TextLength(kMergedLineEnd) > TextLength(kPrimeLineEnd) ? TextLength(kMergedLineEnd)
                                                                    : TextLength(kPrimeLineEnd));
}

#endif
