#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_SINGLE_OUTPUT_UNION_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_SINGLE_OUTPUT_UNION_H

#include <cstdint>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// The plain way to a valid cover of several outputs: each output minimised
// alone, with an equal share of workBudget, and the covers joined, a
// product chosen for several outputs counted once. An output is minimised
// as MinimiseJointly does with one output, which gives the program's cover
// of it (the same primes in the same order, the same search), or, where
// that fails (too wide, past a limit, or short of storage), by the
// program's own generation chain and chart, of at most
// kMaxProgramChainTerms terms. The lower bound is the largest
// single-output minimum (or that output's proven bound when its search was
// cut short): no cover of all outputs is smaller than the cover of one.
// Returns Done with *cover filled, or, with *cover empty, the outcome of
// the program's way for the first output that neither way could minimise
// (Short, or PastLimit(kChainTerms, kMaxProgramChainTerms)), or Short when
// storage for the union ran short.
tarvolin::Outcome JoinSingleOutputCovers(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                                         MultiOutputCover* cover);

#endif
