#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_JOINT_MINIMISATION_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_JOINT_MINIMISATION_H

#include <cstdint>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"

// Minimises outputCount functions (at least one) of at most
// OutputSets::kMaxInputs inputs together by their multi-output primes, as
// MinimiseOutputs promises; each product serves the outputs of its set for
// which it covers a cared ON state. Returns false, with *cover in no
// defined state, when storage is short or a limit is passed: the function
// is too wide, the chain holds more than kMaxChainTerms terms, or the
// covering problem has more than PairCoverProblem::kMaxEntries entries.
bool MinimiseJointly(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget, MultiOutputCover* cover);

#endif
