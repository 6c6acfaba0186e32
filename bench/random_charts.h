#ifndef TARVOLIN_BENCH_RANDOM_CHARTS_H
#define TARVOLIN_BENCH_RANDOM_CHARTS_H

#include <cstdint>
#include <string>

// The dense random functions the cover search is measured on: every state
// ON with probability 1/2 and no don't-cares, one character per state
// ('0' or '1', state 0 first), from a generator of the given seed. The same
// seed gives the same function on every machine (the generator's bits are
// used directly, not through a distribution).
std::string RandomChartOutputs(int32_t vars, uint32_t seed);

#endif
