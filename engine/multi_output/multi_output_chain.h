#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_MULTI_OUTPUT_CHAIN_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_MULTI_OUTPUT_CHAIN_H

#include <cstdint>

#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/prime_list.h"
#include "tarvolin/outcome.h"

// The most terms the chain holds in two generations at once, by default:
// a term takes about 26 bytes (its cube, its place in the index, its set
// and flag, and room to grow), so about 420 MB at worst; pdc's chain (16
// inputs, 40 outputs, 31 million terms in all) stays just within it and
// peaks at 415 MB.
constexpr int64_t kMaxChainTerms = INT64_C(16) << 20;

// The same primes as MakePrimesByBlocks, in the same order, by the tabular
// method itself: generation 0 is every state with a non-empty allowed set,
// and each generation holds the distinct merges of the adjacent pairs of
// the one before whose sets meet, each with the meet, found through the
// cube index. A term is a prime when no merge of it carries its whole set.
// It works for every function OutputSets holds (a record that holds none
// has no primes); its work grows with the number of implicants rather than
// with 3^n. Returns Done, or PastLimit(kChainTerms, termLimit) when two
// generations together would hold more than termLimit terms, or Short when
// storage is short, or the list's outcome when it cannot take the primes;
// *primes is then empty.
tarvolin::Outcome MakePrimesByChain(const OutputSets& sets, int64_t termLimit, PrimeList* primes);

#endif
