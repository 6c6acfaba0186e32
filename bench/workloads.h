#ifndef TARVOLIN_BENCH_WORKLOADS_H
#define TARVOLIN_BENCH_WORKLOADS_H

#include <cstdint>
#include <string>
#include <vector>

// The functions the benchmarks measure on, as their outputs, and which
// benchmarks each one takes part in.

// The benchmarks a workload takes part in (bits of Workload::uses).
enum WorkloadUse : unsigned {
    kUseChain = 1u << 0,         // the chain made the indexed way
    kUsePlainChain = 1u << 1,    // the chain made the plain way (finishes in reasonable time)
    kUseListing = 1u << 2,       // the generation listing and the floor of writing its bytes
    kUseChartListing = 1u << 3,  // the chart block (its text is rows times states bytes)
    kUseCover = 1u << 4,         // the cover search on the collected chart
    kUseExhaustive = 1u << 5,    // the exhaustive search too (a chart of 20 rows or fewer)
    kUseDenseCover = 1u << 6,    // the cover search on a dense random chart, with its work
};

struct Workload {
    std::string name;         // the last part of a benchmark's name: letters, digits, '_'
    int32_t vars = 0;
    std::string outputs;      // one of '0', '1', 'x' per state, state 0 first
    unsigned uses = 0;        // WorkloadUse bits
    bool searchToBudget = false;  // the cover search runs until its work budget (seconds)
    int32_t optimum = -1;         // the fewest rows of its chart, where a solver proved it; else -1
};

// Functions generated in code from fixed seeds: random ones (half
// 1-states, a tenth don't-cares) of 8 to 16 variables, the symmetric 3 to 6
// of 9 inputs, each bit of the count of ones among 7 and among 8 inputs,
// and small random functions whose charts suit the exhaustive search.
std::vector<Workload> GeneratedWorkloads();

// The dense random charts of the cover search (bench/random_charts.h):
// 10 to 13 variables, each state ON with probability 1/2 and no
// don't-cares, from seeds 1 up (three of 10 variables, ten of 11, five of 12,
// three of 13), named denseV_sS, with the fewest rows of each where an
// independent mixed-integer solver proved it (CBC 2.10, on the chart's
// covering problem as bench/cover_lab.cpp writes it).
std::vector<Workload> DenseRandomWorkloads();

// The cover search's functions from the shared benchmark PLA files under
// dir: 9sym, ex1010 output 0 and the random functions of 10 to 14 inputs
// (output 0 each). A file that cannot be read or expanded is left out, and
// its one-line message ("FILE:LINE: ...") appended to *problems.
std::vector<Workload> SharedWorkloads(const std::string& dir, std::vector<std::string>* problems);

#endif
