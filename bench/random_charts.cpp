/*
 * Makes 2^vars characters, each from the top bit of one generator draw.
 */
#include "bench/random_charts.h"

#include <random>

std::string RandomChartOutputs(int32_t vars, uint32_t seed) {
    std::mt19937 bits(seed);
    std::string outputs(static_cast<size_t>(1) << vars, '0');
    for (char& c : outputs) c = (bits() >> 31) != 0 ? '1' : '0';
    return outputs;
}
