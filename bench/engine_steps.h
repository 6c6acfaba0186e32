#ifndef TARVOLIN_BENCH_ENGINE_STEPS_H
#define TARVOLIN_BENCH_ENGINE_STEPS_H

#include <cstdint>
#include <cstdio>

#include "engine/chart/prime_chart.h"
#include "engine/cover/cover_problem.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/generation_chain.h"

// The steps of a minimisation as the benchmarks take them, one call of the
// engine each: every call of the engine's steps by the benchmarks is here. The chain,
// its arena and the chart are the caller's; destroying the first list releases its
// chain, destroying the chart releases its rows.

// Builds generation 0 of an empty list from f, in the list's arena, and
// reduces it to the end, the indexed way (with the benchmarks' workers, as
// the program has them, also bringing in the arena's pages) or, with plain,
// the plain way. Returns 1, or 0 when storage ran short (the list then holds
// what was built).
int BuildChain(ImplicantList& list, const BoolFunction& f, bool plain);

// What a chain holds: its terms over every generation, and the generations.
struct ChainSize {
    int64_t terms = 0;
    int32_t generations = 0;
};
ChainSize SizeOf(const ImplicantList& list);

// Fills an empty chart with the primes of the chain (every row selected).
// Returns 1, or 0 when storage ran short.
int CollectChart(PrimeChart& chart, ImplicantList& list, BoolFunction& f);
// The covering problem of a collected chart as the program states it: a
// column per cared-for 1-state in ascending order, a row per prime in chart
// order. Returns 1, or 0 when storage ran short.
int MakeCoverProblem(const PrimeChart& chart, CoverProblem* problem);
// Chooses the cover of a collected chart with the exact search under the
// program's work budget, replacing any earlier choice. Returns 1, or 0 when
// its storage could not be had.
int SearchCover(PrimeChart& chart);
// Searches a covering problem (of MakeCoverProblem) with the program's
// tuning and work budget. Returns 1, or 0 when its storage could not be had.
int SearchCoverProblem(const CoverProblem& problem, CoverAnswer* answer);
// Chooses it by examining every subset, from every row selected.
void SearchEveryCover(PrimeChart& chart);

// The chosen cover of a chart.
struct CoverOutcome {
    int32_t rows = 0;
    int32_t size = 0;        // rows chosen
    int32_t lowerBound = 0;  // no cover has fewer rows
    bool proven = false;     // the size is proven smallest
};
CoverOutcome OutcomeOf(const PrimeChart& chart);

// The two listings, written to out.
void WriteGenerations(const ImplicantList& list, FILE* out);
void WriteChart(const PrimeChart& chart, FILE* out);

// The peak heap bytes (counted by the test allocator) of the chain of f
// made the indexed way, and of the chain with its chart and the cover search
// on top. Builds and releases its own chain and chart; returns zeros when
// storage ran short.
struct ChainPeaks {
    int64_t chainBytes = 0;
    int64_t withChartBytes = 0;
};
ChainPeaks MeasurePeaks(BoolFunction& f);

#endif
