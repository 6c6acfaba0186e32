// The report file and the console under hazards: links, FIFOs, a file-size
// limit, signals, a closed pipe, a closed or full standard output. The
// earlier report is kept whole or replaced whole, no temporary file is left,
// and a failure is never success. Each runs both on the program as built
// (an unnamed temporary report) and on its build with the named fallback.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/test_functions.h"

namespace {

const std::string kEarlier = "the earlier report\n";

void PutEarlierReport(const std::string& dir) { WriteFileText(dir + "/sollution.txt", kEarlier); }

// The names in the run's directory that the program may have left there.
std::vector<std::string> LeftOver(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != ".input" && name != ".errors" && name != "sollution.txt" &&
            name != "victim")
            names.push_back(name);
    }
    closedir(d);
    return names;
}

const std::string kTypicalReport = std::string(kTypicalTable) + kTypicalGenerations + kTypicalChart;

// The two ways of keeping the temporary report.
struct Program {
    const char* name;
    const char* binary;
} const kPrograms[] = {
    {"unnamed temporary", TARVOLIN_BINARY},
    {"named temporary", TARVOLIN_NAMED_REPORT_BINARY},
};

RunLimits LimitsFor(const Program& program) {
    RunLimits limits;
    limits.binary = program.binary;
    return limits;
}

// An 11-variable tautology: a listing of 26 MB, so that a run stopped after
// its first megabyte of console (ahead of it by at most what the buffers
// and the pipe hold, some 10 MB) stops in mid-listing.
const std::string& LongListingInput() {
    static const std::string input = DialogInput(11, std::string(1 << 11, '1'));
    return input;
}
constexpr int64_t kMidListingBytes = int64_t(1) << 20;

// Its report, from a run undisturbed.
const std::string& LongListingReport() {
    static const std::string report = RunProgram(LongListingInput()).report;
    return report;
}

TEST(ReportHazards, LinksAndFifosAreReplacedNotWrittenThrough) {
    struct Case { const char* name; void (*prepare)(const std::string& dir); } cases[] = {
        {"link to another file",
         [](const std::string& dir) {
             WriteFileText(dir + "/victim", kEarlier);
             if (symlink("victim", (dir + "/sollution.txt").c_str()) != 0) std::abort();
         }},
        {"dangling link", [](const std::string& dir) {
             if (symlink("victim", (dir + "/sollution.txt").c_str()) != 0) std::abort();
         }},
        {"FIFO without a reader", [](const std::string& dir) {
             if (mkfifo((dir + "/sollution.txt").c_str(), 0644) != 0) std::abort();
         }},
    };
    for (const Program& program : kPrograms) {
        for (const auto& c : cases) {
            std::string what = std::string(program.name) + ", " + c.name;
            RunLimits limits = LimitsFor(program);
            limits.timeoutSeconds = 20;
            ProgramRun run = RunProgramWith(kTypicalInput, limits, c.prepare);
            EXPECT_FALSE(run.timedOut) << what;
            EXPECT_EQ(run.status, 0) << what;
            ASSERT_TRUE(run.hasReport) << what;
            EXPECT_EQ(run.report, kTypicalReport) << what;
            EXPECT_NE(run.console.find(kRemark), std::string::npos) << what;
            struct stat info;
            if (lstat((run.dir + "/victim").c_str(), &info) == 0) {
                EXPECT_EQ(ReadFileText(run.dir + "/victim"), kEarlier) << what;
            }
            EXPECT_TRUE(LeftOver(run.dir).empty()) << what;
        }
    }
}

TEST(ReportHazards, ReportModeFollowsTheUmask) {
    for (const Program& program : kPrograms) {
        for (mode_t mask : {022, 077}) {
            mode_t before = umask(mask);
            ProgramRun run = RunProgramWith(kTypicalInput, LimitsFor(program));
            umask(before);
            struct stat info;
            ASSERT_EQ(stat((run.dir + "/sollution.txt").c_str(), &info), 0) << program.name;
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << program.name << " umask " << mask;
        }
    }
}

// The user the program runs as where permissions are tested: the tests'
// own, or, where they run as root (whom no permission stops), the spare
// uid 65534, dropped to in the child. -1 with *why when it cannot run so.
int64_t UnprivilegedUser(std::string* why) {
    if (geteuid() != 0) return geteuid();
    constexpr uid_t kSpare = 65534;
    pid_t pid = fork();
    if (pid == 0) {
        bool runs = setgroups(0, nullptr) == 0 && setgid(kSpare) == 0 && setuid(kSpare) == 0;
        for (const Program& program : kPrograms) runs = runs && access(program.binary, X_OK) == 0;
        _exit(runs ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "the tests run as root and cannot run the program as uid 65534";
        return -1;
    }
    return kSpare;
}

// An earlier report is replaced only where the user may write it, as
// opening it for writing would allow, and the new one keeps its permission
// bits, whatever the umask. The directory is shared (anyone may write it).
TEST(ReportHazards, EarlierReportKeepsItsPermissions) {
    std::string why;
    int64_t user = UnprivilegedUser(&why);
    if (user < 0) GTEST_SKIP() << why;
    struct Case { const char* name; mode_t mode; bool theUsers; mode_t mask; bool replaced; } cases[] = {
        {"the user's, read-only", 0400, true, 022, false},
        {"the user's, 0600", 0600, true, 022, true},
        {"the user's, 0664, under the umask 077", 0664, true, 077, true},
        {"another user's, 0644", 0644, false, 022, false},
        {"another user's that anyone may write", 0666, false, 077, true},
    };
    std::string leftOut;
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            std::string what = std::string(program.name) + ", " + c.name;
            if (!c.theUsers && geteuid() != 0) {
                leftOut += (leftOut.empty() ? "" : "; ") + what;
                continue;
            }
            ProgramRun run;
            char pattern[] = "/tmp/tarvolin-test-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            run.dir = pattern;
            std::string report = run.dir + "/sollution.txt";
            PutEarlierReport(run.dir);
            uid_t owner = c.theUsers ? static_cast<uid_t>(user) : 0;
            ASSERT_EQ(chmod(run.dir.c_str(), 0777), 0);
            ASSERT_EQ(chmod(report.c_str(), c.mode), 0);
            ASSERT_EQ(chown(report.c_str(), owner, owner), 0);
            RunLimits limits = LimitsFor(program);
            limits.runAsUser = user;
            mode_t before = umask(c.mask);
            RunProgramIn(run, kTypicalInput, limits);
            umask(before);
            EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
            EXPECT_EQ(run.report, c.replaced ? kTypicalReport : kEarlier) << what;
            EXPECT_NE(run.console.find(c.replaced ? kRemark : kCannotWrite), std::string::npos) << what;
            EXPECT_NE(run.console.find(" = \n"), std::string::npos) << what;  // the minimisation is shown
            struct stat info;
            ASSERT_EQ(stat(report.c_str(), &info), 0) << what;
            EXPECT_EQ(info.st_mode & 07777, c.mode) << what;
            EXPECT_TRUE(LeftOver(run.dir).empty()) << what;
        }
    }
    if (!leftOut.empty()) GTEST_SKIP() << "no other user's report can be made without root: left out " << leftOut;
}

TEST(ReportHazards, OversizedReportKeepsTheEarlierOne) {
    // A 7-variable function: a report of several kilobytes against a limit
    // of one. The console is a pipe, which the limit does not touch.
    std::string outputs = SeededRandomOutputs(3, 7, 0.5, 0.1);
    for (const Program& program : kPrograms) {
        RunLimits limits = LimitsFor(program);
        limits.fileSizeBytes = 1024;
        ProgramRun run = RunProgramWith(DialogInput(7, outputs), limits, PutEarlierReport);
        EXPECT_EQ(run.status, 0) << program.name;
        EXPECT_EQ(run.signal, 0) << program.name;
        EXPECT_NE(run.console.find(kCannotWrite), std::string::npos) << program.name;
        EXPECT_EQ(run.console.find(kRemark), std::string::npos) << program.name;
        EXPECT_NE(run.console.find(" = \n"), std::string::npos) << program.name;  // the minimisation is shown
        EXPECT_EQ(ReadFileText(run.dir + "/sollution.txt"), kEarlier) << program.name;
        EXPECT_TRUE(LeftOver(run.dir).empty()) << program.name;
    }
}

TEST(ReportHazards, SignalDuringARunLeavesTheEarlierReport) {
    // A random 12-variable function: a cover search cut off after seconds,
    // while the report is open.
    const std::string input = DialogInput(12, SeededRandomOutputs(12, 12, 0.5, 0.1));
    for (const Program& program : kPrograms) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            RunLimits limits = LimitsFor(program);
            limits.signal = sig;
            limits.signalAfterMs = 300;
            ProgramRun run = RunProgramWith(input, limits, PutEarlierReport);
            EXPECT_EQ(run.signal, sig) << program.name;
            EXPECT_EQ(ReadFileText(run.dir + "/sollution.txt"), kEarlier) << program.name << " " << sig;
            EXPECT_TRUE(LeftOver(run.dir).empty()) << program.name << " " << sig;
        }
    }
}

TEST(ReportHazards, EndingInMidListingLeavesOnlyTheEarlierReport) {
    // A closed pipe (`| head -c`), SIGQUIT and SIGTERM end the process in
    // the middle of a long listing, and so does SIGKILL, which no handler
    // sees: only the unnamed temporary file goes with it.
    struct Case { const char* name; int signal; bool namedToo; } cases[] = {
        {"closed pipe", 0, true}, {"SIGQUIT", SIGQUIT, true}, {"SIGTERM", SIGTERM, true}, {"SIGKILL", SIGKILL, false}};
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            if (program.binary != kPrograms[0].binary && !c.namedToo) continue;
            std::string what = std::string(program.name) + ", " + c.name;
            RunLimits limits = LimitsFor(program);
            limits.consoleTailBytes = 1 << 16;
            if (c.signal != 0) {
                limits.signal = c.signal;
                limits.signalAfterConsoleBytes = kMidListingBytes;
            } else {
                limits.closeConsoleAfterBytes = kMidListingBytes;
            }
            ProgramRun run = RunProgramWith(LongListingInput(), limits, PutEarlierReport);
            EXPECT_FALSE(run.timedOut) << what;
            EXPECT_EQ(run.signal, c.signal != 0 ? c.signal : SIGPIPE) << what;
            EXPECT_EQ(ReadFileText(run.dir + "/sollution.txt"), kEarlier) << what;
            EXPECT_TRUE(LeftOver(run.dir).empty()) << what << ": " << (LeftOver(run.dir).empty() ? "" : LeftOver(run.dir)[0]);
        }
    }
}

TEST(ReportHazards, SignalsIgnoredAtTheStartStayIgnored) {
    // As under nohup, or after trap '' HUP INT in a script.
    ASSERT_FALSE(LongListingReport().empty());
    for (const Program& program : kPrograms) {
        for (int sig : {SIGHUP, SIGINT}) {
            RunLimits limits = LimitsFor(program);
            limits.consoleTailBytes = 1 << 16;
            limits.ignoredSignals = {SIGHUP, SIGINT};
            limits.signal = sig;
            limits.signalAfterConsoleBytes = kMidListingBytes;
            ProgramRun run = RunProgramWith(LongListingInput(), limits, PutEarlierReport);
            EXPECT_EQ(run.signal, 0) << program.name << " " << sig;
            EXPECT_EQ(run.status, 0) << program.name << " " << sig;
            EXPECT_TRUE(run.report == LongListingReport()) << program.name << " " << sig;
            EXPECT_TRUE(LeftOver(run.dir).empty()) << program.name << " " << sig;
        }
    }
}

TEST(ReportHazards, UnwritableConsoleIsNotSuccess) {
    // A full device, and a standard output closed at the start, which the
    // report must not take the place of: a long listing, whose console
    // goes out while the report is open.
    for (const Program& program : kPrograms) {
        for (bool closed : {false, true}) {
            std::string what = std::string(program.name) + (closed ? ", closed" : ", full");
            RunLimits limits = LimitsFor(program);
            if (closed)
                limits.closeStdout = true;
            else
                limits.stdoutPath = "/dev/full";
            const std::string& input = closed ? LongListingInput() : std::string(kTypicalInput);
            ProgramRun run = RunProgramWith(input, limits);
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_EQ(run.errors, "Standardni vystup nelze zapsat !\n") << what;
            EXPECT_TRUE(run.report == (closed ? LongListingReport() : kTypicalReport)) << what;
            EXPECT_TRUE(LeftOver(run.dir).empty()) << what;
        }
    }
}

}  // namespace
