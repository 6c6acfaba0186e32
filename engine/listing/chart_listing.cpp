#include "engine/listing/chart_listing.h"

#include "engine/listing/output_texts.h"
#include "engine/listing/term_text.h"

namespace {

// The low variables whose pattern is made once per row and then repeated.
constexpr int32_t kLowVariables = 8;

// Writes the row of a prime: the character 1 for every state it covers and
// 0 for every other, state 0 first. The states it covers are those whose
// present variables have the prime's values, so within every block of
// 2^kLowVariables states the pattern of the low variables repeats, and the
// high variables let a block through whole or not at all.
void PrintCoverBits(const Implicant* t, TextWriter& out) {
    int32_t n = t->bits.bitCount;
    uint32_t mask = CubeMask(t), bits = CubeBits(t);
    int32_t low = n < kLowVariables ? n : kLowVariables;
    uint32_t block = 1u << low;
    char pattern[1 << kLowVariables], zeros[1 << kLowVariables];
    for (uint32_t i = 0; i < block; ++i) {
        pattern[i] = (i & mask & (block - 1)) == (bits & (block - 1)) ? '1' : '0';
        zeros[i] = '0';
    }
    uint32_t highMask = mask & ~(block - 1), highBits = bits & ~(block - 1);
    uint64_t states = uint64_t(1) << n;
    for (uint64_t s = 0; s < states; s += block)
        out.Bytes((static_cast<uint32_t>(s) & highMask) == highBits ? pattern : zeros, block);
}

void PrintRows(const PrimeChart& chart, TextWriter& out) {
    for (int32_t k = 0; k < chart.count; ++k) {
        const PrimeEntry* row = chart.RowAt(k);
        out.Char('[');
        PrintCoverBits(row->implicant, out);
        out.Bytes(kRowMiddle, TextLength(kRowMiddle));
        PrintMinterms(row->implicant, out);
        out.Char('\n');
    }
}

// Writes the product of each selected row, in row order, with " + "
// between them and end after the last.
template <typename Product>
void PrintSum(const PrimeChart& chart, int32_t selected, const char* end, size_t endLength, TextWriter& out,
              Product&& product) {
    int32_t n = selected;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) {
        if (chart.selection.Get(k) != 1) continue;
        product(chart.RowAt(k)->implicant);
        --n;
        if (n == 0)
            out.Bytes(end, endLength);
        else
            out.Bytes(" + ", 3);
    }
}

// The letter text of a term: for each present variable from the highest
// down, "~" when it is 0, then its letter ("a" for variable 0).
void PrintLetters(const Implicant* t, int32_t varCount, TextWriter& out) {
    for (int32_t v = varCount - 1; v >= 0; --v) {
        if (t->mask.Get(v) != 1) continue;
        if (t->bits.Get(v) == 0) out.Char('~');
        out.Char(static_cast<char>('a' + v));
    }
}

// The sums of the selected rows, and the line on a search cut short; with
// no row selected, nothing.
void PrintSums(const PrimeChart& chart, TextWriter& out) {
    int32_t selected = 0;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) selected += chart.selection.Get(k);
    if (selected == 0) return;
    PrintSum(chart, selected, " = \n", 4, out, [&](const Implicant* t) { PrintPattern(t, out); });
    int32_t varCount = chart.function->varCount;
    PrintSum(chart, selected, "\n\n", 2, out, [&](const Implicant* t) { PrintLetters(t, varCount, out); });
    if (chart.truncated) {
        out.Bytes(kTruncatedWarningStart, TextLength(kTruncatedWarningStart));
        out.Decimal(chart.lowerBound);
        out.Bytes(kTruncatedWarningEnd, TextLength(kTruncatedWarningEnd));
    }
}

}  // namespace

void PrintChart(const PrimeChart& chart, TextWriter& out) {
    out.Bytes(kBlockSeparator, TextLength(kBlockSeparator));
    PrintRows(chart, out);
    out.Bytes(kBlockSeparator, TextLength(kBlockSeparator));
    PrintSums(chart, out);
    if (chart.incomplete) out.Bytes(kOutOfMemoryWarning, TextLength(kOutOfMemoryWarning));
}

void PrintChart(const PrimeChart& chart, FILE* stream) {
    TextWriter out(stream);
    PrintChart(chart, out);
}
