// The in-process benchmarks, on Google Benchmark: the generation chain made
// the indexed way and the plain way, the two listings against the floor of
// writing as many bytes, and the cover search (and, on small charts, the
// exhaustive search) on the generated functions and on the shared ones.
// Every workload is made outside the timing; the figures besides the times
// are counters (see README, "Benchmarks"), for the search on the dense random
// charts (cover/dense) also the work it spent and the solver's optimum.
// Besides the library's flags:
//
//   --quick               the same as --benchmark_filter=<kQuickFilter>
//   --shared_bench=DIR    the shared benchmark files (default: ../shared/bench
//                         beside the source tree)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "bench/command_line.h"
#include "bench/engine_steps.h"
#include "bench/held_workload.h"
#include "bench/scratch_file.h"
#include "bench/workloads.h"

namespace {

// A workload with what its benchmarks learn of it once, outside the timing.
struct BenchCase {
    explicit BenchCase(const Workload& w) : workload(w) {}
    Workload workload;
    bool peaksKnown = false;
    ChainPeaks peaks;
    int64_t listingBytes = -1;  // of the generation listing, once written
};

HeldWorkload held;

// Each repetition runs for about this long (or one iteration, when that
// takes longer): the benchmarks of microseconds repeat thousands of times,
// and the whole set stays within a few minutes.
constexpr char kDefaultMinTime[] = "--benchmark_min_time=0.05";
// Repetitions give the median and the spread of every figure; the
// searches that run to their work budget (about 6 seconds each) get fewer.
// They are interleaved at random over the whole set, so that the spread of
// each benchmark takes in the drift of the machine over the whole run, as
// the difference between two runs does.
constexpr char kDefaultRepetitions[] = "--benchmark_repetitions=9";
constexpr char kDefaultInterleaving[] = "--benchmark_enable_random_interleaving=true";
constexpr int kBudgetSearchRepetitions = 3;
// The benchmarks --quick keeps: all but those on 14 and 16 variables and the
// searches that run to their work budget (the ones named with their own
// repetitions).
constexpr char kQuickFilter[] = "-/random1[46]/|/repeats:";

bool Hold(benchmark::State& state, BenchCase* c, HeldWorkload::Stage stage) {
    if (held.Hold(c->workload, stage)) return true;
    state.SkipWithError("storage ran short while making the workload");
    return false;
}

void SetCount(benchmark::State& state, const char* name, double value) { state.counters[name] = value; }

void Chain(benchmark::State& state, BenchCase* c, bool plain) {
    if (!Hold(state, c, HeldWorkload::kFunction)) return;
    BoolFunction& f = held.Function();
    if (!plain && !c->peaksKnown) {
        c->peaks = MeasurePeaks(f);
        c->peaksKnown = true;
    }
    // Each iteration makes the chain in an arena of its own and releases
    // both, as a cycle of the program does, so that each starts from empty
    // pools; timing the release too spares a pause of the timer (about 1.5
    // microseconds, next to the few microseconds of the smallest chains).
    ChainSize size;
    for (auto _ : state) {
        TermArena arena;
        ImplicantList list(arena);
        if (!BuildChain(list, f, plain)) {
            state.SkipWithError("storage ran short in the chain");
            break;
        }
        size = SizeOf(list);
    }
    double terms = static_cast<double>(size.terms);
    SetCount(state, "terms", terms);
    SetCount(state, "generations", size.generations);
    state.counters["terms_per_second"] = benchmark::Counter(terms, benchmark::Counter::kIsIterationInvariantRate);
    if (!plain && terms > 0) {
        SetCount(state, "peak_bytes_per_term", static_cast<double>(c->peaks.chainBytes) / terms);
        SetCount(state, "peak_bytes_per_term_with_chart", static_cast<double>(c->peaks.withChartBytes) / terms);
    }
}

// Times writing one text to an emptied file each iteration, up to its
// flush (emptying the file is not timed: the pause costs about 1.5
// microseconds, a few percent of the shortest listings); returns the bytes
// of one text (-1 without a file), which are a counter and give the rate.
template <typename Write>
int64_t TimeWrites(benchmark::State& state, Write write) {
    ScratchFile file;
    if (!file.Open()) {
        state.SkipWithError("no scratch file");
        return -1;
    }
    for (auto _ : state) {
        state.PauseTiming();
        FILE* out = file.Restart();
        state.ResumeTiming();
        write(out);
        std::fflush(out);
    }
    int64_t bytes = file.Bytes();
    SetCount(state, "bytes", static_cast<double>(bytes));
    state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
    return bytes;
}

void GenerationListing(benchmark::State& state, BenchCase* c) {
    if (!Hold(state, c, HeldWorkload::kChain)) return;
    c->listingBytes = TimeWrites(state, [](FILE* out) { WriteGenerations(held.Chain(), out); });
}

void ChartListing(benchmark::State& state, BenchCase* c) {
    if (!Hold(state, c, HeldWorkload::kCover)) return;
    TimeWrites(state, [](FILE* out) { WriteChart(held.Chart(), out); });
}

// Writing as many bytes as the generation listing has, in pieces of the
// size the listing hands to its stream.
void WriteFloor(benchmark::State& state, BenchCase* c) {
    constexpr size_t kPieceBytes = size_t(1) << 20;
    if (c->listingBytes < 0) {
        if (!Hold(state, c, HeldWorkload::kChain)) return;
        ScratchFile file;
        if (!file.Open()) {
            state.SkipWithError("no scratch file");
            return;
        }
        WriteGenerations(held.Chain(), file.Restart());
        c->listingBytes = file.Bytes();
    }
    const std::vector<char> piece(kPieceBytes, 'x');
    int64_t total = c->listingBytes;
    TimeWrites(state, [&piece, total](FILE* out) {
        for (int64_t left = total; left > 0; left -= static_cast<int64_t>(piece.size()))
            std::fwrite(piece.data(), 1, left < static_cast<int64_t>(piece.size()) ? left : piece.size(), out);
    });
}

void SetCoverCounters(benchmark::State& state, const CoverOutcome& outcome) {
    SetCount(state, "chart_rows", outcome.rows);
    SetCount(state, "cover_size", outcome.size);
    SetCount(state, "lower_bound", outcome.lowerBound);
    SetCount(state, "proven", outcome.proven ? 1 : 0);
}

void CoverSearch(benchmark::State& state, BenchCase* c) {
    if (!Hold(state, c, HeldWorkload::kChart)) return;
    for (auto _ : state) {
        if (!SearchCover(held.Chart())) {
            state.SkipWithError("storage ran short in the cover search");
            return;
        }
    }
    SetCoverCounters(state, OutcomeOf(held.Chart()));
}

// The search on a dense random chart, its covering problem made outside
// the timing; the counters say how far it got within the budget.
void DenseCoverSearch(benchmark::State& state, BenchCase* c) {
    if (!Hold(state, c, HeldWorkload::kChart)) return;
    CoverProblem problem;
    if (!MakeCoverProblem(held.Chart(), &problem)) {
        state.SkipWithError("storage ran short while making the covering problem");
        return;
    }
    CoverAnswer answer;
    for (auto _ : state) {
        if (!SearchCoverProblem(problem, &answer)) {
            state.SkipWithError("storage ran short in the cover search");
            return;
        }
    }
    SetCount(state, "rows", problem.rowCount);
    SetCount(state, "cover", answer.size);
    SetCount(state, "bound", answer.lowerBound);
    SetCount(state, "proven", answer.lowerBound >= answer.size ? 1 : 0);
    SetCount(state, "work", static_cast<double>(answer.work));
    SetCount(state, "optimum", c->workload.optimum);
}

void ExhaustiveSearch(benchmark::State& state, BenchCase* c) {
    if (!Hold(state, c, HeldWorkload::kChart)) return;
    for (auto _ : state) SearchEveryCover(held.Chart());
    SetCoverCounters(state, OutcomeOf(held.Chart()));
}

using Body = void (*)(benchmark::State&, BenchCase*);

benchmark::internal::Benchmark* Add(const std::string& family, BenchCase* c, Body body) {
    std::string name = family + "/" + c->workload.name;
    return benchmark::RegisterBenchmark(name.c_str(), body, c)->UseRealTime()->Unit(benchmark::kMillisecond);
}

// Registers the benchmarks of every case, family by family.
void RegisterAll(std::deque<BenchCase>& cases) {
    auto each = [&cases](unsigned use, const std::string& family, Body body) {
        for (BenchCase& c : cases) {
            if ((c.workload.uses & use) == 0) continue;
            benchmark::internal::Benchmark* b = Add(family, &c, body);
            if ((use == kUseCover || use == kUseDenseCover) && c.workload.searchToBudget)
                b->Repetitions(kBudgetSearchRepetitions);
        }
    };
    each(kUseChain, "chain/indexed", [](benchmark::State& s, BenchCase* c) { Chain(s, c, false); });
    each(kUsePlainChain, "chain/plain", [](benchmark::State& s, BenchCase* c) { Chain(s, c, true); });
    each(kUseListing, "listing/generations", GenerationListing);
    each(kUseListing, "listing/write_floor", WriteFloor);
    each(kUseChartListing, "listing/chart", ChartListing);
    each(kUseCover, "cover/search", CoverSearch);
    each(kUseExhaustive, "cover/exhaustive", ExhaustiveSearch);
    each(kUseDenseCover, "cover/dense", DenseCoverSearch);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line(argc, argv, {kDefaultMinTime, kDefaultRepetitions, kDefaultInterleaving,
                                  "--benchmark_display_aggregates_only=true"});
    std::string sharedDir = line.TakeOption("--shared_bench", std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench");
    if (line.TakeFlag("--quick")) line.AddDefault(std::string("--benchmark_filter=") + kQuickFilter);
    if (!line.Initialize()) return 1;

    std::deque<BenchCase> cases;
    for (Workload& w : GeneratedWorkloads()) cases.emplace_back(w);
    for (Workload& w : DenseRandomWorkloads()) cases.emplace_back(w);
    std::vector<std::string> problems;
    for (Workload& w : SharedWorkloads(sharedDir, &problems)) cases.emplace_back(w);
    for (const std::string& p : problems) std::fprintf(stderr, "tarvolin_bench: %s: left out\n", p.c_str());
    RegisterAll(cases);

    AddBuildContext();
    char* resolved = realpath(sharedDir.c_str(), nullptr);
    std::string shown = resolved != nullptr ? resolved : sharedDir;
    std::free(resolved);
    benchmark::AddCustomContext("tarvolin_shared_bench", problems.empty() ? shown : shown + " (incomplete)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    held.Release();
    return 0;
}
