#ifndef TARVOLIN_PLA_SINGLE_OUTPUT_MINIMUM_H
#define TARVOLIN_PLA_SINGLE_OUTPUT_MINIMUM_H

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// Minimises f alone exactly as the program does (its chain, its prime
// chart, its cover search with the program's work budget and tie rule),
// without any listing, and puts the cover it chooses into *cover as a
// one-output cover: the chart's selected rows in row order, each serving
// output 0, with the lower bound the search proved. A function whose chain
// would pass kMaxProgramChainTerms terms, or whose chain storage cannot
// hold, is minimised by the whole-file engine instead (MinimiseOutputs of
// the one output: the same primes and the same search, on a problem with
// its equal columns merged, so the same cover wherever the search ends
// within its budget). Returns Done, or the whole-file engine's outcome when
// it failed too (*cover is then empty and must not be written). Allocates
// only with nothrow new.
tarvolin::Outcome MinimiseOneOutput(BoolFunction& f, MultiOutputCover* cover);

#endif
