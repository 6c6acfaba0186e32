// Whole PLA files minimised with every output at once through the
// whole-file entry (MinimiseWholeFile, as `tarvolin-pla --minimise` does),
// on every shared file of ../shared/bench/pla and ../shared/bench/pla-large
// (beside the source tree, or the folder given): one benchmark per file,
// named FOLDER/FILE, run once, with the figures as counters, and a last
// benchmark per folder, FOLDER/totals, that sums the files of that folder
// run before it.
//
//   tarvolin_multi_output_bench [--benchmark_filter=REGEX] [--data_dir=DIR]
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
// and the slowest file's, and the largest peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "tests/support/cube_files.h"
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
};
std::map<std::string, Totals> g_totals;  // by folder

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
        auto start = std::chrono::steady_clock::now();
        outcome = MinimiseWholeFile(f, WholeFileOptions(), &cover);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    double peak = static_cast<double>(test_alloc::PeakBytes() - before) / 1e6;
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
    bool cubeEngine = cover.engine == WholeFileEngine::kCubes;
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
    Totals& t = g_totals[folder];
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
    state.SetLabel("slowest: " + t.slowestFile);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --data_dir=DIR names the folder of the shared files' folders.
    std::string dir = TARVOLIN_DATA_DIR;
    const char kDirFlag[] = "--data_dir=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kDirFlag, sizeof kDirFlag - 1) == 0)
            dir = argv[i] + sizeof kDirFlag - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int registered = 0;
    for (const char* folder : {"pla", "pla-large"}) {
        std::string path = dir + "/" + folder;
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.path().extension() == ".pla") files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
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
    if (registered == 0) {
        std::fprintf(stderr, "tarvolin_multi_output_bench: no PLA files in %s/pla or %s/pla-large\n", dir.c_str(),
                     dir.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
