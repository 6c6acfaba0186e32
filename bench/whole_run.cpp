// Whole runs of the built program on functions of the shared benchmark PLAs,
// against the floor of writing the same bytes, on Google Benchmark with the
// time of each run taken by hand (manual time), since what is timed is
// another process: one iteration is one run, and each repetition is one
// more. The program runs with its console to a file beside the report; the
// floor copies both outputs to two new files in the same directory (cat),
// so both write to the page cache. Repetitions of the three benchmarks of a
// function are interleaved at random by default, so that they share the
// drift of the machine.
//
//   whole_run/new_files/F        the program into new files, as the floor writes
//   whole_run/over_last_run/F    again over the files of a run, as a user
//                                running it again does: this also pays for
//                                the system's replacing of them (the shell
//                                truncating the console file, the old report
//                                freed and the new one's blocks allocated
//                                when it is renamed over it)
//   whole_run/write_floor/F      cat of both outputs to two new files
//
// The runs count the terms of the chain (listing lines in the console), the
// megabytes per destination, the program's peak resident memory and that
// memory per term. Besides the library's flags:
//
//   --program=PATH   the program (default: the tarvolin built beside this)
//   --pla_dir=DIR    the PLA files (default: ../shared/bench/pla beside the
//                    source tree)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "bench/command_line.h"

namespace {

// One run of a command through the shell: its wall time, whether it exited
// with status 0, and its peak resident memory.
struct RunOutcome {
    double seconds = 0;
    bool ok = false;
    long peakKb = 0;
};

// Runs the command through the shell in dir. This is the one timing by hand
// of the benchmarks: the time of another process, from its start to its end.
RunOutcome Run(const std::string& dir, const std::string& command) {
    RunOutcome outcome;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.peakKb = usage.ru_maxrss;
    return outcome;
}

// The number of listing lines of the chain in the console (a term's line
// holds a tab, a hyphen and a tab before its pattern).
long long CountTerms(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return 0;
    static char buffer[1 << 20];
    long long terms = 0;
    size_t got;
    char last[3] = {0, 0, 0};
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            last[0] = last[1];
            last[1] = last[2];
            last[2] = buffer[i];
            if (last[0] == '\t' && last[1] == '-' && last[2] == '\t') ++terms;
        }
    }
    std::fclose(in);
    return terms;
}

int64_t FileBytes(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// One function: its scratch directory, holding its answer lines
// (input.txt) and the outputs of the last run, and its terms, counted once.
struct WholeCase {
    std::string name;
    std::string dir;
    std::string runCommand;  // the program on input.txt, its console to console.txt
    long long terms = -1;
};

// A run of the program, timed: into new files (the last run's outputs are
// removed first) or over the outputs of a run (made first when missing);
// what comes before the run is not timed.
void TimeRun(benchmark::State& state, WholeCase* c, bool overLastRun) {
    long peakKb = 0;
    for (auto _ : state) {
        bool present = FileBytes(c->dir + "/console.txt") > 0;
        if (!overLastRun) Run(c->dir, "rm -f sollution.txt console.txt");
        if (overLastRun && !present) Run(c->dir, c->runCommand);
        RunOutcome run = Run(c->dir, c->runCommand);
        if (!run.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    if (c->terms < 0) c->terms = CountTerms(c->dir + "/console.txt");
    double peakBytes = peakKb * 1024.0;
    state.counters["terms"] = static_cast<double>(c->terms);
    state.counters["MB_per_destination"] = FileBytes(c->dir + "/console.txt") / 1e6;
    state.counters["peak_MiB"] = peakBytes / (1 << 20);
    state.counters["peak_bytes_per_term"] = c->terms > 0 ? peakBytes / static_cast<double>(c->terms) : 0.0;
}

// The floor: both outputs of a run copied to two new files, timed.
void TimeFloor(benchmark::State& state, WholeCase* c) {
    int64_t bytes = 0;
    for (auto _ : state) {
        if (FileBytes(c->dir + "/console.txt") == 0) Run(c->dir, c->runCommand);
        Run(c->dir, "rm -f copy1 copy2");
        RunOutcome copy = Run(c->dir, "cat sollution.txt > copy1 && cat console.txt > copy2");
        if (!copy.ok) {
            state.SkipWithError("the copies failed");
            return;
        }
        state.SetIterationTime(copy.seconds);
        bytes = FileBytes(c->dir + "/copy1") + FileBytes(c->dir + "/copy2");
        Run(c->dir, "rm -f copy1 copy2");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
}

// Makes the scratch directory and the answer lines of output 0 of the PLA
// file; false, after a message, when either fails.
bool Prepare(WholeCase* c, const std::string& binDir, const std::string& pla, const std::string& program) {
    char pattern[] = "/tmp/tarvolin-whole-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("tarvolin_whole_run: scratch directory");
        return false;
    }
    c->dir = pattern;
    c->runCommand = "'" + program + "' < input.txt > console.txt";
    if (Run(c->dir, "'" + binDir + "tarvolin-pla' '" + pla + "' 0 > input.txt").ok) return true;
    std::fprintf(stderr, "tarvolin_whole_run: %s: cannot be converted; left out\n", pla.c_str());
    return false;
}

void Register(WholeCase* c) {
    auto add = [c](const std::string& family, void (*body)(benchmark::State&, WholeCase*)) {
        std::string name = "whole_run/" + family + "/" + c->name;
        benchmark::RegisterBenchmark(name.c_str(), body, c)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    add("new_files", [](benchmark::State& s, WholeCase* w) { TimeRun(s, w, false); });
    add("over_last_run", [](benchmark::State& s, WholeCase* w) { TimeRun(s, w, true); });
    add("write_floor", TimeFloor);
}

}  // namespace

int main(int argc, char** argv) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string binDir = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv[0]);
    binDir = binDir.substr(0, binDir.rfind('/') + 1);
    // Three interleaved rounds, as many as make a median; the runs of t481
    // take seconds each.
    CommandLine line(argc, argv,
                     {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true",
                      "--benchmark_display_aggregates_only=true"});
    std::string program = line.TakeOption("--program", binDir + "tarvolin");
    std::string plaDir = line.TakeOption("--pla_dir", std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench/pla");
    if (!line.Initialize()) return 1;

    struct Function {
        const char* name;
        const char* file;
    } functions[] = {{"alu4_out0", "alu4.pla"}, {"t481", "t481.pla"}};
    std::deque<WholeCase> cases;
    for (const Function& f : functions) {
        cases.emplace_back();
        cases.back().name = f.name;
        if (Prepare(&cases.back(), binDir, plaDir + "/" + f.file, program)) Register(&cases.back());
    }
    AddBuildContext();
    benchmark::AddCustomContext("tarvolin_program", program);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const WholeCase& c : cases)
        if (!c.dir.empty()) Run("/", "rm -rf '" + c.dir + "'");
    return 0;
}
