// Runs the whole main loop on scripted input with the N-th allocation made to
// fail, for N = 1, 2, ... until a run completes with no failure. Each run is
// a forked child, so an end through Fatal is seen as its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console_io.h"
#include "console/main_loop.h"
#include "engine/listing/output_texts.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/test_allocator.h"

namespace {

struct ChildRun {
    int status = -1;
    bool fired = false;
    bool leaked = false;
    std::string console;
    bool hasReport = false;
    std::string report;
};

// Runs the loop in a child in dir with the nth allocation failing (0: none).
ChildRun RunWithFault(const std::string& dir, const std::string& input, long nth, bool onward) {
    std::filesystem::remove(dir + "/sollution.txt");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        if (chdir(dir.c_str()) != 0) _exit(126);
        FILE* out = fopen(".console", "w");
        if (out == nullptr) _exit(126);
        Console console(input.data(), input.size(), out);
        long live = test_alloc::Live();
        test_alloc::SetAbortOnThrowingNew(true);
        if (onward) test_alloc::FailFrom(nth); else test_alloc::FailNth(nth);
        // Fatal ends the process from inside: say beforehand that a fault
        // is armed, and afterwards whether it fired and what was left.
        int status = RunMainLoop(console);
        bool fired = test_alloc::Fired();
        test_alloc::Disarm();
        test_alloc::SetAbortOnThrowingNew(false);
        char facts[2] = {static_cast<char>(fired ? '1' : '0'), static_cast<char>(test_alloc::Live() != live ? '1' : '0')};
        if (write(pipeFds[1], facts, 2) != 2) _exit(126);
        fclose(out);
        _exit(status);
    }
    close(pipeFds[1]);
    ChildRun run;
    char facts[2] = {'1', '0'};  // an end through Fatal writes nothing: a fault fired
    ssize_t got = read(pipeFds[0], facts, 2);
    close(pipeFds[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.fired = got != 2 || facts[0] == '1';
    run.leaked = got == 2 && facts[1] == '1';
    run.console = ReadFileText(dir + "/.console");
    run.hasReport = std::filesystem::is_regular_file(dir + "/sollution.txt");
    if (run.hasReport) run.report = ReadFileText(dir + "/sollution.txt");
    return run;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Summary {
    long points = 0;
    long passed = 0;
    long cutChains = 0;  // runs in which some cycle's chain was cut short
};

const std::string kSeparator = "\n----------------------------------------\n\n";

// A cycle's generation listing and chart block, found in its text (the
// report, or the console up to the closing remark): the listing starts at
// the first separator and the chart block at the last separator but one.
struct CycleBlocks {
    std::string listing;
    std::string chart;
};

CycleBlocks BlocksOf(const std::string& text) {
    size_t last = text.rfind(kSeparator);
    if (last == std::string::npos || last == 0) return {};
    size_t chart = text.rfind(kSeparator, last - 1);
    size_t first = text.find(kSeparator);
    if (chart == std::string::npos) return {};
    return {text.substr(first, chart - first), text.substr(chart)};
}

// The blocks of each listed cycle on the console, in order.
std::vector<CycleBlocks> ConsoleCycles(const std::string& console) {
    std::vector<CycleBlocks> cycles;
    size_t start = 0;
    for (;;) {
        size_t remark = console.find(kRemark, start);
        size_t cannot = console.find(kCannotWrite, start);
        size_t end = remark < cannot ? remark : cannot;
        if (end == std::string::npos) return cycles;
        cycles.push_back(BlocksOf(console.substr(start, end - start)));
        start = end + 1;
    }
}

// A chain cut short by a shortage shows what was built and no chart: the
// listing differs from the undisturbed one, and then the chart block is the
// two separators and the line on storage, and nothing written is longer
// than without the shortage. Returns 1 when the blocks are such a cut, 0
// when the chain was whole (the chart may then have met a shortage of its
// own, which keeps its rows and a cover and may add the line to them).
int CheckCutChain(const CycleBlocks& run, const CycleBlocks& clean, const std::string& what) {
    if (run.listing == clean.listing) return 0;
    EXPECT_EQ(run.chart, kSeparator + kSeparator + kOutOfMemoryWarning) << what;
    EXPECT_LE(run.listing.size() + run.chart.size(), clean.listing.size() + clean.chart.size()) << what;
    return 1;
}

// The checks of CheckCutChain on every cycle of a run whose dialog went as
// the undisturbed one did (no entry failed), and on the report; when every
// cycle is whole or cut, neither the console nor the report is longer than
// the undisturbed one. Returns 1 when some chain was cut.
int CheckCutChains(const ChildRun& run, const ChildRun& clean, const std::string& what) {
    std::vector<CycleBlocks> cycles = ConsoleCycles(run.console), cleanCycles = ConsoleCycles(clean.console);
    if (cycles.size() != cleanCycles.size()) return 0;
    int cut = 0;
    bool onlyCutsOrWhole = true;
    for (size_t i = 0; i < cycles.size(); ++i) {
        int cycleCut = CheckCutChain(cycles[i], cleanCycles[i], what + ", cycle " + std::to_string(i + 1));
        cut |= cycleCut;
        if (!cycleCut && cycles[i].chart != cleanCycles[i].chart) onlyCutsOrWhole = false;
    }
    if (run.hasReport) {
        CycleBlocks report = BlocksOf(run.report), cleanReport = BlocksOf(clean.report);
        if (!CheckCutChain(report, cleanReport, what + ", report") && report.chart != cleanReport.chart)
            onlyCutsOrWhole = false;
    }
    if (cut && onlyCutsOrWhole) {
        EXPECT_LE(run.console.size(), clean.console.size()) << what;
        EXPECT_LE(run.report.size(), clean.report.size()) << what;
    }
    return cut;
}

void Exercise(const char* name, const std::string& input, bool onward, Summary& summary) {
    char pattern[] = "/tmp/tarvolin-fault-XXXXXX";
    std::string dir = mkdtemp(pattern);
    ChildRun clean = RunWithFault(dir, input, 0, false);
    ASSERT_EQ(clean.status, 0) << name;
    ASSERT_FALSE(clean.leaked) << name;
    for (long nth = 1;; ++nth) {
        ChildRun run = RunWithFault(dir, input, nth, onward);
        if (!run.fired) {
            EXPECT_EQ(run.status, 0) << name << " " << nth;
            EXPECT_EQ(run.console, clean.console) << name << " " << nth;
            EXPECT_EQ(run.report, clean.report) << name << " " << nth;
            break;
        }
        ++summary.points;
        bool ok = false;
        if (run.status == 255) {
            // A generation-0 term could not be built.
            ok = EndsWith(run.console, "chyba pri vytvareni vetve reseni\n");
        } else if (run.status == 0 && !run.leaked) {
            // Every other failure is passed over: the dialog reports a failed
            // entry, or the listings show what was built, and the run ends
            // normally with a report of the same shape as the console's. A
            // listing that differs from the undisturbed one says that it is
            // incomplete, unless a fallback made up for the failure.
            bool entryFailed = run.console.find(kEntryError) != std::string::npos;
            bool listed = run.console.find(kRemark) != std::string::npos;
            bool saysIncomplete = run.console.find(kOutOfMemoryWarning) != std::string::npos;
            ok = EndsWith(run.console, kGoodbye) && (entryFailed || listed);
            if (listed && !entryFailed) ok = ok && (run.console == clean.console || saysIncomplete);
            if (listed && run.hasReport) ok = ok && run.report.rfind("\nVypis funkce :\n", 0) == 0;
            // The report is the last listed cycle's: it says so when that
            // cycle's listing on the console does.
            size_t lastRemark = run.console.rfind(kRemark);
            size_t before = lastRemark == 0 || lastRemark == std::string::npos ? std::string::npos
                                                                                : run.console.rfind(kRemark, lastRemark - 1);
            size_t warning = run.console.find(kOutOfMemoryWarning, before == std::string::npos ? 0 : before + 1);
            bool lastIncomplete = warning < lastRemark;
            if (run.hasReport && listed)
                ok = ok && lastIncomplete == (run.report.find(kOutOfMemoryWarning) != std::string::npos);
            if (!entryFailed)
                summary.cutChains += CheckCutChains(run, clean, std::string(name) + " fault at allocation " +
                                                                    std::to_string(nth));
        }
        if (ok) ++summary.passed;

        size_t differ = 0;
        while (differ < run.console.size() && differ < clean.console.size() &&
               run.console[differ] == clean.console[differ])
            ++differ;
        EXPECT_TRUE(ok) << name << " fault at allocation " << nth << " status " << run.status
                        << (run.leaked ? " leaked" : "") << "\nconsole from where it differs:\n"
                        << run.console.substr(differ > 200 ? differ - 200 : 0, 1200);
        if (nth > 100000) break;
    }
    std::filesystem::remove_all(dir);
}

TEST(FaultInjection, EveryAllocationOfWholeRuns) {
    std::string fiveVars = "5\n\n";
    const char outputs[] = "1x01101x0011x1010111x001101x0110";
    for (const char* c = outputs; *c != '\0'; ++c) fiveVars += std::string(1, *c) + "\n";
    fiveVars += "n\nn\n";
    std::string twoCycles = std::string(kTypicalInput, sizeof kTypicalInput - 3) + "a\n" + fiveVars;
    Summary once, onward;
    Exercise("typical", kTypicalInput, false, once);
    Exercise("five variables", fiveVars, false, once);
    Exercise("two cycles", twoCycles, false, once);
    Exercise("typical, failing from then on", kTypicalInput, true, onward);
    Exercise("two cycles, failing from then on", twoCycles, true, onward);
    std::printf("allocation faults: %ld points exercised once, %ld passed, %ld cut a chain; "
                "%ld failing onward, %ld passed, %ld cut a chain\n",
                once.points, once.passed, once.cutChains, onward.points, onward.passed, onward.cutChains);
    EXPECT_GT(once.points, 20);
    EXPECT_GT(once.cutChains, 0);
    EXPECT_GT(onward.cutChains, 0);
}

}  // namespace
