#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_PROGRAM_COVER_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_PROGRAM_COVER_H

#include <cstdint>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// The largest chain of terms built for one output here: some 2 GB (a chain
// takes about 125 bytes a term; t481's 7.1 million take 0.9 GB), so that
// no function of the companion can take the machine's memory.
constexpr int64_t kMaxProgramChainTerms = INT64_C(16) << 20;

// Minimises f alone exactly as the program does: its generation chain, its
// prime chart and its cover search with workBudget steps and the tie rule,
// without any listing. Puts the chart's selected rows, in row order, into
// *one as a cover of one output (each serving output 0), with the lower
// bound the search proved, and returns Done; or, with *one in no defined
// state, PastLimit(kChainTerms, termLimit) when the chain would pass
// termLimit terms, or Short when storage ran short, before the program's
// cover was known.
tarvolin::Outcome MinimiseAsTheProgram(const BoolFunction& f, int64_t workBudget, int64_t termLimit,
                                       MultiOutputCover* one);

#endif
