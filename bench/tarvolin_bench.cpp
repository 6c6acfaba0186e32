// Measures the generation chain, the listings and the cover search side by
// side on the same workloads and prints ratios. Every time is the best of a
// few runs; only ratios taken within one run are meant to be compared.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/workloads.h"
#include "engine/cover/cover_search.h"
#include "engine/terms/generation_chain.h"
#include "engine/listing/generation_listing.h"
#include "engine/chart/prime_chart.h"
#include "engine/listing/chart_listing.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct ChainFacts {
    double seconds = 0;
    int64_t terms = 0;
    int32_t generations = 0;
    int64_t peakBytes = 0;
    int64_t peakWithChart = 0;  // the chain, its prime chart and the cover search
};

ChainFacts TimeChain(const BoolFunction& f, bool plain, int repeats) {
    ChainFacts facts;
    facts.seconds = 1e300;
    for (int i = 0; i < repeats; ++i) {
        int64_t before = test_alloc::LiveBytes();
        test_alloc::ResetPeak();
        double start = Now();
        ImplicantList list;
        BuildGenerationZero(list, f);
        if (plain)
            ReduceChainPlain(list);
        else
            ReduceChain(list);
        double elapsed = Now() - start;
        if (elapsed < facts.seconds) facts.seconds = elapsed;
        facts.peakBytes = test_alloc::PeakBytes() - before;
        if (!plain && i == 0) {
            PrimeChart chart;
            CollectPrimes(chart, list, const_cast<BoolFunction&>(f));
            SelectCover(chart, kCoverWorkBudget);
            facts.peakWithChart = test_alloc::PeakBytes() - before;
        }
        facts.terms = 0;
        facts.generations = 0;
        for (const ImplicantList* g = &list; g != nullptr; g = g->next) {
            facts.terms += g->count;
            ++facts.generations;
        }
    }
    return facts;
}

// The whole minimisation with both listings written to a file, against
// writing the same number of bytes to the same kind of file.
void TimeWholeRun(const BoolFunction& f, double* whole, double* floor, int64_t* bytes) {
    char path[] = "/tmp/tarvolin-bench-XXXXXX";
    int fd = mkstemp(path);
    FILE* out = fdopen(fd, "w");
    setvbuf(out, nullptr, _IOFBF, 1 << 20);
    double start = Now();
    {
        ImplicantList list;
        BuildGenerationZero(list, f);
        ReduceChain(list);
        PrimeChart chart;
        BoolFunction& mutableF = const_cast<BoolFunction&>(f);
        PrintGenerations(list, out);
        SolveCover(chart, list, mutableF);
        PrintChart(chart, out);
        fflush(out);
    }
    *whole = Now() - start;
    *bytes = ftell(out);
    fclose(out);

    std::vector<char> block(1 << 20, 'x');
    out = fopen(path, "w");
    setvbuf(out, nullptr, _IOFBF, 1 << 20);
    start = Now();
    for (int64_t left = *bytes; left > 0; left -= static_cast<int64_t>(block.size()))
        fwrite(block.data(), 1, left < static_cast<int64_t>(block.size()) ? left : block.size(), out);
    fflush(out);
    *floor = Now() - start;
    fclose(out);
    unlink(path);
}

void ChainSection(bool quick) {
    std::printf("Generation chain (best of 3; plain only where it finishes in reasonable time)\n");
    std::printf("%-18s %10s %5s %12s %12s %9s %10s %11s %10s %10s %7s\n", "function", "terms", "gens", "plain s",
                "fast s", "plain/fast", "bytes/term", "+chart b/t", "whole s", "floor s", "whole/floor");
    for (const Workload& w : ChainWorkloads()) {
        if (quick && w.vars > 12) continue;
        BoolFunction f;
        MakeFunction(f, w.vars, w.outputs);
        ChainFacts fast = TimeChain(f, false, w.vars >= 16 ? 1 : 3);
        ChainFacts plain;
        bool runPlain = w.plainChain;
        if (runPlain) plain = TimeChain(f, true, w.vars >= 12 ? 1 : 3);
        double whole = 0, floor = 0;
        int64_t bytes = 0;
        bool runWhole = w.vars < 16;  // the 16-variable chart block alone is several GB
        if (runWhole) TimeWholeRun(f, &whole, &floor, &bytes);
        char plainText[32] = "-", ratioText[32] = "-", wholeText[32] = "-", floorText[32] = "-", wfText[32] = "-";
        if (runPlain) {
            std::snprintf(plainText, sizeof plainText, "%.4f", plain.seconds);
            std::snprintf(ratioText, sizeof ratioText, "%.1f", plain.seconds / fast.seconds);
        }
        if (runWhole) {
            std::snprintf(wholeText, sizeof wholeText, "%.3f", whole);
            std::snprintf(floorText, sizeof floorText, "%.3f", floor);
            std::snprintf(wfText, sizeof wfText, "%.2f", whole / floor);
        }
        double terms = static_cast<double>(fast.terms ? fast.terms : 1);
        std::printf("%-18s %10lld %5d %12s %12.4f %9s %10.1f %11.1f %10s %10s %7s\n", w.name.c_str(),
                    static_cast<long long>(fast.terms), fast.generations, plainText, fast.seconds, ratioText,
                    static_cast<double>(fast.peakBytes) / terms, static_cast<double>(fast.peakWithChart) / terms,
                    wholeText, floorText, wfText);
        std::fflush(stdout);
    }
}

void CoverSection(bool quick) {
    std::printf("\nCover search alone (rows = primes; the exhaustive search only up to 30 rows)\n");
    std::printf("%-18s %7s %7s %10s %12s %12s %9s %5s\n", "function", "rows", "chosen", "ON states", "exhaust. s",
                "fast s", "ex./fast", "cut");
    for (const Workload& w : CoverWorkloads()) {
        if (quick && w.vars > 10) continue;
        BoolFunction f;
        MakeFunction(f, w.vars, w.outputs);
        ImplicantList list;
        BuildGenerationZero(list, f);
        ReduceChain(list);
        PrimeChart chart;
        CollectPrimes(chart, list, f);
        double start = Now();
        SelectCover(chart, kCoverWorkBudget);
        double fast = Now() - start;
        int32_t chosen = 0;
        for (int32_t k = 0; k < chart.selection.bitCount; ++k) chosen += chart.selection.Get(k);
        std::string fastSelection;
        for (int32_t k = 0; k < chart.selection.bitCount; ++k) fastSelection += char('0' + chart.selection.Get(k));
        int32_t on = 0;
        for (int32_t s = 0; s < f.stateCount; ++s) on += f.values.Get(s) == 1 && f.careMask.Get(s) == 1;
        char exText[32] = "-", ratioText[32] = "-";
        if (chart.count <= 30) {
            chart.selection.Fill(1);
            start = Now();
            SelectExhaustive(chart);
            double ex = Now() - start;
            std::string exSelection;
            for (int32_t k = 0; k < chart.selection.bitCount; ++k) exSelection += char('0' + chart.selection.Get(k));
            std::snprintf(exText, sizeof exText, "%.4f", ex);
            std::snprintf(ratioText, sizeof ratioText, "%.0f", ex / (fast > 1e-9 ? fast : 1e-9));
            if (exSelection != fastSelection) std::snprintf(ratioText, sizeof ratioText, "DIFFER");
        }
        std::printf("%-18s %7d %7d %10d %12s %12.4f %9s %5s\n", w.name.c_str(), chart.count, chosen, on, exText, fast,
                    ratioText, chart.truncated ? "yes" : "no");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    ChainSection(quick);
    CoverSection(quick);
    return 0;
}
