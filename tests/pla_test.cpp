// The PLA companion: answer lines from PLA texts, its messages on bad input,
// and the whole path from a PLA file through the minimiser.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace std::string_literals;

#include "pla/pla_source.h"
#include "pla/storage_shortage.h"
#include "tests/support/run_companion.h"
#include "tests/support/run_program.h"
#include "tests/support/shared_data.h"

namespace {

// Runs tarvolin-pla on the PLA text, written as t.pla, with the file name
// and the arguments given.
CompanionRun Convert(const std::string& pla, const std::string& args, const std::string& file = "t.pla") {
    return RunCompanion(pla, file + " " + args);
}

// Answer lines for the outputs given as one character per state.
std::string Lines(int vars, const std::string& outputs, const char* ending = "n\nn\n") {
    std::string text = std::to_string(vars) + "\n\n";
    for (char c : outputs) text += std::string(1, c) + "\n";
    return text + ending;
}

TEST(PlaCompanion, AnswerLinesOfEachType) {
    // Two inputs: state = the input part read as a binary number.
    struct Case { const char* name; std::string pla; std::string args; std::string lines; } cases[] = {
        {"fd by default, unlisted states OFF", ".i 2\n.o 1\n01 1\n1- -\n.e\n", "", Lines(2, "01xx")},
        {"f: only ON cubes", ".i 2\n.o 1\n.type f\n0- 1\n11 -\n", "", Lines(2, "1100")},
        {"fd: a DC cube outweighs an ON cube", ".i 2\n.o 1\n.type fd\n-1 1\n11 -\n", "", Lines(2, "010x")},
        {"fr: unlisted states don't-care", ".i 2\n.o 1\n.type fr\n00 1\n11 0\n", "", Lines(2, "1xx0")},
        {"fdr", ".i 2\n.o 1\n.type fdr\n00 1\n01 -\n1- 0\n", "", Lines(2, "1x00")},
        {"r: the rest is ON", ".i 2\n.o 1\n.type r\n1- 0\n", "", Lines(2, "1100")},
        {"dr", ".i 2\n.o 1\n.type dr\n00 -\n1- 0\n", "", Lines(2, "x100")},
        {"second of two outputs, 2 and 4 and ~", ".i 2\n.o 2\n0- 14\n1- ~2\n", "1", Lines(2, "11xx")},
        {"~ means nothing", ".i 2\n.o 2\n0- 1~\n", "1", Lines(2, "0000")},
        {"complement keeps don't-cares", ".i 2\n.o 1\n01 1\n1- -\n", "--complement", Lines(2, "10xx")},
        {"input 2 is a dash, comments and names pass", "# test\n.i 2 # two\n.o 1\n.ilb a b\n.ob y\n.p 1\n2 1 1\n.e\n",
         "", Lines(2, "0101")},
        {"a title before .i", "title\n.i 1\n.o 1\n1 1\n", "", Lines(1, "01")},
        {"? in an input part covers no state", ".i 2\n.o 1\n?1 1\n11 1\n", "", Lines(2, "0001")},
        {"fewer output names than outputs, as in the field", ".i 1\n.o 2\n.ob y\n1 11\n", "1", Lines(1, "01")},
        {"CRLF line ends", ".i 1\r\n.o 1\r\n1 1\r\n", "", Lines(1, "01")},
        {"a UTF-8 byte-order mark before .i", "\xef\xbb\xbf.i 1\n.o 1\n1 1\n", "", Lines(1, "01")},
        {"a phase of every output as it stands", ".i 1\n.o 2\n.phase 11\n1 11\n", "1", Lines(1, "01")},
        {"nothing is read after .e", ".i 1\n.o 1\n1 1\n.e\n.i 5\n0 0\n", "", Lines(1, "01")},
        {"no inputs", ".i 0\n.o 1\n 1\n", "", Lines(0, "1")},
        {"--all: every output, a between them", ".i 1\n.o 3\n1 100\n0 011\n", "--all",
         Lines(1, "01", "n\na\n") + Lines(1, "10", "n\na\n") + Lines(1, "10")},
    };
    for (const auto& c : cases) {
        CompanionRun got = Convert(c.pla, c.args);
        EXPECT_EQ(got.status, 0) << c.name << ": " << got.err;
        EXPECT_EQ(got.out, c.lines) << c.name;
        EXPECT_EQ(got.err, "") << c.name;
    }
}

// Each bad file, and each file that could be read in more than one way,
// gets one line that says what is wrong and where, status 1 and no answers.
TEST(PlaCompanion, BadInputGetsOneLineAndNoAnswers) {
    struct Case { const char* name; std::string pla; std::string args; std::string message; std::string file = "t.pla"; } cases[] = {
        {"unreadable file", "", "", "t.pla: cannot read the file (No such file or directory)"},
        {"a directory", "", "", ".: is a directory", "."},
        {"an empty file", "", "", "/dev/null: the file is empty", "/dev/null"},
        {"only a line end", "\n", "", "t.pla:1: no .i line: the number of inputs is missing"},
        {"missing .i", ".o 1\n", "", "t.pla:1: no .i line: the number of inputs is missing"},
        {"a byte-order mark leaves the lines their numbers", "\xef\xbb\xbf.i 2 3\n.o 1\n01 1\n", "",
         "t.pla:1: '.i 2 3': .i takes one whole number"},
        {"a byte-order mark past the start", ".i 2\n.o 1\n\xef\xbb\xbf" "01 1\n", "",
         "t.pla:3: a cube of 6 values; 2 inputs and 1 outputs make 3"},
        {"missing .o", ".i 1\n", "", "t.pla:1: no .o line: the number of outputs is missing"},
        {"more than 30 inputs", ".i 31\n.o 1\n", "", "t.pla:1: .i 31: the answer lines need a truth table, of at most 30 inputs; --minimise has no such limit"},
        {"inputs past any integer", ".i 99999999999999999999\n.o 1\n", "",
         "t.pla:1: .i 99999999999999999999: the answer lines need a truth table, of at most 30 inputs; --minimise has no such limit"},
        {"outputs too many", ".i 1\n.o 2000000\n", "", "t.pla:2: .o 2000000: at most 1000000 outputs are supported"},
        {"no outputs", ".i 1\n.o 0\n", "", "t.pla:2: .o 0: the file has no output"},
        {".o without its number", ".i 1\n.o\n", "", "t.pla:2: .o needs a whole number, not ''"},
        {".i with a sign", ".i +2\n.o 1\n", "", "t.pla:1: .i needs a whole number, not '+2'"},
        {".i 2 3", ".i 2 3\n.o 1\n01 1\n", "", "t.pla:1: '.i 2 3': .i takes one whole number"},
        {".p 4 cubes", ".i 2\n.o 1\n.p 4 cubes\n", "", "t.pla:3: '.p 4 cubes': .p takes one whole number"},
        {".type fd fr", ".i 2\n.o 1\n.type fd fr\n", "", "t.pla:3: '.type fd fr': .type takes one of f, fd, fr, fdr, r or dr"},
        {"a second .i after cubes", ".i 2\n.o 1\n01 1\n.i 3\n001 1\n", "", "t.pla:4: a second .i line (the first is line 1)"},
        {"a second .o after cubes", ".i 2\n.o 1\n01 1\n.o 2\n", "", "t.pla:4: a second .o line (the first is line 2)"},
        {"a second .o before cubes", ".i 2\n.o 1\n.o 1\n", "", "t.pla:3: a second .o line (the first is line 2)"},
        {"a second .p", ".i 1\n.o 1\n.p 1\n1 1\n.p 1\n", "", "t.pla:5: a second .p line (the first is line 3)"},
        {"a second .ob", ".i 1\n.o 1\n.ob y\n.ob z\n", "", "t.pla:4: a second .ob line (the first is line 3)"},
        {".type after cubes", ".i 1\n.o 1\n1 1\n.type fr\n", "",
         "t.pla:4: .type after the cubes: it must come before the first (line 3)"},
        {"a cube before .o", ".i 2\n01 1\n.o 1\n11 1\n", "", "t.pla:2: a cube before the .o line: its width is not known"},
        {"a cube before .i", "# f\n01 1\n.i 2\n.o 1\n", "", "t.pla:2: a cube before the .i line: its width is not known"},
        {"cube of the wrong width", ".i 2\n.o 1\n01 1\n011 1\n", "", "t.pla:4: a cube of 4 values; 2 inputs and 1 outputs make 3"},
        {"a NUL in a cube", ".i 2\n.o 1\n0\0" "1 1\n"s, "", "t.pla:3: byte 0 (a control character) in a cube of 3 values"},
        {"a vertical tab in a cube", ".i 2\n.o 1\n01\v1\n", "", "t.pla:3: byte 11 (a control character) in a cube of 3 values"},
        {"an escape in a cube", ".i 2\n.o 1\n0\x1b" "11\n", "", "t.pla:3: byte 27 (a control character) in a cube of 3 values"},
        {"a form feed in a keyword", ".i\f2\n.o 1\n", "", "t.pla:1: byte 12 (a control character) in a keyword line"},
        {"a NUL before .i", "x\0\n.i 1\n.o 1\n"s, "", "t.pla:1: byte 0 (a control character) in a line before .i and .o"},
        {".p too large", ".i 2\n.o 1\n.p 99999999\n01 1\n", "", "t.pla:3: .p 99999999: too large, at most 10000000 cubes are read"},
        {"cut short before the cubes .p announces", ".i 1\n.o 1\n.p 2\n1 1\n", "",
         "t.pla:4: ends after 1 of the 2 cubes that .p announces"},
        {"a keyword inside a cube", ".i 4\n.o 1\n01\n# not yet\n.e\n", "", "t.pla:3: a cube of 2 values; 4 inputs and 1 outputs make 5"},
        {"the end inside a cube", ".i 4\n.o 1\n1 1\n01\n", "", "t.pla:3: a cube of 4 values; 4 inputs and 1 outputs make 5"},
        {"a line past the end of its cube", ".i 2\n.o 1\n01\n1 0\n", "", "t.pla:3: a cube of 4 values; 2 inputs and 1 outputs make 3"},
        {"unknown input value", ".i 2\n.o 1\n0x 1\n", "", "t.pla:3: 'x' is not an input value (0, 1, -, 2 or ?)"},
        {"a byte past ASCII", ".i 2\n.o 1\n0\xc3 1\n", "", "t.pla:3: byte 195 is not an input value (0, 1, -, 2 or ?)"},
        {"unknown output value", ".i 2\n.o 1\n01 5\n", "", "t.pla:3: '5' is not an output value (1, 0, -, ~, 2, 3 or 4)"},
        {"unknown type", ".i 1\n.o 1\n.type fx\n", "", "t.pla:3: unknown .type 'fx' (f, fd, fr, fdr, r or dr)"},
        {"ON and OFF at once", ".i 2\n.o 1\n.type fr\n0- 1\n-1 0\n", "", "t.pla:5: state 1 of output 0 is both ON and OFF"},
        {"a conflict in a later output writes nothing either", ".i 1\n.o 2\n.type fr\n1 11\n- 10\n", "--all",
         "t.pla:5: state 1 of output 1 is both ON and OFF"},
        {"a conflict in an output other than the one asked for", ".i 1\n.o 2\n.type fdr\n1 11\n- 10\n", "0",
         "t.pla:5: state 1 of output 1 is both ON and OFF"},
        {"multiple-valued", ".i 1\n.o 1\n.mv 3 1 2 2\n", "", "t.pla:3: .mv: multiple-valued PLAs are not supported"},
        {"a complemented phase", ".i 1\n.o 2\n.phase 10\n1 11\n", "",
         "t.pla:3: '.phase 10': .phase other than all 1 (every output as it stands) is not supported"},
        {"a phase of fewer values than outputs", ".i 1\n.o 2\n.phase 1\n1 11\n", "1",
         "t.pla:3: '.phase 1': 1 value for 2 outputs"},
        {"a phase of more values, before .o", ".i 1\n.phase 111\n.o 2\n1 11\n", "",
         "t.pla:2: '.phase 111': 3 values for 2 outputs"},
        {"output out of range", ".i 1\n.o 2\n1 11\n", "2", "t.pla:2: output 2 out of range: the file has 2 outputs (0 to 1)"},
        {"output far out of range", ".i 1\n.o 1\n1 1\n", "2000000", "t.pla:2: output 2000000 out of range: the file has 1 output (0 to 0)"},
        {"output past any integer", ".i 1\n.o 1\n1 1\n", "99999999999999999999",
         "t.pla:2: output 99999999999999999999 out of range: the file has 1 output (0 to 0)"},
        {"a negative output", ".i 1\n.o 1\n", "-1", "the output '-1' is negative: outputs are numbered from 0"},
        {"an empty output", ".i 1\n.o 1\n1 1\n", "''", "the output '' is not a number from 0 up"},
        {"output not a number", ".i 1\n.o 1\n", "one", "the output 'one' is not a number from 0 up"},
        {"output and --all", ".i 1\n.o 1\n", "0 --all", "give either an OUTPUT or --all, not both"},
        {"unknown option", ".i 1\n.o 1\n", "--fast", "unknown option --fast (see --help)"},
    };
    for (const auto& c : cases) {
        CompanionRun got = Convert(c.pla, c.args, c.file);
        EXPECT_EQ(got.status, 1) << c.name;
        EXPECT_EQ(got.err, "tarvolin-pla: " + c.message + "\n") << c.name;
        EXPECT_EQ(got.out, "") << c.name;
    }
}

// The field's files as they are: a cube may run over several lines, and
// .p is the count a file claims, not a rule over it (a file that ends with
// .e holding another number is read as it stands, with one warning line;
// one that ends without .e before the count is cut short, an error above).
TEST(PlaCompanion, TheFieldsCubesOverLinesAndItsCountsOfCubes) {
    struct Case { const char* name; std::string pla; std::string args; std::string lines; std::string warning; } cases[] = {
        {"a cube over three lines, a comment and a blank line inside", ".i 4\n.o 2\n01\n# inputs 1 and 0\n\n-1\n 10\n.e\n",
         "0", Lines(4, "0000010100000000"), ""},
        {"one line per cube and one over two", ".i 2\n.o 1\n00 1\n1\n1 1\n", "", Lines(2, "1001"), ""},
        {"fewer cubes than .p, ending with .e", ".i 1\n.o 1\n.p 2\n1 1\n.e\n", "", Lines(1, "01"),
         "t.pla:3: warning: .p says 2 cubes, the file has 1"},
        {"more cubes than .p, ending with .e", ".i 1\n.o 1\n.p 1\n1 1\n0 1\n.e\n", "", Lines(1, "11"),
         "t.pla:3: warning: .p says 1 cubes, the file has 2"},
        {"more cubes than .p, without .e", "# p\n.i 1\n.o 1\n.p 1\n1 1\n0 1\n", "", Lines(1, "11"),
         "t.pla:4: warning: .p says 1 cubes, the file has 2"},
    };
    for (const auto& c : cases) {
        CompanionRun got = Convert(c.pla, c.args);
        EXPECT_EQ(got.status, 0) << c.name << ": " << got.err;
        EXPECT_EQ(got.out, c.lines) << c.name;
        EXPECT_EQ(got.err, c.warning.empty() ? "" : "tarvolin-pla: " + c.warning + "\n") << c.name;
    }
    // The warning in the minimising mode too, before the file it writes.
    CompanionRun got = RunCompanion(".i 1\n.o 1\n.p 3\n1 1\n.e\n", "--minimise t.pla");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "tarvolin-pla: t.pla:3: warning: .p says 3 cubes, the file has 1\n");
    EXPECT_EQ(got.out, "# 1 product, the fewest\n.i 1\n.o 1\n.type f\n.p 1\n1 1\n.e\n");
}

// Past the truth table's 30 inputs the reader takes any number where its
// caller asks for them, each cube's input part in words of two bits an
// input (ex4's 128 inputs and 28 outputs run over three lines a cube).
TEST(PlaCompanion, WideInputsAreReadWhereTheCallerTakesThem) {
    std::string text = ".i 40\n.o 2\n" + std::string(20, '-') + "\n1" + std::string(18, '-') + "0\n10\n" +
                       std::string(39, '-') + "? 01\n.e\n";
    PlaFile narrow, wide;
    EXPECT_EQ(ReadPla("w.pla", text, &narrow), "w.pla:1: .i 40: the answer lines need a truth table, of at most 30 inputs; --minimise has no such limit");
    ASSERT_EQ(ReadPla("w.pla", text, &wide, kMaxPlaInputs), "");
    ASSERT_EQ(wide.inputs, 40);
    ASSERT_EQ(wide.cubes.Count(), 2);
    ASSERT_EQ(wide.cubes.InputWordCount(), 2);
    // Cube 0: the leftmost input (variable 39) free, variable 19 at 1,
    // variable 0 at 0, the others free; it starts on line 3.
    const uint64_t* c = wide.cubes.InputWords(0);
    auto pair = [](const uint64_t* words, int v) { return (words[v / 32] >> (2 * (v % 32))) & 3u; };
    EXPECT_EQ(pair(c, 39), 3u);
    EXPECT_EQ(pair(c, 19), 2u);
    EXPECT_EQ(pair(c, 0), 1u);
    EXPECT_EQ(pair(c, 20), 3u);
    EXPECT_EQ(c[1] >> 16, 0u) << "no bit above the last input";
    EXPECT_EQ(wide.cubes.Cube(0).line, 3);
    EXPECT_EQ(std::string(wide.cubes.Outputs(0), 2), "10");
    EXPECT_TRUE(wide.cubes.Cube(1).empty);
    EXPECT_EQ(pair(wide.cubes.InputWords(1), 0), 0u);
    if (std::filesystem::is_directory(TARVOLIN_DATA_DIR "/pla-large")) {
        PlaFile ex4;
        ASSERT_EQ(ReadPlaFile(TARVOLIN_DATA_DIR "/pla-large/ex4.pla", &ex4, kMaxPlaInputs), "");
        EXPECT_EQ(ex4.inputs, 128);
        EXPECT_EQ(ex4.cubes.Count(), 620);
        EXPECT_EQ(ex4.cubes.Cube(1).line, 6);
        EXPECT_EQ(ex4.warning, "");
    }
}

// The parity of ten inputs: 512 cubes, whose answer lines (2 KB) and
// minimised PLA (6 KB) pass a file-size limit of one block (512 bytes to
// the shell).
std::string ParityPla() {
    std::string pla = ".i 10\n.o 1\n";
    for (uint32_t s = 0; s < 1024; ++s) {
        if (__builtin_popcount(s) % 2 == 0) continue;
        for (int v = 9; v >= 0; --v) pla += (s >> v) & 1u ? '1' : '0';
        pla += " 1\n";
    }
    return pla;
}

// A failed write to standard output (past a file-size limit, a full device)
// ends with one line and status 1 in every mode (and --help and --version),
// and where standard output is a regular file it is taken back to where
// the companion began: what was there before stays, and the commands after
// it write on from there.
TEST(PlaCompanion, AFailedWriteLeavesStandardOutputAsItWas) {
    const std::string companion = TARVOLIN_PLA_BINARY;
    const std::string limit = "ulimit -f 1; ";
    const std::string kept = "printf 'kept\\n' >out; ";
    struct Case { const char* name; std::string command; std::string outputTo; std::string out; } cases[] = {
        {"answer lines", limit + companion + " t.pla 0", "", ""},
        {"every output, appended", kept + limit + companion + " t.pla --all", ">out", "kept\n"},
        {"minimised", limit + companion + " --minimise t.pla", "", ""},
        {"minimised, appended", kept + limit + companion + " --minimise t.pla", ">out", "kept\n"},
        {"one output minimised, appended", kept + limit + companion + " --minimise t.pla 0", ">out", "kept\n"},
        {"help", limit + companion + " --help", "", ""},
        {"a descriptor shared with the commands around it",
         "{ echo before; (" + limit + companion + " --minimise t.pla); s=$?; echo after; exit $s; }", "",
         "before\nafter\n"},
        {"answer lines to a full device", companion + " t.pla", "/dev/full", ""},
        {"minimised to a full device", companion + " --minimise t.pla", "/dev/full", ""},
        {"help to a full device", companion + " --help", "/dev/full", ""},
        {"the version to a full device", companion + " --version", "/dev/full", ""},
    };
    for (const auto& c : cases) {
        CompanionRun got = RunBesidePla(ParityPla(), c.command, c.outputTo);
        EXPECT_EQ(got.status, 1) << c.name;
        EXPECT_EQ(got.err, "tarvolin-pla: standard output could not be written\n") << c.name;
        EXPECT_EQ(got.out, c.out) << c.name;
    }
}

// A line that does not end (/dev/zero, a stream without line ends) is
// refused at its first bad byte (a control character, a value past a
// cube's width) rather than read until storage runs out:
// under a limit of 200 MB of address space, a tenth of what a stream of
// one line would fill before it is refused for want of storage.
TEST(PlaCompanion, AnEndlessLineIsRefusedAtItsFirstBadByte) {
    const std::string companion = TARVOLIN_PLA_BINARY;
#ifdef TARVOLIN_SANITIZED
    const std::string limit;  // the address checker needs far more address space
#else
    const std::string limit = "ulimit -v 200000; ";
#endif
    struct Case { const char* name; std::string command; std::string message; } cases[] = {
        {"/dev/zero", companion + " /dev/zero", "/dev/zero:1: byte 0 (a control character) in a line before .i and .o"},
        {"a cube line of zeros", "{ printf '.i 2\\n.o 1\\n01'; cat /dev/zero; } | " + companion + " /dev/stdin",
         "/dev/stdin:3: byte 0 (a control character) in a cube of 2 values so far"},
        {"a keyword line of zeros", "{ printf '.ilb'; cat /dev/zero; } | " + companion + " --minimise /dev/stdin",
         "/dev/stdin:1: byte 0 (a control character) in a keyword line"},
        {"a cube line of endless values", "{ printf '.i 2\\n.o 1\\n'; yes 0 | tr -d '\\n'; } | " + companion + " /dev/stdin",
         "/dev/stdin:3: a cube of more than 3 values; 2 inputs and 1 outputs make 3"},
    };
    for (const auto& c : cases) {
        CompanionRun got = RunBesidePla("", limit + c.command);
        EXPECT_EQ(got.status, 1) << c.name;
        EXPECT_EQ(got.err, "tarvolin-pla: " + c.message + "\n") << c.name;
        EXPECT_EQ(got.out, "") << c.name;
    }
}

// A file is read a piece at a time; it must read as its whole text does:
// lines across the pieces, lines of several pieces (a comment, names, the
// cubes of 70000 outputs), and the line numbers of a message at its end.
TEST(PlaCompanion, AFileReadInPiecesReadsAsItsWholeText) {
    const int outputs = 70000;
    std::string text = ".i 3\n.o " + std::to_string(outputs) + "\n# " + std::string(150000, 'c') + "\n.ob";
    for (int k = 0; k < outputs; ++k) text += " out" + std::to_string(k);
    text += "\n";
    for (uint32_t s = 0; s < 8; ++s) {
        for (int v = 2; v >= 0; --v) text += (s >> v) & 1u ? '1' : '0';
        text += ' ';
        for (int k = 0; k < outputs; ++k) text += "01-"[(s * 7 + static_cast<uint32_t>(k)) % 3];
        text += s % 2 == 0 ? "\r\n" : "\n";
    }
    for (int i = 0; i < 20000; ++i) text += "# a short line " + std::to_string(i) + "\n";
    char pattern[] = "/tmp/tarvolin-pieces-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/t.pla";
    struct Case { std::string tail; std::string error; } cases[] = {
        {".e\n", ""},
        {"0101 1\n", path + ":20013: a cube of 5 values; 3 inputs and 70000 outputs make 70003"},
    };
    for (const auto& c : cases) {
        WriteFileText(path, text + c.tail);
        PlaFile whole, pieces;
        ASSERT_EQ(ReadPla(path, text + c.tail, &whole), c.error);
        EXPECT_EQ(ReadPlaFile(path, &pieces), c.error);
        ASSERT_EQ(pieces.cubes.Count(), whole.cubes.Count());
        EXPECT_EQ(pieces.outputNames, whole.outputNames);
        for (int32_t i = 0; i < whole.cubes.Count(); ++i) {
            EXPECT_EQ(pieces.cubes.Cube(i).ones, whole.cubes.Cube(i).ones) << i;
            EXPECT_EQ(pieces.cubes.Cube(i).line, whole.cubes.Cube(i).line) << i;
            EXPECT_EQ(std::string(pieces.cubes.Outputs(i), outputs), std::string(whole.cubes.Outputs(i), outputs)) << i;
        }
    }
    std::filesystem::remove_all(pattern);
}

TEST(PlaCompanion, HelpExplainsTheColumnsTheValuesAndTheModes) {
    CompanionRun got = Convert("", "--help", "");
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.out.find("read as a binary number is\nthe state"), std::string::npos);
    EXPECT_NE(got.out.find("De Morgan"), std::string::npos);
    EXPECT_NE(got.out.find("? (no state: the cube gives nothing)"), std::string::npos);
    EXPECT_NE(got.out.find("--minimise FILE [OUTPUT]"), std::string::npos);
}

TEST(PlaCompanion, PipedIntoTheMinimiser) {
    // f = a XOR b over four inputs d c b a, with d don't-care where c is 1.
    const std::string pla = ".i 4\n.o 1\n.type fd\n--01 1\n--10 1\n-1-- -\n.e\n";
    CompanionRun lines = Convert(pla, "0");
    ASSERT_EQ(lines.status, 0);
    ProgramRun run = RunProgram(lines.out);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.console.find("--01 + --10 = \n~ba + b~a\n\n"), std::string::npos) << run.console;
}

TEST(PlaCompanion, SharedBenchmarkFilesConvert) {
    std::string dir = SharedDataPath("pla");
    SKIP_WITHOUT_SHARED_DATA(dir);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".pla") continue;
        ++files;
        std::string command = std::string(TARVOLIN_PLA_BINARY) + " '" + entry.path().string() + "' --all >/dev/null 2>&1";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << entry.path();
    }
    EXPECT_GT(files, 50);
}

std::string CommandOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[1 << 16];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    pclose(pipe);
    return text;
}

TEST(PlaCompanion, AgreesWithTheBenchmarkConverter) {
    std::string script = SharedDataPath("pla2script.py");
    SKIP_WITHOUT_SHARED_DATA(script);
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "not run: no python3 for " << script;
    struct Case { const char* file; int output; } cases[] = {{"9sym.pla", 0}, {"rd84.pla", 3}, {"mytest_tlex.pla", 0}};
    for (const auto& c : cases) SKIP_WITHOUT_SHARED_DATA(SharedDataPath(std::string("pla/") + c.file));
    for (const auto& c : cases) {
        std::string pla = SharedDataPath(std::string("pla/") + c.file);
        std::string k = std::to_string(c.output);
        std::string theirs = CommandOutput("python3 '" + script + "' '" + pla + "' " + k + " 2>/dev/null");
        std::string ours = CommandOutput(std::string(TARVOLIN_PLA_BINARY) + " '" + pla + "' " + k);
        ASSERT_FALSE(theirs.empty()) << c.file;
        EXPECT_EQ(ours, theirs) << c.file;
    }
}

// The companion's handler is there only while a ShortageLine lives, lifted
// within it by a NullOnShortage, and each puts back what it found: the
// engine, run outside every ShortageLine, meets no handler.
TEST(PlaCompanion, TheShortageLineHoldsOnlyForItsScope) {
    ASSERT_EQ(std::get_new_handler(), nullptr);
    {
        ShortageLine reading("t.pla");
        std::new_handler line = std::get_new_handler();
        EXPECT_NE(line, nullptr);
        {
            NullOnShortage nullOnShortage;
            EXPECT_EQ(std::get_new_handler(), nullptr);
        }
        EXPECT_EQ(std::get_new_handler(), line);
        {
            ShortageLine nested("u.pla");
            EXPECT_EQ(std::get_new_handler(), line);
        }
        EXPECT_EQ(std::get_new_handler(), line);
    }
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

}  // namespace
