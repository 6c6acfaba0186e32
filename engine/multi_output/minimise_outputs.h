#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_MINIMISE_OUTPUTS_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_MINIMISE_OUTPUTS_H

// engine/multi_output/: functions of several outputs over the same inputs
// minimised together, so that a product serving several outputs counts
// once. It may include containers/, platform/, engine/terms/, engine/cover/
// and engine/chart/; nothing of the listing, the console or the PLA files.

#include <cstdint>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// The work budget of one whole file's search, in steps of the cover search
// (see engine/cover/work_meter.h): a file's minimisation is meant to end
// within 8 seconds. A step's time grows with the problem: the longest of the
// shared files, test2 (81,007 rows left after the reductions, never proven),
// takes about 2.2 ns a step and ends in 5.5 to 6 seconds with this budget; the
// smaller hard ones take about 1 ns a step. The proofs that need a long
// search hold from well below it: ex5's at every budget from 1.6 to 4
// billion steps, misex3's from 2 to 4 billion.
constexpr int64_t kMultiOutputWorkBudget = INT64_C(2600000000);

// Minimises outputCount functions of the same inputs together: the fewest
// products, each an implicant of every output it serves, whose sums give
// every cared ON state of each output and no cared OFF state. Among covers
// of the fewest products it is, for several outputs, the first that the
// exact search tuned for proofs finds (WholeFileSearchOptions, the same on
// every machine); for a single output, the one the program's search and
// tie rule pick with the primes in row order (see PrimeList), which is the
// program's own cover whenever neither search is cut short. A product
// serves the outputs it is an implicant of for which it covers a cared ON
// state (not those where it would cover don't-cares only). A search cut
// short by workBudget (steps of the cover search) keeps the best cover
// found with the bound proven by then. Up to OutputSets::kMaxInputs inputs (20) the products are chosen
// among the multi-output primes; when those cannot be made (storage, or a
// limit: kMaxChainTerms, PairCoverProblem::kMaxEntries) and for wider
// functions, the cover is the union of the single-output covers, with the
// largest single-output minimum as its bound (JoinSingleOutputCovers); a
// cover of several outputs says what made it weaker (WeakenedBy).
// Returns Done with *cover filled (its earlier contents replaced), or, when
// not even the union could be made, its outcome (see
// JoinSingleOutputCovers: Short, or a chain past kMaxProgramChainTerms);
// *cover is then empty.
tarvolin::Outcome MinimiseOutputs(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                                  MultiOutputCover* cover);

#endif
