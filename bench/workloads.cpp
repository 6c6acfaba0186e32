#include "bench/workloads.h"

#include <random>

namespace {

std::string Random(uint32_t seed, int32_t vars, double ones, double dontCares) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::string outputs;
    for (int64_t s = 0; s < (int64_t(1) << vars); ++s) {
        double r = u(rng);
        outputs += r < ones ? '1' : r < ones + dontCares ? 'x' : '0';
    }
    return outputs;
}

std::string CountBit(int32_t vars, int bit) {
    std::string outputs;
    for (int s = 0; s < (1 << vars); ++s) outputs += ((__builtin_popcount(s) >> bit) & 1) ? '1' : '0';
    return outputs;
}

std::string ThreeToSixOfNine() {
    std::string outputs;
    for (int s = 0; s < 512; ++s) outputs += __builtin_popcount(s) >= 3 && __builtin_popcount(s) <= 6 ? '1' : '0';
    return outputs;
}

void AddSymmetric(std::vector<Workload>& w) {
    w.push_back({"sym9 (3-6 of 9)", 9, ThreeToSixOfNine(), true});
    for (int bit = 0; bit < 3; ++bit) w.push_back({"count7 bit " + std::to_string(bit), 7, CountBit(7, bit), true});
    for (int bit = 0; bit < 4; ++bit) w.push_back({"count8 bit " + std::to_string(bit), 8, CountBit(8, bit), true});
}

}  // namespace

std::vector<Workload> ChainWorkloads() {
    std::vector<Workload> w;
    w.push_back({"random 10", 10, Random(10, 10, 0.5, 0.1), true});
    w.push_back({"random 12", 12, Random(12, 12, 0.5, 0.1), true});
    w.push_back({"random 14", 14, Random(14, 14, 0.5, 0.1), false});
    w.push_back({"random 16", 16, Random(16, 16, 0.5, 0.1), false});
    AddSymmetric(w);
    return w;
}

std::vector<Workload> CoverWorkloads() {
    std::vector<Workload> w;
    AddSymmetric(w);
    w.push_back({"random 8", 8, Random(8, 8, 0.5, 0.1), true});
    w.push_back({"random 10", 10, Random(10, 10, 0.5, 0.1), true});
    w.push_back({"random 12", 12, Random(12, 12, 0.5, 0.1), true});
    // Small charts for the exhaustive search: the random 5- and 6-variable
    // functions of these seeds give charts of 20 to 30 rows.
    for (uint32_t seed : {3u, 11u, 29u})
        w.push_back({"random 6 seed " + std::to_string(seed), 6, Random(1000 + seed, 6, 0.45, 0.1), true});
    return w;
}
