#include "tests/support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

namespace {

[[noreturn]] void StartProgram(const ProgramRun& run, const RunLimits& limits, const std::string& inPath,
                               int consoleFd) {
    if (chdir(run.dir.c_str()) != 0) _exit(126);
    int in = open(inPath.c_str(), O_RDONLY);
    int err = open(".errors", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = consoleFd;
    if (!limits.stdoutPath.empty()) out = open(limits.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (limits.closeStdout) close(1);
    for (int signal : limits.ignoredSignals) std::signal(signal, SIG_IGN);
    // A signal that dumps core (SIGQUIT) leaves no core file in the directory.
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (limits.addressSpaceBytes > 0) {
        struct rlimit r = {static_cast<rlim_t>(limits.addressSpaceBytes), static_cast<rlim_t>(limits.addressSpaceBytes)};
        setrlimit(RLIMIT_AS, &r);
    }
    if (limits.fileSizeBytes > 0) {
        struct rlimit r = {static_cast<rlim_t>(limits.fileSizeBytes), static_cast<rlim_t>(limits.fileSizeBytes)};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    if (limits.runAsUser >= 0) {
        auto id = static_cast<uid_t>(limits.runAsUser);
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(126);
    }
    const char* binary = limits.binary != nullptr ? limits.binary : TARVOLIN_BINARY;
    execl(binary, binary, static_cast<char*>(nullptr));
    _exit(127);
}

void KeepTail(std::string& text, size_t tail) {
    if (tail != 0 && text.size() > 2 * tail) text.erase(0, text.size() - tail);
}

// Milliseconds since start.
long ElapsedMs(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Reads the program's console from consoleFd (closed here) until every
// writer has gone, or the reader is told to go first, then waits for the
// program to end; sends the signal on the way when asked to, and kills the
// program at the timeout. Returns its wait status.
int FollowProgram(pid_t pid, int consoleFd, const RunLimits& limits, std::chrono::steady_clock::time_point start,
                  ProgramRun& run) {
    bool signalled = limits.signal == 0;
    int wstatus = 0;
    char buffer[1 << 16];
    for (;;) {
        constexpr int kWaitMs = 10;
        if (!signalled) {
            bool due = limits.signalAfterConsoleBytes > 0 ? run.consoleBytes >= limits.signalAfterConsoleBytes
                                                          : ElapsedMs(start) >= limits.signalAfterMs;
            if (due) {
                kill(pid, limits.signal);
                signalled = true;
            }
        }
        if (ElapsedMs(start) > limits.timeoutSeconds * 1000L) {
            kill(pid, SIGKILL);
            run.timedOut = true;
            break;
        }
        if (consoleFd < 0) {
            if (waitpid(pid, &wstatus, WNOHANG) == pid) return wstatus;
            poll(nullptr, 0, kWaitMs);
            continue;
        }
        struct pollfd p = {consoleFd, POLLIN, 0};
        if (poll(&p, 1, kWaitMs) <= 0) continue;
        ssize_t got = read(consoleFd, buffer, sizeof buffer);
        if (got > 0) {
            run.console.append(buffer, static_cast<size_t>(got));
            run.consoleBytes += got;
            KeepTail(run.console, limits.consoleTailBytes);
        }
        bool leave = limits.closeConsoleAfterBytes > 0 && run.consoleBytes >= limits.closeConsoleAfterBytes;
        if (got <= 0 || leave) {  // every writer has gone, or the reader goes
            close(consoleFd);
            consoleFd = -1;
        }
    }
    if (consoleFd >= 0) close(consoleFd);
    waitpid(pid, &wstatus, 0);
    return wstatus;
}

}  // namespace

void RunProgramIn(ProgramRun& run, const std::string& input, const RunLimits& limits) {
    std::string inPath = run.dir + "/.input";
    WriteFileText(inPath, input);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        StartProgram(run, limits, inPath, pipeFds[1]);
    }
    close(pipeFds[1]);
    run.console.clear();
    run.consoleBytes = 0;
    int wstatus = FollowProgram(pid, pipeFds[0], limits, start, run);
    run.seconds = ElapsedMs(start) / 1000.0;
    if (limits.consoleTailBytes != 0 && run.console.size() > limits.consoleTailBytes)
        run.console.erase(0, run.console.size() - limits.consoleTailBytes);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    run.errors = ReadFileText(run.dir + "/.errors");
    std::string reportPath = run.dir + "/sollution.txt";
    struct stat info;
    run.hasReport = lstat(reportPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    run.report = run.hasReport && limits.keepReport ? ReadFileText(reportPath) : std::string();
}

ProgramRun RunProgramWith(const std::string& input, const RunLimits& limits,
                          void (*prepare)(const std::string& dir)) {
    ProgramRun run;
    char pattern[] = "/tmp/tarvolin-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    run.dir = dir != nullptr ? dir : "/tmp";
    if (prepare != nullptr) prepare(run.dir);
    RunProgramIn(run, input, limits);
    return run;
}

ProgramRun RunProgram(const std::string& input, void (*prepare)(const std::string& dir)) {
    return RunProgramWith(input, RunLimits(), prepare);
}

ProgramRun::ProgramRun(ProgramRun&& other) noexcept
    : console(std::move(other.console)),
      errors(std::move(other.errors)),
      status(other.status),
      signal(other.signal),
      timedOut(other.timedOut),
      seconds(other.seconds),
      hasReport(other.hasReport),
      report(std::move(other.report)),
      dir(std::move(other.dir)) {
    other.dir.clear();
}

ProgramRun::~ProgramRun() {
    if (dir.empty() || dir == "/tmp") return;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
