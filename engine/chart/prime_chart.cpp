#include "engine/chart/prime_chart.h"

#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/cover/cover_problem.h"

#include "engine/cover/cover_search.h"
#include "engine/listing/text_writer.h"

PrimeChart::~PrimeChart() { ReleaseChart(*this); }

int CollectPrimes(PrimeChart& chart, ImplicantList& first, BoolFunction& f) {
    chart.function = &f;
    for (ImplicantList* g = &first; g != nullptr; g = g->next) {
        for (int32_t i = 0; i < g->count; ++i) {
            Implicant* t = g->TermAt(i);
            if (t->combined) continue;
            PrimeEntry* row = new (std::nothrow) PrimeEntry;
            if (row == nullptr) return 0;
            row->implicant = t;
            if (!chart.Append(row)) {
                delete row;
                return 0;
            }
        }
    }
    if (!chart.selection.Create(chart.count)) return 0;
    chart.selection.Fill(1);
    return 1;
}

void SelectExhaustive(PrimeChart& chart) {
    const BoolFunction& f = *chart.function;
    int32_t best = chart.count;
    for (int32_t m = 0; m < PowerOfTwo(chart.count); ++m) {
        bool covers = true;
        for (int32_t s = 0; s < f.stateCount && covers; ++s) {
            int c = 0;
            for (int32_t k = 0; k < chart.count; ++k)
                if ((static_cast<uint32_t>(m) >> k) & 1u) c |= chart.RowAt(k)->Covers(s);
            if (c != f.values.Get(s) && f.careMask.Get(s) == 1) covers = false;
        }
        int32_t q = __builtin_popcount(static_cast<uint32_t>(m));
        if (covers && q < best) {
            best = q;
            for (int32_t k = 0; k < chart.count; ++k)
                chart.selection.Put(k, (static_cast<uint32_t>(m) >> k) & 1u);
        }
    }
}

int SolveCoverExhaustive(PrimeChart& chart, ImplicantList& first, BoolFunction& f) {
    if (!CollectPrimes(chart, first, f)) return 0;
    SelectExhaustive(chart);
    return 1;
}

// The chart as a covering problem: the columns are the cared-for 1-states in
// ascending order, and row k covers the columns of the states its prime
// covers. Returns false when storage is short.
static bool BuildCoverProblem(const PrimeChart& chart, CoverProblem& problem) {
    const BoolFunction& f = *chart.function;
    // Column of a cared-for 1-state s: the number of such states below s.
    int32_t words = f.values.wordCount;
    std::unique_ptr<int32_t[]> rankBase = NewArray<int32_t>(words + 1);
    if (!rankBase) return false;
    auto onWord = [&f](int32_t w) { return f.values.words[w] & f.careMask.words[w] & f.values.ValidBitsOfWord(w); };
    for (int32_t w = 0; w < words; ++w) rankBase[w + 1] = rankBase[w] + __builtin_popcount(onWord(w));
    auto columnOf = [&](int32_t s) -> int32_t {
        uint32_t word = onWord(s >> 5);
        if (!((word >> (s & 31)) & 1u)) return -1;
        return rankBase[s >> 5] + __builtin_popcount(word & ((1u << (s & 31)) - 1u));
    };

    int64_t entries = 0;
    for (int32_t k = 0; k < chart.count; ++k)
        ForEachCoveredState(chart.RowAt(k)->implicant, [&](int32_t s) { entries += columnOf(s) >= 0; });
    if (!problem.Allocate(chart.count, rankBase[words], entries)) return false;
    int32_t at = 0;
    for (int32_t k = 0; k < chart.count; ++k) {
        ForEachCoveredState(chart.RowAt(k)->implicant, [&](int32_t s) {
            int32_t c = columnOf(s);
            if (c >= 0) problem.rowColumns[at++] = c;
        });
        problem.rowStart[k + 1] = at;
    }
    return true;
}

int SelectCover(PrimeChart& chart, int64_t workBudget) {
    CoverProblem problem;
    CoverAnswer answer;
    if (!BuildCoverProblem(chart, problem) || !SelectMinimumCover(problem, workBudget, &answer)) return 0;
    for (int32_t k = 0; k < chart.count; ++k) chart.selection.Put(k, answer.chosen[k]);
    chart.truncated = answer.cutShort && answer.lowerBound < answer.size ? 1 : 0;
    chart.lowerBound = answer.lowerBound;
    return 1;
}

// True when the exhaustive search of the chart stays within
// kExhaustiveStepLimit subsets times states.
static bool ExhaustiveIsSmall(const PrimeChart& chart) {
    if (chart.count > 30) return false;
    return (INT64_C(1) << chart.count) * chart.function->stateCount <= kExhaustiveStepLimit;
}

int SolveCover(PrimeChart& chart, ImplicantList& first, BoolFunction& f) {
    if (!CollectPrimes(chart, first, f)) {
        chart.incomplete = 1;
        return 0;
    }
    if (SelectCover(chart, kCoverWorkBudget)) return 1;
    // Without storage for the search, a small chart can still be searched
    // subset by subset; a larger one keeps every row selected.
    if (ExhaustiveIsSmall(chart))
        SelectExhaustive(chart);
    else
        chart.incomplete = 1;
    return 0;
}

// Writes the row of a prime: the character 1 for every state it covers and
// 0 for every other, state 0 first. The states it covers are those whose
// present variables have the prime's values, so within every block of
// 2^kLowVariables states the pattern of the low variables repeats, and the
// high variables let a block through whole or not at all.
static void PrintCoverBits(const Implicant* t, TextWriter& out) {
    constexpr int32_t kLowVariables = 8;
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

// The chart block up to the line on storage: rows, separator, sums and the
// cut-off warning.
static void PrintRowsAndSums(const PrimeChart& chart, TextWriter& out) {
    out.Bytes(kBlockSeparator, sizeof kBlockSeparator - 1);
    for (int32_t k = 0; k < chart.count; ++k) {
        const PrimeEntry* row = chart.RowAt(k);
        out.Char('[');
        PrintCoverBits(row->implicant, out);
        out.Bytes("] - ", 4);
        PrintMinterms(row->implicant, out);
        out.Char('\n');
    }
    out.Bytes(kBlockSeparator, sizeof kBlockSeparator - 1);

    int32_t selected = 0;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) selected += chart.selection.Get(k);
    if (selected == 0) return;

    int32_t n = selected;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) {
        if (chart.selection.Get(k) != 1) continue;
        PrintPattern(chart.RowAt(k)->implicant, out);
        --n;
        if (n == 0)
            out.Bytes(" = \n", 4);
        else
            out.Bytes(" + ", 3);
    }
    n = selected;
    int32_t varCount = chart.function->varCount;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) {
        if (chart.selection.Get(k) != 1) continue;
        const Implicant* t = chart.RowAt(k)->implicant;
        for (int32_t v = varCount - 1; v >= 0; --v) {
            if (t->mask.Get(v) != 1) continue;
            if (t->bits.Get(v) == 0) out.Char('~');
            out.Char(static_cast<char>('a' + v));
        }
        --n;
        if (n == 0)
            out.Bytes("\n\n", 2);
        else
            out.Bytes(" + ", 3);
    }
    if (chart.truncated) {
        out.Bytes(kTruncatedWarningStart, sizeof kTruncatedWarningStart - 1);
        out.Decimal(chart.lowerBound);
        out.Bytes(kTruncatedWarningEnd, sizeof kTruncatedWarningEnd - 1);
    }
}

void PrintChart(const PrimeChart& chart, TextWriter& out) {
    PrintRowsAndSums(chart, out);
    if (chart.incomplete) out.Bytes(kOutOfMemoryWarning, sizeof kOutOfMemoryWarning - 1);
}

void PrintChart(const PrimeChart& chart, FILE* stream) {
    TextWriter out(stream);
    PrintChart(chart, out);
}

void ReleaseChart(PrimeChart& chart) {
    for (int32_t k = 0; k < chart.count; ++k) {
        PrimeEntry* row = chart.RowAt(k);
        row->implicant = nullptr;
        delete row;
    }
    chart.Reset();
    chart.selection.Destroy();
}
