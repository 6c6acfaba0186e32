#ifndef TARVOLIN_TESTS_RUN_COMPANION_H
#define TARVOLIN_TESTS_RUN_COMPANION_H

#include <string>

// Runs the built PLA companion, or another command, in a fresh temporary
// directory (removed after) and collects what it wrote.
struct CompanionRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The PLA text, when not empty, is written to t.pla in the directory; the
// command line is `tarvolin-pla ARGS`, run by the shell after the shell
// commands of prefix (such as "ulimit -v 50000;"), standard output going
// to outputTo: `>outputTo` (such as "/dev/full", or ">out" to append to
// the directory's file out), `>out` when empty. CompanionRun::out is the
// text of the directory's file out afterwards (empty when there is none).
CompanionRun RunCompanion(const std::string& pla, const std::string& args, const std::string& prefix = "",
                          const std::string& outputTo = "");
// The same with a second PLA text written to o.pla beside t.pla.
CompanionRun RunCompanionOnTwo(const std::string& pla, const std::string& other, const std::string& args);
// The same for any shell command in place of the companion.
CompanionRun RunBesidePla(const std::string& pla, const std::string& command, const std::string& outputTo = "");

#endif
