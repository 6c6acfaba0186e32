#ifndef TARVOLIN_TESTS_RUN_PROGRAM_H
#define TARVOLIN_TESTS_RUN_PROGRAM_H

#include <cstdint>
#include <string>
#include <vector>

// Runs the built program in a fresh temporary directory with the given text
// as its standard input, and collects what it wrote.
struct ProgramRun {
    std::string console;   // what it wrote to standard output (see RunLimits)
    int64_t consoleBytes = 0; // how much it wrote there, kept or not
    std::string errors;    // what it wrote to standard error
    int status = -1;       // exit status, or -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, or 0
    bool timedOut = false; // killed after RunLimits::timeoutSeconds
    double seconds = 0;    // how long it ran
    bool hasReport = false;
    std::string report;    // contents of sollution.txt when it is a regular file
    std::string dir;       // the directory it ran in (removed by the destructor)

    ProgramRun() = default;
    ProgramRun(ProgramRun&& other) noexcept;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();
};

// What a run is given besides its input.
struct RunLimits {
    const char* binary = nullptr;   // the program to run; null: the built tarvolin
    int64_t addressSpaceBytes = 0;  // RLIMIT_AS of the program; 0: none
    int64_t fileSizeBytes = 0;      // RLIMIT_FSIZE of the program; 0: none
    int signal = 0;                 // sent signalAfterMs after the start; 0: none
    int signalAfterMs = 0;
    int64_t signalAfterConsoleBytes = 0;  // when not 0: the signal is sent once the console has this much
    int64_t closeConsoleAfterBytes = 0;   // the console's reader goes away after this much, as `| head -c`; 0: never
    bool closeStdout = false;       // the program starts with standard output closed (`>&-`)
    std::vector<int> ignoredSignals;  // ignored when the program starts, as under nohup
    std::string stdoutPath;         // standard output goes there; empty: to the test
    size_t consoleTailBytes = 0;    // keep only the last bytes of the console; 0: all
    bool keepReport = true;         // read the report into ProgramRun::report
    int timeoutSeconds = 120;       // then the program is killed
    int64_t runAsUser = -1;         // the program runs as this uid, its gid the same and no other
                                    // groups (a root test drops to it in the child); -1: as the test
};

// Runs in a new directory; prepare, when given, runs there first.
ProgramRun RunProgram(const std::string& input, void (*prepare)(const std::string& dir) = nullptr);
// The same with limits.
ProgramRun RunProgramWith(const std::string& input, const RunLimits& limits,
                          void (*prepare)(const std::string& dir) = nullptr);
// Runs again in the directory of an earlier run, keeping its files.
void RunProgramIn(ProgramRun& run, const std::string& input, const RunLimits& limits = RunLimits());

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

#endif
