#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_JOINT_MINIMISATION_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_JOINT_MINIMISATION_H

#include <cstdint>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// Minimises outputCount functions (at least one) of at most
// OutputSets::kMaxInputs inputs together by their multi-output primes, as
// MinimiseOutputs promises; each product serves the outputs of its set for
// which it covers a cared ON state, and a cover of several outputs tells a
// shortage that made a step take its plainer way (WeakenedBy Short).
// Returns Done with *cover filled, or the outcome of the step that failed,
// with *cover in no defined state: Short when storage is short, or the
// limit passed: PastLimit(kInputs, OutputSets::kMaxInputs) for a wider
// function, PastLimit(kChainTerms, kMaxChainTerms) for a chain of more
// terms, PastLimit(kCoverEntries, PairCoverProblem::kMaxEntries) for a
// covering problem of more entries (or the prime list's own limit).
tarvolin::Outcome MinimiseJointly(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                                  MultiOutputCover* cover);

#endif
