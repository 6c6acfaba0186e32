#ifndef TARVOLIN_ENGINE_LISTING_CHART_LISTING_H
#define TARVOLIN_ENGINE_LISTING_CHART_LISTING_H

#include <cstdio>

#include "engine/chart/prime_chart.h"
#include "engine/listing/text_writer.h"

// Writes the chart block: the block separator, one row per prime ("[", a 1
// for every state it covers and a 0 for every other, state 0 first, "] - ",
// its covered-states text), the block separator, then the pattern sum and
// the letter sum of the selected rows, a warning line when the search was
// cut short before the size was proven, and a last one when the result is
// incomplete. The chart's terms must still exist.
void PrintChart(const PrimeChart& chart, TextWriter& out);
void PrintChart(const PrimeChart& chart, FILE* out);

#endif
