// The cover search's laboratory, a tool of the benchmarks (not part of the
// program): it makes the prime chart of one output of a PLA file, or of
// every output, or of a seeded random function, states it as the program's
// covering problem, and runs the exact search on it with the program's
// tuning (or the whole file's), printing one line per chart: its rows and
// columns, the cover's size, the bound proven, whether the search was cut
// short, its work and its time. It can also write the covering problem as
// an LP file in CPLEX's format (minimise the rows taken, each column covered
// at least once, every row binary) for an independent solver, such as
// `cbc FILE.lp solve` or `glpsol --lp FILE.lp`, to know the optimum and the
// linear-programming bound.
//
//   tarvolin_cover_lab [--whole-file] [--budget=STEPS] [--lp=PATH] SOURCE
//
// SOURCE is one of
//   --pla=FILE --output=K      output K of a PLA file
//   --pla=FILE --all           every output of it in turn
//   --random=VARS --seed=S     a random function of VARS variables, each
//                              state ON with probability 1/2 and no
//                              don't-cares, from generator seed S (the
//                              benchmark's "randomV_sS" charts)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/engine_steps.h"
#include "bench/random_charts.h"
#include "containers/new_array.h"
#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_search.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "tests/support/test_functions.h"

namespace {

struct LabOptions {
    bool wholeFile = false;
    // Each tuning field set on the command line, or -1.
    int64_t floorSteps = -1, stall = -1, shallowSteps = -1, shallowDepth = -1, deepSteps = -1;
    int64_t reducedCost = -1, probeShare = -1, tieRule = -1, floorShare = -1;
    int64_t floorStall = -1, deflectionThousandths = -1, localShare = -1, wideGap = -1, lastProbe = -1;
    int64_t budget = kCoverWorkBudget;
    std::string lpPath;
};

// The value of "--name=VALUE" in arg, or empty with *has false.
bool TakeValue(const std::string& arg, const std::string& name, std::string* value) {
    std::string prefix = name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0) return false;
    *value = arg.substr(prefix.size());
    return true;
}

// The number of "--name=N" in arg into *number.
bool TakeNumber(const std::string& arg, const std::string& name, int64_t* number) {
    std::string value;
    if (!TakeValue(arg, name, &value)) return false;
    *number = std::strtoll(value.c_str(), nullptr, 10);
    return true;
}

bool WriteLp(const CoverProblem& p, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::unique_ptr<int32_t[]> start = NewArray<int32_t>(p.columnCount + 1);
    std::unique_ptr<int32_t[]> rows = NewArray<int32_t>(p.rowStart[p.rowCount]);
    std::unique_ptr<int32_t[]> fill = NewArray<int32_t>(p.columnCount);
    if (!start || !rows || !fill) {
        std::fclose(out);
        return false;
    }
    for (int32_t e = 0; e < p.rowStart[p.rowCount]; ++e) ++start[p.rowColumns[e] + 1];
    for (int32_t c = 0; c < p.columnCount; ++c) start[c + 1] += start[c];
    for (int32_t c = 0; c < p.columnCount; ++c) fill[c] = start[c];
    for (int32_t r = 0; r < p.rowCount; ++r)
        for (int32_t e = p.rowStart[r]; e < p.rowStart[r + 1]; ++e) rows[fill[p.rowColumns[e]]++] = r;
    std::fprintf(out, "Minimize\n obj:");
    for (int32_t r = 0; r < p.rowCount; ++r) std::fprintf(out, "%s x%d%s", r ? " +" : "", r, r % 16 == 15 ? "\n" : "");
    std::fprintf(out, "\nSubject To\n");
    for (int32_t c = 0; c < p.columnCount; ++c) {
        std::fprintf(out, " c%d:", c);
        for (int32_t k = start[c]; k < start[c + 1]; ++k) std::fprintf(out, "%s x%d", k > start[c] ? " +" : "", rows[k]);
        std::fprintf(out, " >= 1\n");
    }
    std::fprintf(out, "Binary\n");
    for (int32_t r = 0; r < p.rowCount; ++r) std::fprintf(out, " x%d\n", r);
    std::fprintf(out, "End\n");
    return std::fclose(out) == 0;
}

// Minimises f's chart and prints its line; false when storage ran short.
bool RunChart(const std::string& name, BoolFunction& f, const LabOptions& options) {
    TermArena arena;
    ImplicantList list(arena);
    PrimeChart chart;
    CoverProblem problem;
    if (!BuildChain(list, f, false) || !CollectChart(chart, list, f) || !MakeCoverProblem(chart, &problem)) {
        std::printf("%s: storage ran short\n", name.c_str());
        return false;
    }
    if (!options.lpPath.empty() && !WriteLp(problem, options.lpPath)) {
        std::printf("%s: %s cannot be written\n", name.c_str(), options.lpPath.c_str());
        return false;
    }
    CoverAnswer answer;
    CoverSearchOptions search = options.wholeFile ? WholeFileSearchOptions(2) : CoverSearchOptions();
    if (options.floorSteps >= 0) search.floorLagrangianSteps = static_cast<int>(options.floorSteps);
    if (options.floorShare >= 0) search.floorShareDivisor = options.floorShare;
    if (options.stall >= 0) search.ascentStallSteps = static_cast<int>(options.stall);
    if (options.shallowSteps >= 0) search.shallowLagrangianSteps = static_cast<int>(options.shallowSteps);
    if (options.shallowDepth >= 0) search.shallowDepth = static_cast<int32_t>(options.shallowDepth);
    if (options.deepSteps >= 0) search.deepLagrangianSteps = static_cast<int>(options.deepSteps);
    if (options.reducedCost >= 0) search.branchOnReducedCost = options.reducedCost != 0;
    if (options.probeShare >= 0) search.probeSliceShare = options.probeShare;
    if (options.tieRule >= 0) search.applyTieRule = options.tieRule != 0;
    if (options.floorStall >= 0) search.floorStallSteps = static_cast<int>(options.floorStall);
    if (options.deflectionThousandths >= 0) search.ascentDeflection = options.deflectionThousandths / 1000.0;
    if (options.localShare >= 0) search.localSearchShareDivisor = options.localShare;
    if (options.wideGap >= 0) search.wideGap = static_cast<int32_t>(options.wideGap);
    if (options.lastProbe >= 0) search.lastProbeByImproving = options.lastProbe != 0;
    auto begin = std::chrono::steady_clock::now();
    if (!SelectMinimumCover(problem, options.budget, search, &answer)) {
        std::printf("%s: storage ran short in the search\n", name.c_str());
        return false;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // A hash of the cover's rows, to see at a glance whether two builds
    // chose the same one.
    uint64_t hash = 1469598103934665603ull;
    for (int32_t r = 0; r < problem.rowCount; ++r)
        if (answer.chosen[r]) hash = (hash ^ static_cast<uint64_t>(r)) * 1099511628211ull;
    std::printf("%s rows %d columns %d size %d bound %d proven %d cut %d work %lld seconds %.3f cover %016llx\n",
                name.c_str(), problem.rowCount, problem.columnCount, answer.size, answer.lowerBound,
                answer.lowerBound >= answer.size ? 1 : 0, answer.cutShort ? 1 : 0,
                static_cast<long long>(answer.work), seconds, static_cast<unsigned long long>(hash));
    std::fflush(stdout);
    return true;
}

int RunPla(const std::string& path, int32_t only, const LabOptions& options) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PlaFile pla;
    PlaError error = in ? ReadPla(path, text.str(), &pla) : path + ": cannot be read";
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string base = path.substr(path.find_last_of('/') + 1);
    for (int32_t k = only < 0 ? 0 : only; k < (only < 0 ? pla.outputs : only + 1); ++k) {
        BoolFunction f;
        error = ExpandOutput(path, pla, k, false, &f);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        bool ran = RunChart(base + ":" + std::to_string(k), f, options);
        ReleaseFunction(&f);
        if (!ran) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    LabOptions options;
    std::string pla, output, random, seed, value;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--whole-file") {
            options.wholeFile = true;
        } else if (arg == "--all") {
            all = true;
        } else if (TakeValue(arg, "--budget", &value)) {
            options.budget = std::strtoll(value.c_str(), nullptr, 10);
        } else if (TakeNumber(arg, "--floor-steps", &options.floorSteps) ||
                   TakeNumber(arg, "--floor-share", &options.floorShare) || TakeNumber(arg, "--stall", &options.stall) ||
                   TakeNumber(arg, "--shallow-steps", &options.shallowSteps) ||
                   TakeNumber(arg, "--shallow-depth", &options.shallowDepth) ||
                   TakeNumber(arg, "--deep-steps", &options.deepSteps) ||
                   TakeNumber(arg, "--reduced-cost", &options.reducedCost) ||
                   TakeNumber(arg, "--probe-share", &options.probeShare) ||
                   TakeNumber(arg, "--tie-rule", &options.tieRule) ||
                   TakeNumber(arg, "--floor-stall", &options.floorStall) ||
                   TakeNumber(arg, "--deflection-thousandths", &options.deflectionThousandths) ||
                   TakeNumber(arg, "--local-share", &options.localShare) ||
                   TakeNumber(arg, "--wide-gap", &options.wideGap) ||
                   TakeNumber(arg, "--last-probe-by-improving", &options.lastProbe)) {
        } else if (TakeValue(arg, "--lp", &value)) {
            options.lpPath = value;
        } else if (!TakeValue(arg, "--pla", &pla) && !TakeValue(arg, "--output", &output) &&
                   !TakeValue(arg, "--random", &random) && !TakeValue(arg, "--seed", &seed)) {
            std::fprintf(stderr, "tarvolin_cover_lab: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!pla.empty()) return RunPla(pla, all ? -1 : std::atoi(output.c_str()), options);
    if (random.empty()) {
        std::fprintf(stderr, "tarvolin_cover_lab: give --pla=FILE (--output=K or --all) or --random=VARS --seed=S\n");
        return 2;
    }
    int32_t vars = std::atoi(random.c_str());
    uint32_t s = static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    BoolFunction f;
    MakeFunction(f, vars, RandomChartOutputs(vars, s));
    bool ran = RunChart("random" + std::to_string(vars) + "_s" + std::to_string(s), f, options);
    ReleaseFunction(&f);
    return ran ? 0 : 1;
}
