#ifndef TARVOLIN_BENCH_COMMAND_LINE_H
#define TARVOLIN_BENCH_COMMAND_LINE_H

#include <string>
#include <vector>

// The command line of a benchmark program: Google Benchmark's flags, with
// the program's defaults put before the caller's so that the caller's win,
// and the program's own options, taken out before the library reads the
// rest.
class CommandLine {
public:
    // The caller's arguments after the defaults (each "--benchmark_...=...").
    CommandLine(int argc, char** argv, const std::vector<std::string>& defaults);

    // Takes out every "name=VALUE" (name with its "--") and returns the last
    // VALUE, or fallback when there is none.
    std::string TakeOption(const std::string& name, const std::string& fallback);
    // Takes out every bare "name"; true when there was one.
    bool TakeFlag(const std::string& name);
    // Puts a library flag after the defaults, before the caller's arguments.
    void AddDefault(const std::string& flag);

    // Hands what is left to the library (which may print its help and end
    // the process). Returns false, after a message, when an argument is
    // neither the library's nor taken out.
    bool Initialize();

private:
    // Takes out every argument that is name or, withValue, starts with
    // "name="; *value gets the last one's VALUE. True when there was one.
    bool Take(const std::string& name, bool withValue, std::string* value);

    std::vector<std::string> args_;  // the program name, the defaults, the caller's
    size_t callerStart_;             // where the caller's arguments start
};

// Adds the build of the program measured (CMake's build type and the
// compiler) to the context that heads every report.
void AddBuildContext();

#endif
