/*
 * Chooses prime implicants that together cover a function, as few as the search finds within its
 * work budget. CollectPrimes makes a row of each implicant that was not combined, SelectCover
 * poses the rows as a covering problem, and a trial of all subsets stands in on small charts when
 * that fails. The answer is one bit per row in chart.selection. The chart owns its rows but
 * borrows the implicants and the function, which must last while it is used.
 */
#include "engine/chart/prime_chart.h"

#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_search.h"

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
                // The chart has not taken the row, so ReleaseChart would not find it.
                delete row;
                return 0;
            }
        }
    }
    if (!chart.selection.Create(chart.count)) return 0;
    // All rows selected is the starting answer, which stays in place when no search replaces it.
    chart.selection.Fill(1);
    return 1;
}

// Bit k of m takes row k, so m = 5 tries rows 0 and 2. Only a strictly smaller cover replaces the
// best, so the first of equal size wins. m is an int32_t, which limits the chart to 30 rows.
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
    // Entry w counts the columns in the words before w; the extra last entry is the number of
    // columns.
    std::unique_ptr<int32_t[]> rankBase = NewArray<int32_t>(words + 1);
    if (!rankBase) return false;
    auto onWord = [&f](int32_t w) { return f.values.ValidWord(w) & f.careMask.ValidWord(w); };
    for (int32_t w = 0; w < words; ++w) rankBase[w + 1] = rankBase[w] + __builtin_popcount(onWord(w));
    // If words 0 and 1 hold 3 and 5 such states, rankBase is 0, 3, 8, and a state of word 1 with
    // two of them below it in that word gets column 3 + 2 = 5. Other states get -1.
    auto columnOf = [&](int32_t s) -> int32_t {
        uint32_t word = onWord(s >> 5);
        if (!((word >> (s & 31)) & 1u)) return -1;
        return rankBase[s >> 5] + __builtin_popcount(word & ((1u << (s & 31)) - 1u));
    };

    // Counted in a pass of its own, so that the entries can be allocated at once; the second pass
    // visits the same states.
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
    // On failure the selection is not touched, so every row is still selected.
    if (!BuildCoverProblem(chart, problem) || !SelectMinimumCover(problem, workBudget, &answer)) return 0;
    for (int32_t k = 0; k < chart.count; ++k) chart.selection.Put(k, answer.chosen[k]);
    // A search cut short may still have proven its answer: size 7 with lower bound 7 is not marked
    // truncated.
    chart.truncated = answer.cutShort && answer.lowerBound < answer.size ? 1 : 0;
    chart.lowerBound = answer.lowerBound;
    return 1;
}

// True when the exhaustive search of the chart stays within
// kExhaustiveStepLimit subsets times states.
static bool ExhaustiveIsSmall(const PrimeChart& chart) {
    // Tested before the shift, and keeps m of SelectExhaustive within an int32_t.
    if (chart.count > 30) return false;
    return (INT64_C(1) << chart.count) * chart.function->stateCount <= kExhaustiveStepLimit;
}

int SolveCover(PrimeChart& chart, ImplicantList& first, BoolFunction& f) {
    return SolveCoverWithin(chart, first, f, kCoverWorkBudget);
}

// Returns 1 only when the cover search answered. After a 0, incomplete tells the cases apart: it
// is set when rows or the selection could not be stored or all rows were kept, and not set here
// when the subsets were searched instead.
int SolveCoverWithin(PrimeChart& chart, ImplicantList& first, BoolFunction& f, int64_t workBudget) {
    if (!CollectPrimes(chart, first, f)) {
        chart.incomplete = 1;
        return 0;
    }
    if (SelectCover(chart, workBudget)) return 1;
    // Without storage for the search, a small chart can still be searched
    // subset by subset; a larger one keeps every row selected.
    if (ExhaustiveIsSmall(chart))
        SelectExhaustive(chart);
    else
        chart.incomplete = 1;
    return 0;
}

void ReleaseChart(PrimeChart& chart) {
    for (int32_t k = 0; k < chart.count; ++k) {
        PrimeEntry* row = chart.RowAt(k);
        row->implicant = nullptr;
        delete row;
    }
    // Comes after the loop, which reaches the rows through the slots; with count then 0, a second
    // release deletes no row twice.
    chart.Reset();
    chart.selection.Destroy();
}
