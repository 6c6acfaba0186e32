// The PLA companion's minimising mode: the written PLA against its source on
// every cared (state, output) pair, its corners, one output against the
// program's own cover, and its messages on bad input and short storage.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pla/pla_file.h"
#include "tests/support/pla_check.h"
#include "tests/support/run_companion.h"
#include "tests/support/run_program.h"
#include "tests/support/shared_data.h"

namespace {

std::string SharedPlaDirectory() { return SharedDataPath("pla"); }

// The input parts of a written PLA's products, joined as the program's
// pattern sum joins its primes ("0-1 + -01"), in the order written.
std::string PatternSum(const std::string& written) {
    std::string sum;
    size_t at = written.find("\n.p ");
    at = at == std::string::npos ? written.size() : written.find('\n', at + 1) + 1;
    while (at < written.size() && written.compare(at, 3, ".e\n") != 0) {
        size_t end = written.find('\n', at);
        sum += (sum.empty() ? "" : " + ") + written.substr(at, written.find(' ', at) - at);
        at = end + 1;
    }
    return sum;
}

// The program's pattern sum in the chart block of its console, or "" when
// it chose no prime.
std::string ProgramPatternSum(const std::string& console) {
    const std::string separator = "\n----------------------------------------\n\n";
    size_t last = console.rfind(separator);
    if (last == std::string::npos) return "?";
    size_t start = last + separator.size();
    size_t end = console.find(" = \n", start);
    size_t blank = console.find('\n', start);
    return end != std::string::npos && end < blank ? console.substr(start, end - start) : std::string();
}

struct Minimised {
    CompanionRun run;
    MinimisedPlaCheck check;
};

// Minimises the PLA text (all outputs, or output k) and checks the result.
Minimised Minimise(const std::string& pla, int k = -1, bool complement = false) {
    std::string args = "--minimise t.pla" + (k >= 0 ? " " + std::to_string(k) : "") + (complement ? " --complement" : "");
    Minimised m;
    m.run = RunCompanion(pla, args);
    if (m.run.status == 0) m.check = CheckMinimisedPla(pla, m.run.out, k, complement);
    return m;
}

TEST(PlaMinimise, WritesTheFieldsFormatWithTheNamesKept) {
    const std::string pla = "# two outputs\n.i 2\n.o 2\n.ilb a b\n.ob y z\n.p 2\n01 10\n1- 11\n.e\n";
    Minimised one = Minimise(pla, 0);
    ASSERT_EQ(one.run.status, 0) << one.run.err;
    EXPECT_EQ(one.run.out, "# 2 products, the fewest\n.i 2\n.o 1\n.ilb a b\n.ob y\n.type f\n.p 2\n-1 1\n1- 1\n.e\n");
    EXPECT_EQ(one.check.fault, "");
    Minimised all = Minimise(pla);
    ASSERT_EQ(all.run.status, 0) << all.run.err;
    EXPECT_EQ(all.run.out.substr(0, 52), "# 2 products, the fewest\n.i 2\n.o 2\n.ilb a b\n.ob y z\n");
    EXPECT_EQ(all.check.fault, "");
    EXPECT_EQ(all.run.err, "");
    // The status line counts in words: one product, or none.
    struct Case { std::string pla; std::string written; } counts[] = {
        {".i 1\n.o 1\n1 1\n", "# 1 product, the fewest\n.i 1\n.o 1\n.type f\n.p 1\n1 1\n.e\n"},
        {".i 1\n.o 1\n", "# 0 products, the fewest\n.i 1\n.o 1\n.type f\n.p 0\n.e\n"},
    };
    for (const auto& c : counts) {
        for (int k : {-1, 0}) {
            Minimised m = Minimise(c.pla, k);
            EXPECT_EQ(m.run.out, c.written) << c.pla << " output " << k;
            EXPECT_EQ(m.check.fault, "") << c.pla << " output " << k;
        }
    }
}

TEST(PlaMinimise, CornersReadBackAsTheirSource) {
    struct Case { const char* name; std::string pla; int products; bool complement = false; } cases[] = {
        {"no output has an ON state", ".i 3\n.o 2\n.p 0\n.e\n", 0},
        {"don't-cares everywhere", ".i 2\n.o 2\n-- --\n", 0},
        {"a constant 1 beside a constant 0", ".i 3\n.o 2\n--- 10\n", 1},
        {"a constant made of pieces", ".i 2\n.o 1\n0- 1\n1- 1\n", 1},
        {"fr: one ON state, the rest don't-care", ".i 3\n.o 1\n.type fr\n101 1\n", 1},
        {"fr: ON and OFF in both outputs", ".i 3\n.o 2\n.type fr\n0-- 10\n11- 01\n", 2},
        {"fdr", ".i 2\n.o 1\n.type fdr\n00 1\n01 -\n1- 0\n", 1},
        {"r: the rest is ON", ".i 2\n.o 1\n.type r\n11 0\n", 2},
        {"dr", ".i 2\n.o 2\n.type dr\n00 --\n11 00\n10 -0\n", 1},
        {"one input", ".i 1\n.o 2\n0 10\n1 11\n", 2},
        {"zero inputs", ".i 0\n.o 2\n 10\n", 1},
        {"? covers no state", ".i 2\n.o 1\n?1 1\n11 1\n", 1},
        {"names that miss some outputs are left out", ".i 1\n.o 2\n.ilb x\n.ob y\n1 11\n", 1},
        {"the complement", ".i 2\n.o 1\n01 1\n1- -\n", 1, true},
        {"40 inputs, past any truth table", ".i 40\n.o 2\n1" + std::string(39, '-') + " 10\n" + std::string(39, '-') +
         "1 01\n0" + std::string(38, '-') + "0 11\n", 3},
    };
    for (const auto& c : cases) {
        for (int k : {-1, 0}) {
            std::string what = std::string(c.name) + (k < 0 ? ", all outputs" : ", output 0");
            Minimised m = Minimise(c.pla, k, c.complement);
            ASSERT_EQ(m.run.status, 0) << what << ": " << m.run.err;
            EXPECT_EQ(m.check.fault, "") << what << "\n" << m.run.out;
            // The count is the fewest of the whole file, and proven so;
            // one output alone is searched to the end, as the program's
            // chart is.
            if (k < 0) {
                EXPECT_EQ(m.check.products, c.products) << what;
            }
            EXPECT_TRUE(m.check.proven) << what;
        }
    }
}

// Output k of the PLA text, minimised alone, is the cover the program
// chooses for the answer lines of that output.
void ExpectTheProgramsCover(const std::string& pla, int output) {
    std::string what = pla.substr(0, 40) + " output " + std::to_string(output);
    Minimised m = Minimise(pla, output);
    ASSERT_EQ(m.run.status, 0) << what << ": " << m.run.err;
    EXPECT_EQ(m.check.fault, "") << what;
    CompanionRun lines = RunCompanion(pla, "t.pla " + std::to_string(output));
    ProgramRun program = RunProgram(lines.out);
    ASSERT_EQ(program.status, 0) << what;
    EXPECT_EQ(PatternSum(m.run.out), ProgramPatternSum(program.console)) << what;
}

TEST(PlaMinimise, OneOutputIsTheProgramsCover) {
    ExpectTheProgramsCover(".i 3\n.o 1\n001 1\n010 -\n011 1\n101 1\n110 1\n", 0);  // the program's worked example
    ExpectTheProgramsCover(".i 4\n.o 2\n--01 11\n--10 1-\n-1-- -0\n", 0);
}

TEST(PlaMinimise, OneOutputOfASharedFileIsTheProgramsCover) {
    struct Case { const char* file; int output; } cases[] = {
        {"5xp1.pla", 3}, {"rd84.pla", 2}, {"misex1.pla", 4}, {"sao2.pla", 1}, {"con1.pla", 1}};
    for (const auto& c : cases) SKIP_WITHOUT_SHARED_DATA(SharedPlaDirectory() + "/" + c.file);
    for (const auto& c : cases) ExpectTheProgramsCover(ReadFileText(SharedPlaDirectory() + "/" + c.file), c.output);
}

// The benchmark's own converter, written to the field's description of the
// format, reads every output of a written PLA as the companion does.
TEST(PlaMinimise, TheBenchmarkConverterReadsItAlike) {
    std::string script = SharedDataPath("pla2script.py");
    SKIP_WITHOUT_SHARED_DATA(script);
    SKIP_WITHOUT_SHARED_DATA(SharedPlaDirectory() + "/5xp1.pla");
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "not run: no python3 for " << script;
    std::string source = ReadFileText(SharedPlaDirectory() + "/5xp1.pla");
    Minimised m = Minimise(source);
    ASSERT_EQ(m.run.status, 0) << m.run.err;
    for (int k = 0; k < 10; ++k) {
        std::string output = std::to_string(k);
        CompanionRun ours = RunCompanion(m.run.out, "t.pla " + output);
        CompanionRun theirs = RunBesidePla(m.run.out, "python3 '" + script + "' t.pla " + output);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        EXPECT_EQ(ours.out, theirs.out) << "output " << k;
    }
}

// The shared files of 0.3 s or more here (of the whole file and of its last
// output alone, up to 8 s), left out with the address checker, which makes
// every run several times slower. Without it every shared file of both
// folders is checked: all of them take about two minutes of one processor.
const std::set<std::string> kSlowCheckedFiles = {
    "pla/9sym.pla",     "pla/Z9sym.pla",   "pla/al2.pla",         "pla/alcom.pla",      "pla/alu4.pla",
    "pla/amd.pla",      "pla/b10.pla",     "pla/b12.pla",         "pla/b2.pla",         "pla/b9.pla",
    "pla/dk48.pla",     "pla/ex1010.pla",  "pla/ex5.pla",         "pla/gary.pla",       "pla/in0.pla",
    "pla/in1.pla",      "pla/intb.pla",    "pla/max1024.pla",     "pla/misex3.pla",     "pla/misex3c.pla",
    "pla/mp2d.pla",     "pla/pdc.pla",     "pla/ryy6.pla",        "pla/spla.pla",       "pla/t481.pla",
    "pla/test2.pla",    "pla/test3.pla",   "pla/alu1.pla",        "pla/newapla.pla",    "pla/prom1.pla",
    "pla-large/apex2.pla", "pla-large/apex5.pla", "pla-large/cordic.pla", "pla-large/o64.pla",
    "pla-large/seq.pla",   "pla-large/ex4.pla",   "pla-large/table5.pla"};

// Every shared file of both folders, as FOLDER/FILE; where both are missing,
// one name that is none of them, so that the test is reported as not run
// with the path.
std::vector<std::string> SharedFiles() {
    std::vector<std::string> files = SharedPlaFilesOfBothFolders();
    if (files.empty()) files.push_back("missing.pla");
    return files;
}

class SharedFile : public testing::TestWithParam<std::string> {};

// Each file minimised whole is its source's function; on the files of
// ../shared/bench/pla, its last output alone, minimised as the program
// does it, is proven the fewest too (the program's search ends on each).
TEST_P(SharedFile, ReadsBackAsItsSource) {
    const std::string& file = GetParam();
#ifdef TARVOLIN_SANITIZED
    if (kSlowCheckedFiles.count(file) != 0) GTEST_SKIP() << "too slow under the address checker";
#endif
    SKIP_WITHOUT_SHARED_DATA(SharedDataPath(file));
    std::string source = ReadFileText(SharedDataPath(file));
    Minimised m = Minimise(source);
    ASSERT_EQ(m.run.status, 0) << m.run.err;
    EXPECT_EQ(m.run.err, "");
    EXPECT_EQ(m.check.fault, "");
    // And its last output alone, minimised as the program does.
    PlaFile pla;
    ASSERT_EQ(ReadPla(file, source, &pla, kMaxPlaInputs), "");
    Minimised one = Minimise(source, pla.outputs - 1);
    ASSERT_EQ(one.run.status, 0) << one.run.err;
    EXPECT_EQ(one.check.fault, "");
    if (file.compare(0, 4, "pla/") == 0) {
        EXPECT_TRUE(one.check.proven);
    }
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param.substr(0, info.param.size() - 4)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(PlaMinimise, SharedFile, testing::ValuesIn(SharedFiles()), TestName);

TEST(PlaMinimise, BadInputGetsOneLineAndNoFile) {
    struct Case { const char* name; std::string pla; std::string args; std::string message; } cases[] = {
        {"a second .i after cubes", ".i 2\n.o 1\n01 1\n.i 3\n", "--minimise t.pla",
         "t.pla:4: a second .i line (the first is line 1)"},
        {"ON and OFF at once", ".i 2\n.o 1\n.type fr\n0- 1\n-1 0\n", "--minimise t.pla",
         "t.pla:5: state 1 of output 0 is both ON and OFF"},
        {"ON and OFF at once in an output other than the one asked for", ".i 1\n.o 2\n.type fr\n1 11\n- 10\n",
         "--minimise t.pla 0", "t.pla:5: state 1 of output 1 is both ON and OFF"},
        {"output out of range", ".i 1\n.o 2\n1 11\n", "--minimise t.pla 2",
         "t.pla:2: output 2 out of range: the file has 2 outputs (0 to 1)"},
        {"with --all", ".i 1\n.o 1\n", "--minimise t.pla --all", "--minimise takes every output without --all (see --help)"},
        {"no file", "", "--minimise", "no PLA file given (see --help)"},
        {"more inputs than the reader takes", ".i 1000001\n.o 1\n", "--minimise t.pla",
         "t.pla:1: .i 1000001: at most 1000000 inputs are supported"},
    };
    for (const auto& c : cases) {
        CompanionRun got = RunCompanion(c.pla, c.args);
        EXPECT_EQ(got.status, 1) << c.name;
        EXPECT_EQ(got.err, "tarvolin-pla: " + c.message + "\n") << c.name;
        EXPECT_EQ(got.out, "") << c.name;
    }
    CompanionRun full = RunCompanion(".i 1\n.o 1\n1 1\n", "--minimise t.pla", "", "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "tarvolin-pla: standard output could not be written\n");
}

// The line that goes with a status line ending in "; memory ran short".
const std::string kRanShort =
    "tarvolin-pla: t.pla: memory ran short: the cover may have more products than the fewest\n";

// A run of the companion under each of several address-space limits.
struct LimitedRun {
    const char* name;
    const std::string& pla;
    const char* args;
    int output;  // the output minimised alone, or -1
};

// Each run at each limit ends with the whole result (a minimised PLA that
// reads back as its source) or one line and status 1, never by an abort.
// Counts the whole results and the one-line ends into outcomes.
void ExpectWholeOrOneLine(const LimitedRun& c, int outcomes[2]) {
    bool minimised = std::string(c.args).find("--minimise") == 0;
    for (int megabytes : {12, 16, 24, 40, 80, 160}) {
        std::string what = std::string(c.name) + " at " + std::to_string(megabytes) + " MB";
        std::string limit = "ulimit -v " + std::to_string(megabytes * 1024) + ";";
        CompanionRun got = RunCompanion(c.pla, c.args, limit);
        ASSERT_TRUE(got.status == 0 || got.status == 1) << what << ": " << got.status << " " << got.err;
        if (got.status == 0) {
            ++outcomes[0];
            MinimisedPlaCheck check;
            if (minimised) check = CheckMinimisedPla(c.pla, got.out, c.output, false);
            EXPECT_EQ(check.fault, "") << what;
            EXPECT_EQ(got.err, check.memoryRanShort ? kRanShort : "") << what;
            continue;
        }
        ++outcomes[1];
        EXPECT_EQ(got.out, "") << what;
        // Storage short before the minimisation, or in it, where the
        // engine names the shortage as its one cause.
        std::string inEngine = std::string("tarvolin-pla: t.pla: too large to minimise ") +
                               (c.output >= 0 ? "output " + std::to_string(c.output) : "its outputs") +
                               ": not enough memory\n";
        if (!minimised || got.err != inEngine) {
            EXPECT_EQ(got.err.rfind("tarvolin-pla: t.pla: not enough memory", 0), 0u) << what << ": " << got.err;
        }
        EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << what << ": " << got.err;
    }
}

// A 30-input file needs a gigabit for each set of states, a 16-input one
// of many cubes storage for every cube, a file of many names a long list.
TEST(PlaMinimise, ShortStorageEndsInOneLineOrAWholeFile) {
#ifdef TARVOLIN_SANITIZED
    GTEST_SKIP() << "the address checker needs far more address space than these limits";
#endif
    std::string wide = ".i 30\n.o 1\n" + std::string(30, '-') + " 1\n";
    std::string many = ".i 16\n.o 200\n";
    for (uint32_t s = 0; s < 60000; ++s) {
        std::string cube;
        for (int v = 15; v >= 0; --v) cube += (s >> v) & 1u ? '1' : '0';
        many += cube + " " + std::string(200, s % 3 == 0 ? '1' : '0') + "\n";
    }
    // Three million names in one line: a list of strings too long for the
    // smaller limits, whose shortage ends the companion through its handler.
    std::string names = ".i 2\n.o 1\n.ilb";
    for (int i = 0; i < 3000000; ++i) names += " n" + std::to_string(i);
    names += "\n01 1\n";
    LimitedRun cases[] = {
        {"30 inputs, answer lines", wide, "t.pla", 0},
        {"30 inputs, minimised", wide, "--minimise t.pla", -1},
        {"60000 cubes, answer lines", many, "t.pla --all", 0},
        {"60000 cubes, minimised", many, "--minimise t.pla", -1},
        {"three million names", names, "t.pla", 0},
    };
    int outcomes[2] = {0, 0};  // whole, and one line
    for (const auto& c : cases) ExpectWholeOrOneLine(c, outcomes);
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

// t4, of 16 inputs and 7 outputs, peaks at about 20 MB: minimised whole
// and one output alone.
TEST(PlaMinimise, ShortStorageOfASharedFileEndsInOneLineOrAWholeFile) {
#ifdef TARVOLIN_SANITIZED
    GTEST_SKIP() << "the address checker needs far more address space than these limits";
#endif
    SKIP_WITHOUT_SHARED_DATA(SharedPlaDirectory() + "/t4.pla");
    std::string t4 = ReadFileText(SharedPlaDirectory() + "/t4.pla");
    LimitedRun cases[] = {
        {"t4, minimised", t4, "--minimise t.pla", -1},
        {"t4, one output", t4, "--minimise t.pla 2", 2},
    };
    int outcomes[2] = {0, 0};
    for (const auto& c : cases) ExpectWholeOrOneLine(c, outcomes);
    EXPECT_GT(outcomes[0], 0);
}

// Under a tight limit the whole-file engine takes weaker ways: for test2,
// up to some 35 MB here, the cube engine's cover where the tabular
// engine's cannot be had (1,015 products at 20 MB), and up to some 40 MB
// the whole problem searched rather than its groups (902 where the groups
// find 896). A status line other than the
// one with storage enough says "; memory ran short", with one line on
// standard error, the status staying 0 for a PLA that is valid; at these
// limits the note is met.
TEST(PlaMinimise, ACoverWeakenedByAShortageSaysSo) {
#ifdef TARVOLIN_SANITIZED
    GTEST_SKIP() << "the address checker needs far more address space than these limits";
#endif
    SKIP_WITHOUT_SHARED_DATA(SharedPlaDirectory() + "/test2.pla");
    std::string test2 = ReadFileText(SharedPlaDirectory() + "/test2.pla");
    CompanionRun whole = RunCompanion(test2, "--minimise t.pla");
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::string wholeLine = whole.out.substr(0, whole.out.find('\n'));
    int told = 0;
    for (int megabytes : {20, 37}) {
        std::string what = "test2 at " + std::to_string(megabytes) + " MB";
        CompanionRun got = RunCompanion(test2, "--minimise t.pla", "ulimit -v " + std::to_string(megabytes * 1024) + ";");
        ASSERT_EQ(got.status, 0) << what << ": " << got.err;
        MinimisedPlaCheck check = CheckMinimisedPla(test2, got.out, -1, false);
        EXPECT_EQ(check.fault, "") << what;
        std::string line = got.out.substr(0, got.out.find('\n'));
        if (line != wholeLine) {
            EXPECT_TRUE(check.memoryRanShort) << what << ": " << line;
        }
        EXPECT_EQ(got.err, check.memoryRanShort ? kRanShort : "") << what;
        told += check.memoryRanShort;
    }
    EXPECT_GT(told, 0);
}

}  // namespace
