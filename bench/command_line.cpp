/*
 * Keeps one argument list, split by an index into the program name with the defaults and the
 * caller's own arguments. Options are taken out of the caller's part alone, and Initialize passes
 * on whatever remains, so a program takes its own options first or the library reports them as
 * unrecognized.
 */
#include "bench/command_line.h"

#include <benchmark/benchmark.h>

CommandLine::CommandLine(int argc, char** argv, const std::vector<std::string>& defaults) {
    args_.push_back(argc > 0 ? argv[0] : "benchmark");
    args_.insert(args_.end(), defaults.begin(), defaults.end());
    callerStart_ = args_.size();
    for (int i = 1; i < argc; ++i) args_.push_back(argv[i]);
}

bool CommandLine::Take(const std::string& name, bool withValue, std::string* value) {
    std::string prefix = withValue ? name + "=" : name;
    bool found = false;
    for (size_t i = callerStart_; i < args_.size();) {
        bool match = withValue ? args_[i].compare(0, prefix.size(), prefix) == 0 : args_[i] == name;
        if (!match) {
            ++i;
            continue;
        }
        if (withValue) *value = args_[i].substr(prefix.size());
        found = true;
        // The erase moves the next argument to index i, so i stays; with --a=1 --a=2 both go and
        // the value left is 2.
        args_.erase(args_.begin() + static_cast<long>(i));
    }
    return found;
}

std::string CommandLine::TakeOption(const std::string& name, const std::string& fallback) {
    std::string value = fallback;
    Take(name, true, &value);
    return value;
}

bool CommandLine::TakeFlag(const std::string& name) { return Take(name, false, nullptr); }

void CommandLine::AddDefault(const std::string& flag) {
    args_.insert(args_.begin() + static_cast<long>(callerStart_), flag);
    // Moving the boundary keeps Take from examining the new flag and puts the next one after it.
    ++callerStart_;
}

bool CommandLine::Initialize() {
    std::vector<char*> pointers;
    for (std::string& a : args_) pointers.push_back(&a[0]);
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    return !benchmark::ReportUnrecognizedArguments(count, pointers.data());
}

void AddBuildContext() {
    benchmark::AddCustomContext("tarvolin_build_type", TARVOLIN_BUILD_TYPE);
    benchmark::AddCustomContext("tarvolin_compiler", TARVOLIN_COMPILER);
}
