/*
 * Builds the lists of functions the benchmarks run on, each flattened to a string with one output
 * character per state. Two lists are generated from fixed seeds and counts, so a name stands for
 * the same function from run to run. The third is read from PLA files: each file is parsed, one
 * output is expanded, and the result is flattened before its storage is released. All three fill
 * their records through MakeWorkload, and a proved optimum is added to the record afterwards.
 */
#include "bench/workloads.h"

#include <fstream>
#include <sstream>

#include "bench/random_charts.h"

#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "tests/support/test_functions.h"

namespace {

// The optimum is not a parameter: it keeps its default of -1 until a caller that knows better sets
// it on the stored record.
Workload MakeWorkload(const std::string& name, int32_t vars, const std::string& outputs, unsigned uses,
                   bool searchToBudget = false) {
    Workload w;
    w.name = name;
    w.vars = vars;
    w.outputs = outputs;
    w.uses = uses;
    w.searchToBudget = searchToBudget;
    return w;
}

// The callers pass the variable count as the seed too, so each size has one fixed function.
// Changing either share changes the functions, and timings taken before and after no longer
// compare.
std::string RandomHalf(uint32_t seed, int32_t vars) { return SeededRandomOutputs(seed, vars, 0.5, 0.1); }

// The outputs of f, one character per state.
std::string OutputsOf(const BoolFunction& f) {
    std::string outputs(static_cast<size_t>(f.stateCount), '0');
    // The care mask is tested first, so a don't-care gives 'x' whatever its value bit holds: care
    // 1, 0, 1 with values 1, 0, 0 gives "1x0".
    for (int32_t s = 0; s < f.stateCount; ++s)
        outputs[s] = f.careMask.Get(s) == 0 ? 'x' : f.values.Get(s) == 1 ? '1' : '0';
    return outputs;
}

}  // namespace

std::vector<Workload> GeneratedWorkloads() {
    std::vector<Workload> w;
    // The functions of 14 and 16 variables go without this set: a chart row takes one byte per
    // state, 65536 of them at 16 variables, and the plain chain is marked only where it finishes
    // in reasonable time.
    const unsigned kChainsAndChart = kUseChain | kUsePlainChain | kUseChartListing;
    w.push_back(MakeWorkload("random8", 8, RandomHalf(8, 8), kUseCover));
    w.push_back(MakeWorkload("random10", 10, RandomHalf(10, 10), kChainsAndChart | kUseListing | kUseCover));
    w.push_back(MakeWorkload("random12", 12, RandomHalf(12, 12), kChainsAndChart | kUseListing | kUseCover, true));
    w.push_back(MakeWorkload("random14", 14, RandomHalf(14, 14), kUseChain | kUseListing));
    w.push_back(MakeWorkload("random16", 16, RandomHalf(16, 16), kUseChain | kUseListing));
    w.push_back(MakeWorkload("sym9_3to6", 9, CountRangeOutputs(9, 3, 6), kChainsAndChart | kUseListing));
    for (int bit = 0; bit < 3; ++bit)
        w.push_back(MakeWorkload("count7_bit" + std::to_string(bit), 7, CountBitOutputs(7, bit),
                                 kUseChain | kUsePlainChain | kUseCover));
    // Eight inputs hold 0 to 8 ones, and 8 is 1000 in binary, so a fourth bit is needed where
    // seven inputs manage with three. Bit 3 is 1 only in the state with all inputs set.
    for (int bit = 0; bit < 4; ++bit)
        w.push_back(MakeWorkload("count8_bit" + std::to_string(bit), 8, CountBitOutputs(8, bit),
                                 kUseChain | kUsePlainChain | kUseCover));
    // Small charts: the 6-variable functions of these seeds have charts of
    // 28 and 31 rows, either side of the largest that is always searched to
    // the end, and of 18 to 20 rows, which the exhaustive search takes in a
    // tenth of a second to a second.
    auto small = [](uint32_t seed) { return SeededRandomOutputs(1000 + seed, 6, 0.45, 0.1); };
    // The name carries the short seed while the generator gets 1000 more: random6_seed3 is made
    // from seed 1003. Both charts have more than 20 rows, so they stay out of the exhaustive
    // search.
    for (uint32_t seed : {3u, 11u}) w.push_back(MakeWorkload("random6_seed" + std::to_string(seed), 6, small(seed), kUseCover));
    for (uint32_t seed : {29u, 2u, 22u})
        w.push_back(MakeWorkload("random6_seed" + std::to_string(seed), 6, small(seed), kUseCover | kUseExhaustive));
    return w;
}

std::vector<Workload> DenseRandomWorkloads() {
    // The fewest rows by seed (seed 1 first), as CBC proved them: of 10
    // variables in well under a second, of 11 in 0.2 to 5 seconds; of 12 and
    // 13 it proved none within an hour.
    struct Table {
        int32_t vars;
        // The length of this list also decides how many seeds are run, so a chart without a proved
        // optimum still needs its -1 entry.
        std::vector<int32_t> optimum;  // -1: not known
    } tables[] = {
        {10, {158, 157, 157}},
        {11, {297, 298, 290, 296, 292, 296, 303, 284, 291, 297}},
        {12, {-1, -1, -1, -1, -1}},
        {13, {-1, -1, -1}},
    };
    std::vector<Workload> w;
    for (const Table& t : tables) {
        for (size_t k = 0; k < t.optimum.size(); ++k) {
            // Entry k belongs to seed k + 1: for 11 variables k = 2 gives dense11_s3 with optimum
            // 290. Reordering the values would pair them with the wrong charts.
            uint32_t seed = static_cast<uint32_t>(k + 1);
            std::string name = "dense" + std::to_string(t.vars) + "_s" + std::to_string(seed);
            w.push_back(MakeWorkload(name, t.vars, RandomChartOutputs(t.vars, seed), kUseDenseCover, t.vars >= 11));
            w.back().optimum = t.optimum[k];
        }
    }
    return w;
}

std::vector<Workload> SharedWorkloads(const std::string& dir, std::vector<std::string>* problems) {
    struct Shared {
        const char* name;
        const char* file;
        int32_t output;
        bool searchToBudget;
    } shared[] = {
        {"9sym", "pla/9sym.pla", 0, false},
        {"ex1010_out0", "pla/ex1010.pla", 0, false},
        {"rand10_s12", "random/rand10.s12.dc0.pla", 0, false},
        {"rand11_s21", "random/rand11.s21.dc0.pla", 0, true},
        {"rand12_s13", "random/rand12.s13.dc0.pla", 0, true},
        {"rand13_s23", "random/rand13.s23.dc0.pla", 0, true},
        {"rand14_s24", "random/rand14.s24.dc0.pla", 0, true},
    };
    std::vector<Workload> w;
    for (const Shared& s : shared) {
        std::string path = dir + "/" + s.file;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        PlaFile pla;
        // An empty string means success from here on. Copying through rdbuf leaves the state of
        // the stream itself alone, so this tests whether the file opened; an empty file goes on to
        // ReadPla as empty text.
        PlaError error = in ? ReadPla(path, text.str(), &pla) : path + ": cannot be read";
        BoolFunction f;
        if (error.empty()) error = ExpandOutput(path, pla, s.output, false, &f);
        if (!error.empty()) {
            problems->push_back(error);
            continue;
        }
        w.push_back(MakeWorkload(s.name, f.varCount, OutputsOf(f), kUseCover, s.searchToBudget));
        // The workload holds its own string by now, so nothing in it depends on the function's
        // storage.
        ReleaseFunction(&f);
    }
    return w;
}
