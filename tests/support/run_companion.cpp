#include "tests/support/run_companion.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/run_program.h"

namespace {

CompanionRun RunBesideFiles(const std::string& pla, const std::string& other, const std::string& command,
                            const std::string& outputTo) {
    char pattern[] = "/tmp/tarvolin-pla-XXXXXX";
    const char* made = mkdtemp(pattern);
    CompanionRun run;
    if (made == nullptr) return run;
    std::string dir = made;
    if (!pla.empty()) WriteFileText(dir + "/t.pla", pla);
    if (!other.empty()) WriteFileText(dir + "/o.pla", other);
    std::string out = outputTo.empty() ? "out" : outputTo;
    int status = std::system(("cd " + dir + " && " + command + " >" + out + " 2>err").c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileText(dir + "/out");
    run.err = ReadFileText(dir + "/err");
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace

CompanionRun RunBesidePla(const std::string& pla, const std::string& command, const std::string& outputTo) {
    return RunBesideFiles(pla, std::string(), command, outputTo);
}

CompanionRun RunCompanionOnTwo(const std::string& pla, const std::string& other, const std::string& args) {
    return RunBesideFiles(pla, other, std::string(TARVOLIN_PLA_BINARY) + " " + args, std::string());
}

CompanionRun RunCompanion(const std::string& pla, const std::string& args, const std::string& prefix,
                          const std::string& outputTo) {
    return RunBesidePla(pla, prefix + " " + TARVOLIN_PLA_BINARY + " " + args, outputTo);
}
