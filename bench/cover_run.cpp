// The cover search on the shared benchmark functions, read at run time from
// ../shared/bench beside the source tree (or the directory given): for each
// function the rows of its prime chart, the size of the cover chosen, the
// lower bound proven, whether the size is proven smallest, and the time of
// the cover search alone (best of the runs given, default 1).
//
//   tarvolin_cover_run [BENCH-DIRECTORY] [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_search.h"
#include "engine/terms/generation_chain.h"
#include "engine/chart/prime_chart.h"
#include "pla/pla_file.h"

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench";
    int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    struct Function { const char* file; int output; } functions[] = {
        {"pla/9sym.pla", 0},           {"pla/ex1010.pla", 0},         {"random/rand10.s12.dc0.pla", 0},
        {"random/rand11.s21.dc0.pla", 0}, {"random/rand12.s13.dc0.pla", 0}, {"random/rand13.s23.dc0.pla", 0},
        {"random/rand14.s24.dc0.pla", 0},
    };
    std::printf("%-28s %7s %7s %7s %7s %9s\n", "function", "rows", "chosen", "bound", "proven", "search s");
    for (const auto& fn : functions) {
        std::string path = dir + "/" + fn.file;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        PlaFile pla;
        PlaError error = ReadPla(path, text.str(), &pla);
        BoolFunction f;
        if (error.empty()) error = ExpandOutput(path, pla, fn.output, false, &f);
        if (!error.empty()) {
            std::printf("%-28s %s\n", fn.file, error.c_str());
            continue;
        }
        ImplicantList list;
        BuildGenerationZero(list, f);
        ReduceChain(list);
        PrimeChart chart;
        CollectPrimes(chart, list, f);
        double best = 1e300;
        for (int run = 0; run < runs; ++run) {
            double start = Now();
            SelectCover(chart, kCoverWorkBudget);
            double seconds = Now() - start;
            if (seconds < best) best = seconds;
        }
        int32_t chosen = 0;
        for (int32_t k = 0; k < chart.selection.bitCount; ++k) chosen += chart.selection.Get(k);
        int32_t bound = chart.truncated ? chart.lowerBound : chosen;
        std::printf("%-28s %7d %7d %7d %7s %9.3f\n", fn.file, chart.count, chosen, bound,
                    chart.truncated ? "no" : "yes", best);
        std::fflush(stdout);
        ReleaseChain(list);
        ReleaseFunction(&f);
    }
    return 0;
}
