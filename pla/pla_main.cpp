// tarvolin-pla: the PLA companion of the minimiser. It turns one output (or
// every output) of a PLA file into the answer lines of the program, to be
// piped into it, minimises the file's outputs itself and writes the result
// as a PLA, or checks that two PLA files give the same function.
#include <cstdio>
#include <cstring>
#include <string>

#include "pla/check_mode.h"
#include "pla/conversion_mode.h"
#include "pla/minimise_mode.h"
#include "pla/standard_output.h"
#include "pla/storage_shortage.h"
#include "tarvolin/version.h"

namespace {

// The adjacent literals join into one string, which goes out through fputs, so a percent sign in
// it would print as it stands. The option names and the limit of 30 inputs are plain text here: a
// change to ReadCommandLine or to the reader's limits has to be repeated by hand.
const char kUsage[] =
    "Usage: tarvolin-pla FILE [OUTPUT] [--complement]\n"
    "       tarvolin-pla FILE --all [--complement]\n"
    "       tarvolin-pla --minimise FILE [OUTPUT] [--complement]\n"
    "       tarvolin-pla --check FILE OTHER\n"
    "       tarvolin-pla --help | --version\n"
    "\n"
    "Writes output OUTPUT (default 0) of the PLA file FILE as the answer lines of\n"
    "tarvolin, so that it can be piped in:\n"
    "\n"
    "    tarvolin-pla alu4.pla 0 | tarvolin\n"
    "\n"
    "The lines are the variable count, an empty line, one 0, 1 or x per state in\n"
    "state order, then n (no table) and n (no further function). The leftmost\n"
    "input column of the PLA is the highest variable and the rightmost is\n"
    "variable 0 (the letter a), so a cube's input part read as a binary number is\n"
    "the state.\n"
    "\n"
    "  --all         one function per output in turn, answering a to the repeat\n"
    "                question between them (the report keeps the last)\n"
    "  --complement  ON and OFF swapped, don't-cares kept: the minimised\n"
    "                complement gives the product of sums by De Morgan\n"
    "  --minimise    no answer lines: the outputs are minimised together, a\n"
    "                product that serves several counted once, and written as a\n"
    "                PLA of the same inputs and outputs (.type f, names kept),\n"
    "                its first line \"# N products, the fewest\" when no cover\n"
    "                has fewer, else \"# N products, at least M\"; with OUTPUT,\n"
    "                that output alone, minimised as tarvolin does, as a PLA of\n"
    "                one output\n"
    "  --check       whether OTHER gives the same function as FILE wherever FILE\n"
    "                cares (its don't-cares may go either way): status 0 when it\n"
    "                does, else 1 with one line naming the first output where\n"
    "                they differ and a cube of states there\n"
    "  --help        this text\n"
    "  --version     the version of the companion\n"
    "\n"
    "Reads .i (0 to 30 inputs for the answer lines, which need a truth table;\n"
    "any number for --minimise), .o, .p (the cubes claimed), .type f, fd (the\n"
    "default), fr, fdr, r or dr, .ilb and .ob (names), .phase (all 1 only), .e,\n"
    "# comments, and the cubes, each on one line or over several:\n"
    "inputs 0, 1, - (or 2), ? (no state: the cube gives nothing), outputs 1 or 4\n"
    "(ON), 0 or 3 (OFF), - or 2 (don't-care), ~ (nothing). A state that is both\n"
    "ON and OFF is an error, as is a file that could be read two ways (a second\n"
    ".i, a cube before .o, ...). Errors go to standard error with the file name\n"
    "and line, with status 1, and nothing to standard output; so does running\n"
    "out of memory.\n";

// Returns the exit status 1 so that a caller can report and leave in one statement. The message is
// an argument of the format, not the format itself, so a percent sign in a file name is printed
// literally.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvolin-pla: %s\n", message.c_str());
    return 1;
}

// Sets no upper limit: "007" and a number of fifty digits both pass, and the text is handed on to
// the mode unconverted.
bool IsDigits(const std::string& text) {
    // Without this test an empty argument would get through the loop unchecked and count as a
    // number.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// What the command line asks for.
struct Command {
    // With --check, output holds the path of the second file instead of an output number.
    std::string path, output;
    // hasOutput is kept apart from the text because an argument may be given and yet be empty.
    bool hasOutput = false, all = false, complement = false, minimise = false, check = false;
};

// Reads the command line into *command: -1 when a mode is to run, else the
// exit status, after the help text or a message.
int ReadCommandLine(int argc, char** argv, Command* command) {
    std::string& path = command->path;
    std::string& output = command->output;
    bool hasPath = false;
    // Options and plain arguments may come in any order, so "FILE --minimise 0" reads like
    // "--minimise FILE 0". Combinations are judged only after the loop, when all flags are known.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Acts at once, so whatever follows is not looked at, while a bad argument before it has
        // already ended the run: "--help --bogus" prints the text, "--bogus --help" is an error.
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return FinishStandardOutput();
        }
        if (std::strcmp(arg, "--version") == 0) {
            // TARVOLIN_VERSION has to be a string literal, since it is joined to its neighbours at
            // compile time.
            std::fputs("tarvolin-pla " TARVOLIN_VERSION "\n", stdout);
            return FinishStandardOutput();
        }
        if (std::strcmp(arg, "--all") == 0) {
            command->all = true;
        } else if (std::strcmp(arg, "--complement") == 0) {
            command->complement = true;
        } else if (std::strcmp(arg, "--minimise") == 0) {
            command->minimise = true;
        } else if (std::strcmp(arg, "--check") == 0) {
            // Has to stand before the tests for a leading dash below, as do the other known
            // options, or it would be refused as unknown.
            command->check = true;
        } else if (arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9') {
            // Tested before the unknown options so that "-1" gets a message about numbering. It
            // holds wherever the argument stands, also in the place of a file.
            return Fail(std::string("the output '") + arg + "' is negative: outputs are numbered from 0");
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" is let through and taken as a plain argument.
            return Fail(std::string("unknown option ") + arg + " (see --help)");
        } else if (!hasPath) {
            path = arg;
            hasPath = true;
        } else if (!command->hasOutput) {
            output = arg;
            command->hasOutput = true;
        } else {
            return Fail("too many arguments (see --help)");
        }
    }
    // An empty first argument sets hasPath but leaves path empty, hence both tests.
    if (!hasPath || path.empty()) return Fail("no PLA file given (see --help)");
    // Returns before the digit test below, which would refuse a second file name such as "b.pla".
    if (command->check) {
        // The second file stands where an output number would.
        if (command->all || command->complement || command->minimise)
            return Fail("--check takes two PLA files and no other option (see --help)");
        if (!command->hasOutput || output.empty()) return Fail("--check takes two PLA files (see --help)");
        return -1;
    }
    if (command->all && command->hasOutput) return Fail("give either an OUTPUT or --all, not both");
    if (command->all && command->minimise) return Fail("--minimise takes every output without --all (see --help)");
    // Checks the form only; whether the file has such an output is not known before it is read.
    if (command->hasOutput && !IsDigits(output)) return Fail("the output '" + output + "' is not a number from 0 up");
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the command line is read because --help and --version already write to standard
    // output, and the place where the output begins must be noted first.
    StartStandardOutput();
    Command command;
    {
        // Lives only in this block: its destructor puts the earlier new-handler back before a mode
        // runs. Command is declared outside so that its strings outlast it.
        ShortageLine shortageLine;  // the command line's texts and messages
        int status = ReadCommandLine(argc, argv, &command);
        // Both 0 (help or version written) and 1 (an error) end the run here; only -1 goes on.
        if (status >= 0) return status;
    }
    if (command.check) return RunCheckMode(command.path, command.output);
    // Null tells a mode that no OUTPUT was given, which differs from "0": by the usage text,
    // --minimise then takes all outputs together. The pointer refers into command, which lives
    // until main returns.
    const std::string* chosen = command.hasOutput ? &command.output : nullptr;
    if (command.minimise) return RunMinimiseMode(command.path, chosen, command.complement);
    return RunConversionMode(command.path, chosen, command.all, command.complement);
}
