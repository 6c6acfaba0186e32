#ifndef TARVOLIN_BENCH_WORKLOADS_H
#define TARVOLIN_BENCH_WORKLOADS_H

#include <cstdint>
#include <string>
#include <vector>

// Functions to measure, generated in code from fixed seeds.
struct Workload {
    std::string name;
    int32_t vars;
    std::string outputs;  // one of '0', '1', 'x' per state
    bool plainChain;      // the plain chain finishes in reasonable time
};

// Random functions (half 1-states, a tenth don't-cares) and the classic
// symmetric ones: 3 to 6 of 9 inputs, and each bit of the count of ones
// among 7 and among 8 inputs.
std::vector<Workload> ChainWorkloads();
// Functions for the cover search: the symmetric ones, random functions of 8,
// 10 and 12 variables, and small random functions with charts of 20 to 30
// rows for the exhaustive search.
std::vector<Workload> CoverWorkloads();

#endif
