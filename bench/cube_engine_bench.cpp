// The cube engine (engine/cubes/) on the shared PLA files: every file of
// ../shared/bench/pla and ../shared/bench/pla-large (beside the source tree,
// or the directory given) read with any number of inputs and minimised
// whole by the heuristic loop, once: one benchmark per file, named
// FOLDER/FILE, its time the one run's (the reading of the file not
// counted), and a last benchmark per folder, FOLDER/totals, that sums the
// files of that folder run before it.
//
//   tarvolin_cube_engine_bench [--benchmark_filter=REGEX] [--data_dir=DIR]
//
// Counters of a file: inputs, outputs, products, bound (the lower bound),
// proven (1 when products equal the bound), peer_heuristic and peer_exact
// (MULTI.tsv's figures, -1 where it has none), at_most_peer (1 when the
// products are at most peer_heuristic, or where it has none), off_set (1
// when expand worked against the OFF-set), valid (1 when the cover is
// equivalent to the source by the cube equivalence check) and peak_MB (the
// most heap the minimisation held, from the counting allocator). The
// totals count the files, products, proven and valid files, the files at
// most the peer's heuristic figure, the seconds in all and the slowest
// file's, and the largest peak.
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
#include "engine/cubes/cube_minimisation.h"
#include "tests/support/cube_files.h"
#include "tests/support/shared_data.h"
#include "tests/support/test_allocator.h"

namespace {

struct Totals {
    int files = 0;
    int64_t products = 0;
    int proven = 0;
    int atMostPeer = 0;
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
    CubeMinimisation m;
    tarvolin::Outcome outcome = tarvolin::Outcome::Done();
    int64_t before = test_alloc::LiveBytes();
    test_alloc::ResetPeak();
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        outcome = MinimiseCubes(f, CubeMinimisationOptions(), &m);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    double peak = static_cast<double>(test_alloc::PeakBytes() - before) / 1e6;
    if (!outcome.IsDone()) {
        state.SkipWithError("out of storage");
        return;
    }
    CubeStack stack(f.Shape());
    CoverDifference difference;
    bool valid = CompareCovers(f.on, m.cover, f.dc, &stack, &difference).IsDone() && difference.same;
    int64_t products = m.cover.Count();
    bool atMostPeer = peer.heuristic < 0 || products <= peer.heuristic;
    state.counters["inputs"] = f.Shape().inputs;
    state.counters["outputs"] = f.Shape().outputs;
    state.counters["products"] = static_cast<double>(products);
    state.counters["bound"] = static_cast<double>(m.lowerBound);
    state.counters["proven"] = m.Proven() ? 1 : 0;
    state.counters["peer_heuristic"] = static_cast<double>(peer.heuristic);
    state.counters["peer_exact"] = static_cast<double>(peer.exact);
    state.counters["at_most_peer"] = atMostPeer ? 1 : 0;
    state.counters["off_set"] = m.offSetMade ? 1 : 0;
    state.counters["valid"] = valid ? 1 : 0;
    state.counters["peak_MB"] = peak;
    Totals& t = g_totals[folder];
    t.files += 1;
    t.products += products;
    t.proven += m.Proven() ? 1 : 0;
    t.atMostPeer += atMostPeer ? 1 : 0;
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
    state.counters["at_most_peer"] = t.atMostPeer;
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
        if (!files.empty())
            benchmark::RegisterBenchmark((std::string(folder) + "/totals").c_str(), ReportTotals, std::string(folder))
                ->Iterations(1)
                ->Repetitions(1);
    }
    if (registered == 0) {
        std::fprintf(stderr, "tarvolin_cube_engine_bench: no PLA files in %s/pla or %s/pla-large\n", dir.c_str(),
                     dir.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
