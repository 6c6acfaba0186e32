// Whole PLA files minimised with every output at once (MinimiseOutputs), on
// the shared files listed in MULTI.tsv beside them (../shared/bench/pla
// beside the source tree, or the directory given): one benchmark per file,
// run once, with the figures as counters, and a last benchmark, "totals",
// that sums the files run before it.
//
//   tarvolin_multi_output_bench [--benchmark_filter=REGEX] [PLA-DIRECTORY]
//
// Counters of a file: inputs, outputs, products, proven (1 when no cover
// has fewer), bound (the proven lower bound), peer_exact (the peer's exact
// figure, -1 where its exact mode did not finish within 120 s),
// peer_heuristic, at_most_peer (1 when products are at most peer_exact
// where there is one, else at most peer_heuristic), valid (1 when the cover
// gives every cared output of every state) and peak_MB (the most heap the
// minimisation held). The time is the minimisation's alone, reading and
// expanding the file not counted. The totals count the files, products,
// proven files, files at most and below the peer's figure, valid covers,
// the seconds in all and the worst file's, and the largest peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/multi_output/minimise_outputs.h"
#include "tests/support/multi_output_check.h"
#include "tests/support/pla_functions.h"
#include "tests/support/test_allocator.h"

namespace {

struct PeerFigures {
    std::string file;
    int heuristic = 0;
    int exact = -1;  // -1: the exact mode did not finish
};

struct Totals {
    int files = 0;
    int64_t products = 0;
    int proven = 0;
    int atMostPeer = 0;
    int fewerThanPeer = 0;
    int valid = 0;
    double seconds = 0;
    double worstSeconds = 0;
    std::string worstFile;
    double peakMegabytes = 0;
};
Totals g_totals;

// MULTI.tsv: file, inputs, outputs, heuristic products, exact products (or
// -), exact seconds; # starts a comment line.
std::vector<PeerFigures> ReadPeerFigures(const std::string& path) {
    std::vector<PeerFigures> figures;
    std::ifstream lines(path);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PeerFigures f;
        std::string inputs, outputs, heuristic, exact;
        if (!(fields >> f.file >> inputs >> outputs >> heuristic >> exact)) continue;
        f.heuristic = std::stoi(heuristic);
        f.exact = exact == "-" ? -1 : std::stoi(exact);
        figures.push_back(f);
    }
    return figures;
}

void MinimiseFile(benchmark::State& state, const std::string& path, const PeerFigures& peer) {
    PlaFunctions e = ReadPlaFunctions(path);
    if (!e.error.empty()) {
        state.SkipWithError(e.error.c_str());
        return;
    }
    MultiOutputCover cover;
    tarvolin::Outcome result = tarvolin::Outcome::Short();
    int64_t before = test_alloc::LiveBytes();
    test_alloc::ResetPeak();
    // The one run's time is the benchmark's time (manual time) and the
    // totals' share of it.
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        result = MinimiseOutputs(e.outputs.get(), e.count, kMultiOutputWorkBudget, &cover);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    double peak = static_cast<double>(test_alloc::PeakBytes() - before) / (1 << 20);
    if (!result.IsDone()) {
        state.SkipWithError("out of storage");
        return;
    }
    int32_t products = cover.ProductCount();
    int32_t peerBest = peer.exact >= 0 ? peer.exact : peer.heuristic;
    bool atMostPeer = products <= peerBest;
    bool valid = CoverMismatch(e.outputs.get(), e.count, cover).empty();
    state.counters["inputs"] = e.count > 0 ? e.outputs[0].varCount : 0;
    state.counters["outputs"] = e.count;
    state.counters["products"] = products;
    state.counters["proven"] = cover.Proven() ? 1 : 0;
    state.counters["bound"] = cover.LowerBound();
    state.counters["peer_exact"] = peer.exact;
    state.counters["peer_heuristic"] = peer.heuristic;
    state.counters["at_most_peer"] = atMostPeer ? 1 : 0;
    state.counters["valid"] = valid ? 1 : 0;
    state.counters["peak_MB"] = peak;
    Totals& t = g_totals;
    t.files += 1;
    t.products += products;
    t.proven += cover.Proven() ? 1 : 0;
    t.atMostPeer += atMostPeer ? 1 : 0;
    t.fewerThanPeer += products < peerBest ? 1 : 0;
    t.valid += valid ? 1 : 0;
    t.seconds += seconds;
    if (seconds > t.worstSeconds) {
        t.worstSeconds = seconds;
        t.worstFile = peer.file;
    }
    t.peakMegabytes = std::max(t.peakMegabytes, peak);
}

void ReportTotals(benchmark::State& state) {
    for (auto _ : state) {
    }
    const Totals& t = g_totals;
    state.counters["files"] = t.files;
    state.counters["products"] = static_cast<double>(t.products);
    state.counters["proven"] = t.proven;
    state.counters["at_most_peer"] = t.atMostPeer;
    state.counters["fewer_than_peer"] = t.fewerThanPeer;
    state.counters["valid"] = t.valid;
    state.counters["seconds"] = t.seconds;
    state.counters["worst_s"] = t.worstSeconds;
    state.counters["peak_MB"] = t.peakMegabytes;
    state.SetLabel("worst: " + t.worstFile);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --pla_dir=DIR names the shared files' directory.
    std::string dir = std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench/pla";
    const char kDirFlag[] = "--pla_dir=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kDirFlag, sizeof kDirFlag - 1) == 0)
            dir = argv[i] + sizeof kDirFlag - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<PeerFigures> figures = ReadPeerFigures(dir + "/MULTI.tsv");
    if (figures.empty()) {
        std::fprintf(stderr, "tarvolin_multi_output_bench: no files listed in %s/MULTI.tsv\n", dir.c_str());
        return 1;
    }
    for (const PeerFigures& peer : figures)
        benchmark::RegisterBenchmark(peer.file.c_str(), MinimiseFile, dir + "/" + peer.file, peer)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    // Last, over the files run before it (one run each, whatever the
    // repetitions asked for).
    benchmark::RegisterBenchmark("totals", ReportTotals)->Iterations(1)->Repetitions(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
