#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_PRIME_BLOCKS_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_PRIME_BLOCKS_H

#include <cstdint>

#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/prime_list.h"
#include "tarvolin/outcome.h"

// The widest function whose primes are found by blocks: each input
// triples the cubes (3^16 = 43 million, 3^18 = 387 million) and the work,
// whatever the function. 16 inputs take 0.3 to 0.5 seconds on the shared
// files; 18 inputs 1.4 seconds on a random function and 6 seconds on one
// that is mostly don't-cares, with 7 million primes.
constexpr int32_t kMaxBlockInputs = 18;

// Fills *primes (emptied first) with the multi-output primes of the
// function, in row order (PrimeList::SortIntoRowOrder): every cube that is
// an implicant of some output, with the set of outputs it is an implicant
// of, such that no cube one input larger is an implicant of all of them.
// These are the terms of the tabular method (merging adjacent terms whose
// sets meet, the merged term carrying the meet) that no merge of theirs
// carries with their whole set. Primes that meet no cared ON state are
// listed too; a record that holds no function has none. Returns Done, or
// PastLimit(kInputs, kMaxBlockInputs) for a wider function, or the list's
// outcome when it cannot take the primes (Short, or its limit); *primes is
// then empty.
tarvolin::Outcome MakePrimesByBlocks(const OutputSets& sets, PrimeList* primes);

#endif
