#ifndef TARVOLIN_ENGINE_COVER_SEARCH_H
#define TARVOLIN_ENGINE_COVER_SEARCH_H

#include <cstdint>

#include "engine/prime_chart.h"

// The amount of search work after which a chart of 31 or more rows stops
// searching and keeps the best cover found so far. Counted in steps of the
// search, not in time, so a result is the same on every machine.
constexpr int64_t kCoverWorkBudget = INT64_C(2000000000);

// Chooses the cover of a collected chart (every cover built, selection made):
// the fewest rows that cover every cared-for 1-state and, among selections of
// that size, the one with the smallest subset number (row k is bit k). When
// no selection smaller than all the rows is a cover, every row is selected.
// Charts of up to 30 rows are always searched to the end; a larger chart
// whose search needs more than workBudget steps gets the best cover found by
// then (never worse than a greedy cover) and chart.truncated = 1.
// Returns 1, or 0 when the working storage could not be allocated; the
// selection is then left as it was.
int SelectMinimumCover(PrimeChart& chart, int64_t workBudget = kCoverWorkBudget);

#endif
