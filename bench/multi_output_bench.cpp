// Whole PLA files minimised with every output at once through the
// whole-file entry (MinimiseWholeFile, as `tarvolin-pla --minimise` does),
// on every shared file of ../shared/bench/pla and ../shared/bench/pla-large
// (beside the source tree, or the folder given): one benchmark per file,
// named FOLDER/FILE, run once, with the figures as counters, and a last
// benchmark per folder, FOLDER/totals, that sums the files of that folder
// run before it.
//
//   tarvolin_multi_output_bench [--benchmark_filter=REGEX] [--data_dir=DIR]
//                               [--ways=BITS]
//
// Each file is minimised twice in the same run, so that a noisy machine
// gives a fair comparison: by the ways the entry chooses (of the
// WholeFileWay bits --ways allows, all by default), and by the tabular
// ways alone as the entry chose them before the exact minimisation on
// cubes (the program's chain, the tabular engine, then the cube engine's
// heuristic loop: counters before_s, before_products, before_proven). The
// charts, CHARTS/FILE:K, are every output K of the files of pla/ of 14
// inputs minimised alone as the program does it (`--minimise FILE K`),
// both ways: same (1 when both give the same products in the same order
// and the same bound, as the companion writes them byte for byte), and
// CHARTS/totals.
//
// Counters of a file: inputs, outputs, products, proven (1 when no cover
// has fewer), bound (the proven lower bound), cube_engine (1 when the cube
// engine made the cover, 0 for the tabular engine), peer_exact (MULTI.tsv's
// exact figure, -1 where the peer's exact mode did not finish),
// peer_heuristic (-1 where it has none), at_most_peer (1 when products are
// at most peer_exact where there is one, else at most peer_heuristic),
// at_most_heuristic (1 when products are at most peer_heuristic, or where
// it has none), valid (1 when the cover is its source's function by the
// cube equivalence check) and peak_MB (the most heap the minimisation
// held, in MB of 10^6 bytes, from the counting allocator). The time is the
// minimisation's alone, the truth tables it makes included; reading the
// file and making its covers are not counted. The totals count the files,
// products, proven files, files by the cube engine, files at most the
// peer's figures and below its exact one, valid covers, the seconds in all
// and the slowest file's, the largest peak, and the seconds and products
// and proven files of the tabular ways alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "pla/cube_function.h"
#include "tests/support/cube_files.h"
#include "tests/support/shared_data.h"
#include "tests/support/test_allocator.h"

namespace {

struct Totals {
    int files = 0;
    int64_t products = 0;
    int proven = 0;
    int cubeEngine = 0;
    int atMostPeer = 0;
    int atMostHeuristic = 0;
    int fewerThanPeer = 0;
    int valid = 0;
    double seconds = 0;
    double slowestSeconds = 0;
    std::string slowestFile;
    double peakMegabytes = 0;
    double beforeSeconds = 0;
    int64_t beforeProducts = 0;
    int beforeProven = 0;
    int same = 0;
};
std::map<std::string, Totals> g_totals;  // by folder
uint8_t g_ways = kAllWays;               // --ways
// The ways as the entry chose them before the exact minimisation on cubes.
constexpr uint8_t kBeforeWays = kProgramsChainWay | kTabularWay | kCubesWay;

// The minimisation of f by the ways allowed, timed; its seconds.
double Timed(const CubeFunction& f, bool asTheProgram, uint8_t ways, WholeFileCover* cover, tarvolin::Outcome* outcome) {
    WholeFileOptions options;
    options.asTheProgram = asTheProgram;
    options.ways = ways;
    auto start = std::chrono::steady_clock::now();
    *outcome = MinimiseWholeFile(f, options, cover);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether two covers are written alike: the same products in the same
// order, the same bound.
bool Alike(const WholeFileCover& a, const WholeFileCover& b) {
    const CubeShape& s = a.products.Shape();
    if (a.products.Count() != b.products.Count() || a.lowerBound != b.lowerBound || a.Proven() != b.Proven())
        return false;
    for (int64_t p = 0; p < a.products.Count(); ++p)
        for (int32_t w = 0; w < s.words; ++w)
            if (a.products.Cube(p)[w] != b.products.Cube(p)[w]) return false;
    return true;
}

void MinimiseFile(benchmark::State& state, const std::string& folder, const std::string& path, const PeerLine& peer) {
    CubeFunction f;
    std::string error = ReadCubeFunction(path, &f);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    WholeFileCover cover;
    tarvolin::Outcome outcome = tarvolin::Outcome::Done();
    int64_t before = test_alloc::LiveBytes();
    test_alloc::ResetPeak();
    // The one run's time is the benchmark's time (manual time) and the
    // totals' share of it.
    double seconds = 0;
    for (auto _ : state) {
        seconds = Timed(f, false, g_ways, &cover, &outcome);
        state.SetIterationTime(seconds);
    }
    double peak = static_cast<double>(test_alloc::PeakBytes() - before) / 1e6;
    WholeFileCover tabular;
    tarvolin::Outcome tabularOutcome = tarvolin::Outcome::Done();
    double beforeSeconds = Timed(f, false, kBeforeWays, &tabular, &tabularOutcome);
    if (!outcome.IsDone()) {
        char cause[96];
        outcome.Describe(cause, sizeof cause);
        state.SkipWithError(cause);
        return;
    }
    CubeStack stack(f.Shape());
    CoverDifference difference;
    bool valid = CompareCovers(f.on, cover.products, f.dc, &stack, &difference).IsDone() && difference.same;
    int64_t products = cover.products.Count();
    int64_t peerBest = peer.exact >= 0 ? peer.exact : peer.heuristic;
    bool atMostPeer = peerBest < 0 || products <= peerBest;
    bool atMostHeuristic = peer.heuristic < 0 || products <= peer.heuristic;
    bool cubeEngine = cover.engine != WholeFileEngine::kTabular;
    state.counters["inputs"] = f.Shape().inputs;
    state.counters["outputs"] = f.Shape().outputs;
    state.counters["products"] = static_cast<double>(products);
    state.counters["proven"] = cover.Proven() ? 1 : 0;
    state.counters["bound"] = static_cast<double>(cover.lowerBound);
    state.counters["cube_engine"] = cubeEngine ? 1 : 0;
    state.counters["peer_exact"] = static_cast<double>(peer.exact);
    state.counters["peer_heuristic"] = static_cast<double>(peer.heuristic);
    state.counters["at_most_peer"] = atMostPeer ? 1 : 0;
    state.counters["at_most_heuristic"] = atMostHeuristic ? 1 : 0;
    state.counters["valid"] = valid ? 1 : 0;
    state.counters["peak_MB"] = peak;
    state.counters["before_s"] = beforeSeconds;
    state.counters["before_products"] = tabularOutcome.IsDone() ? static_cast<double>(tabular.products.Count()) : -1;
    state.counters["before_proven"] = tabularOutcome.IsDone() && tabular.Proven() ? 1 : 0;
    Totals& t = g_totals[folder];
    t.beforeSeconds += beforeSeconds;
    t.beforeProducts += tabularOutcome.IsDone() ? tabular.products.Count() : 0;
    t.beforeProven += tabularOutcome.IsDone() && tabular.Proven() ? 1 : 0;
    t.files += 1;
    t.products += products;
    t.proven += cover.Proven() ? 1 : 0;
    t.cubeEngine += cubeEngine ? 1 : 0;
    t.atMostPeer += atMostPeer ? 1 : 0;
    t.atMostHeuristic += atMostHeuristic ? 1 : 0;
    t.fewerThanPeer += peerBest >= 0 && products < peerBest ? 1 : 0;
    t.valid += valid ? 1 : 0;
    t.seconds += seconds;
    if (seconds > t.slowestSeconds) {
        t.slowestSeconds = seconds;
        t.slowestFile = path.substr(path.rfind('/') + 1);
    }
    t.peakMegabytes = std::max(t.peakMegabytes, peak);
}

void ReportTotals(benchmark::State& state, const std::string& folder) {
    for (auto _ : state) {
    }
    const Totals& t = g_totals[folder];
    state.counters["files"] = t.files;
    state.counters["products"] = static_cast<double>(t.products);
    state.counters["proven"] = t.proven;
    state.counters["cube_engine"] = t.cubeEngine;
    state.counters["at_most_peer"] = t.atMostPeer;
    state.counters["at_most_heuristic"] = t.atMostHeuristic;
    state.counters["fewer_than_peer"] = t.fewerThanPeer;
    state.counters["valid"] = t.valid;
    state.counters["seconds"] = t.seconds;
    state.counters["slowest_s"] = t.slowestSeconds;
    state.counters["peak_MB"] = t.peakMegabytes;
    state.counters["before_s"] = t.beforeSeconds;
    state.counters["before_products"] = static_cast<double>(t.beforeProducts);
    state.counters["before_proven"] = t.beforeProven;
    if (folder == "CHARTS") state.counters["same"] = t.same;
    state.SetLabel("slowest: " + t.slowestFile);
}

// Output k of the file alone, as the program does it, both ways.
void MinimiseChart(benchmark::State& state, const std::string& path, int32_t k) {
    PlaFile pla;
    CubeFunction f;
    std::string error = ReadPlaFile(path, &pla, kMaxPlaInputs);
    if (error.empty() && !MakeCubeFunction(pla, false, kMaxComplementCubes, &f, k).IsDone()) error = "no covers";
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    WholeFileCover cover, program;
    tarvolin::Outcome outcome = tarvolin::Outcome::Done(), programOutcome = tarvolin::Outcome::Done();
    double seconds = 0;
    int64_t before = test_alloc::LiveBytes();
    test_alloc::ResetPeak();
    for (auto _ : state) {
        seconds = Timed(f, true, g_ways, &cover, &outcome);
        state.SetIterationTime(seconds);
    }
    double peak = static_cast<double>(test_alloc::PeakBytes() - before) / 1e6;
    double beforeSeconds = Timed(f, true, kBeforeWays, &program, &programOutcome);
    bool same = outcome.IsDone() && programOutcome.IsDone() && Alike(cover, program);
    state.counters["products"] = static_cast<double>(cover.products.Count());
    state.counters["proven"] = cover.Proven() ? 1 : 0;
    state.counters["cube_engine"] = cover.engine != WholeFileEngine::kTabular ? 1 : 0;
    state.counters["before_s"] = beforeSeconds;
    state.counters["same"] = same ? 1 : 0;
    state.counters["peak_MB"] = peak;
    Totals& t = g_totals["CHARTS"];
    t.files += 1;
    t.products += cover.products.Count();
    t.proven += cover.Proven() ? 1 : 0;
    t.cubeEngine += cover.engine != WholeFileEngine::kTabular ? 1 : 0;
    t.same += same ? 1 : 0;
    t.seconds += seconds;
    t.beforeSeconds += beforeSeconds;
    t.beforeProducts += program.products.Count();
    t.beforeProven += program.Proven() ? 1 : 0;
    if (seconds > t.slowestSeconds) {
        t.slowestSeconds = seconds;
        t.slowestFile = path.substr(path.rfind('/') + 1) + ":" + std::to_string(k);
    }
    t.peakMegabytes = std::max(t.peakMegabytes, peak);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --data_dir=DIR names the folder of the shared files' folders.
    std::string dir = TARVOLIN_DATA_DIR;
    const char kDirFlag[] = "--data_dir=";
    const char kWaysFlag[] = "--ways=";  // the WholeFileWay bits the entry may try
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kDirFlag, sizeof kDirFlag - 1) == 0)
            dir = argv[i] + sizeof kDirFlag - 1;
        else if (std::strncmp(argv[i], kWaysFlag, sizeof kWaysFlag - 1) == 0)
            g_ways = static_cast<uint8_t>(std::atoi(argv[i] + sizeof kWaysFlag - 1));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int registered = 0;
    for (const char* folder : {"pla", "pla-large"}) {
        std::string path = dir + "/" + folder;
        std::vector<std::string> files = PlaFileNames(path);
        std::map<std::string, PeerLine> peers = ReadPeerLines(path);
        for (const std::string& file : files) {
            std::string name = std::string(folder) + "/" + file;
            benchmark::RegisterBenchmark(name.c_str(), MinimiseFile, std::string(folder), path + "/" + file, peers[file])
                ->Iterations(1)
                ->Repetitions(1)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            ++registered;
        }
        // Last in its folder, over the files run before it (one run each,
        // whatever the repetitions asked for).
        if (!files.empty())
            benchmark::RegisterBenchmark((std::string(folder) + "/totals").c_str(), ReportTotals, std::string(folder))
                ->Iterations(1)
                ->Repetitions(1);
    }
    {
        // The charts: every output of the files of pla/ of 14 inputs.
        std::string path = dir + "/pla";
        std::vector<std::string> files = PlaFileNames(path);
        int charts = 0;
        for (const std::string& file : files) {
            PlaFile pla;
            if (!ReadPlaFile(path + "/" + file, &pla, kMaxPlaInputs).empty() || pla.inputs != 14) continue;
            for (int32_t k = 0; k < pla.outputs; ++k) {
                std::string name = "CHARTS/" + file + ":" + std::to_string(k);
                benchmark::RegisterBenchmark(name.c_str(), MinimiseChart, path + "/" + file, k)
                    ->Iterations(1)
                    ->Repetitions(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime();
                ++charts;
            }
        }
        if (charts > 0)
            benchmark::RegisterBenchmark("CHARTS/totals", ReportTotals, std::string("CHARTS"))->Iterations(1)->Repetitions(1);
    }
    if (registered == 0) {
        std::fprintf(stderr, "tarvolin_multi_output_bench: no PLA files in %s/pla or %s/pla-large\n", dir.c_str(),
                     dir.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
