/*
 * Wraps the engine's calls into steps that run in a fixed order: a chain is built from a function,
 * a chart is collected from the chain, and a cover is chosen from the chart or from the covering
 * problem stated from it. Each step reads what the one before left in the caller's objects.
 * MeasurePeaks runs the whole sequence on objects of its own and reads the allocator's peak along
 * the way.
 */
#include "bench/engine_steps.h"

#include <memory>

#include "containers/new_array.h"
#include "engine/cover/cover_search.h"
#include "engine/listing/chart_listing.h"
#include "engine/listing/generation_listing.h"
#include "platform/worker_pool.h"
#include "tests/support/test_allocator.h"

namespace {

// The benchmarks' pool of workers, as the program has one: started when a
// long chain first asks for them, and kept for the rest of the run.
WorkerPool& Workers() {
    static WorkerPool workers;
    return workers;
}

}  // namespace

int BuildChain(ImplicantList& list, const BoolFunction& f, bool plain) {
    if (!BuildGenerationZero(list, f)) return 0;
    if (plain) {
        ReduceChainPlain(list);
        return 1;
    }
    // As the program does: the workers bring in the pages of the arena's
    // new blocks while the chain grows.
    list.Arena().PrefaultWith(&Workers());
    int reduced = ReduceChain(list, &Workers());
    // Reached even when the reduction fails, since its result is held back until the prefaulting
    // has been ended.
    list.Arena().FinishPrefault();
    return reduced;
}

ChainSize SizeOf(const ImplicantList& list) {
    ChainSize size;
    for (const ImplicantList* g = &list; g != nullptr; g = g->next) {
        size.terms += g->count;
        ++size.generations;
    }
    return size;
}

int CollectChart(PrimeChart& chart, ImplicantList& list, BoolFunction& f) { return CollectPrimes(chart, list, f); }

int MakeCoverProblem(const PrimeChart& chart, CoverProblem* problem) {
    const BoolFunction& f = *chart.function;
    // Column of a cared-for 1-state s: the number of such states below it.
    std::unique_ptr<int32_t[]> columnOf = NewArray<int32_t>(f.stateCount);
    if (!columnOf) return 0;
    int32_t columns = 0;
    // If the cared-for 1-states are 1, 4 and 6, they get columns 0, 1 and 2, and every other state
    // gets -1.
    for (int32_t s = 0; s < f.stateCount; ++s)
        columnOf[s] = f.values.Get(s) == 1 && f.careMask.Get(s) == 1 ? columns++ : -1;
    int64_t entries = 0;
    // A first pass only counts the entries, because Allocate needs their number before the second
    // pass can store them.
    for (int32_t k = 0; k < chart.count; ++k)
        ForEachCoveredState(chart.RowAt(k)->implicant, [&](int32_t s) { entries += columnOf[s] >= 0; });
    if (!problem->Allocate(chart.count, columns, entries)) return 0;
    int32_t at = 0;
    for (int32_t k = 0; k < chart.count; ++k) {
        ForEachCoveredState(chart.RowAt(k)->implicant, [&](int32_t s) {
            if (columnOf[s] >= 0) problem->rowColumns[at++] = columnOf[s];
        });
        // Closes row k, whose entries end just before this index: rows of 2 and 3 entries give 2
        // and then 5.
        problem->rowStart[k + 1] = at;
    }
    return 1;
}

int SearchCover(PrimeChart& chart) { return SelectCover(chart, kCoverWorkBudget); }

int SearchCoverProblem(const CoverProblem& problem, CoverAnswer* answer) {
    return SelectMinimumCover(problem, kCoverWorkBudget, answer);
}

void SearchEveryCover(PrimeChart& chart) {
    chart.selection.Fill(1);
    SelectExhaustive(chart);
}

CoverOutcome OutcomeOf(const PrimeChart& chart) {
    CoverOutcome outcome;
    outcome.rows = chart.count;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) outcome.size += chart.selection.Get(k);
    outcome.proven = chart.truncated == 0;
    // A search cut short at 12 rows with bound 10 reports 10; one that finished reports its own
    // size, 12.
    outcome.lowerBound = outcome.proven ? outcome.size : chart.lowerBound;
    return outcome;
}

void WriteGenerations(const ImplicantList& list, FILE* out) { PrintGenerations(list, out); }

void WriteChart(const PrimeChart& chart, FILE* out) { PrintChart(chart, out); }

ChainPeaks MeasurePeaks(BoolFunction& f) {
    ChainPeaks peaks;
    // Bytes already live, such as those of f, are subtracted from both peaks.
    int64_t before = test_alloc::LiveBytes();
    test_alloc::ResetPeak();
    // Locals are destroyed in reverse order, so the chart goes before the list and the list before
    // its arena.
    TermArena arena;
    ImplicantList list(arena);
    if (!BuildChain(list, f, false)) return peaks;
    // Read before the chart exists, as the peak is not reset again and later steps can raise it.
    int64_t chainBytes = test_alloc::PeakBytes() - before;
    PrimeChart chart;
    if (!CollectChart(chart, list, f) || !SearchCover(chart)) return peaks;
    peaks.chainBytes = chainBytes;
    peaks.withChartBytes = test_alloc::PeakBytes() - before;
    return peaks;
}
