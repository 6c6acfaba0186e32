#ifndef TARVOLIN_PLA_SINGLE_OUTPUT_MINIMUM_H
#define TARVOLIN_PLA_SINGLE_OUTPUT_MINIMUM_H

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"

// Minimises f alone exactly as the program does (its chain, its prime
// chart, its cover search with the program's work budget and tie rule),
// without any listing, and puts the cover it chooses into *cover as a
// one-output cover: the chart's selected rows in row order, each serving
// output 0, with the lower bound the search proved. Returns 1, or 0 when
// storage ran short before the program's cover was known (*cover is then
// empty or partial and must not be written). Allocates only with nothrow
// new (see NullOnShortage).
int MinimiseOneOutput(BoolFunction& f, MultiOutputCover* cover);

#endif
