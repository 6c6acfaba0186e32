// The PLA companion's --check A B: against the truth-table comparison of
// the tests (tests/support/pla_check.h) on seeded random pairs of small
// files of every type, the second often the first minimised or changed in
// one value; files of other shapes, wide files, and its messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "tests/support/pla_check.h"
#include "tests/support/run_companion.h"
#include "tests/support/run_program.h"
#include "tests/support/shared_data.h"

namespace {

const char* const kTypes[] = {"f", "fd", "fr", "fdr", "r", "dr"};

// A random file of the type, its inputs of 0, 1, - and 2, its outputs of
// every value; fewer cubes on the wider ones.
std::string RandomPla(std::mt19937_64& random, const std::string& type, int inputs, int outputs) {
    std::string text = ".i " + std::to_string(inputs) + "\n.o " + std::to_string(outputs) + "\n.type " + type + "\n";
    int cubes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < cubes; ++i) {
        for (int v = 0; v < inputs; ++v) text += "01--2"[random() % 5];
        text += ' ';
        for (int k = 0; k < outputs; ++k) text += "0123401~-"[random() % 9];
        text += '\n';
    }
    return text + ".e\n";
}

// The states of a cube written as an input part (highest input first).
std::vector<uint32_t> StatesOf(const std::string& part) {
    std::vector<uint32_t> states{0};
    for (char c : part) {
        std::vector<uint32_t> next;
        for (uint32_t s : states) {
            if (c != '1') next.push_back(s << 1);
            if (c != '0') next.push_back((s << 1) | 1u);
        }
        states = next;
    }
    return states;
}

// The classes a difference line says of each file at its states: "ON in
// A and OFF in B" is '1' and '0', and so on ('x' for the don't-cares,
// which the first file does not have: 'c', cared for).
bool ReadLine(const std::string& line, int* output, std::string* states, char* inA, char* inB) {
    char part[64] = {0}, how[200] = {0};
    if (std::sscanf(line.c_str(), "t.pla and o.pla differ in output %d: states %63s are %199[^\n]", output, part,
                    how) != 3)
        return false;
    *states = part;
    std::string h = how;
    if (h == "ON in t.pla and OFF in o.pla") *inA = '1', *inB = '0';
    else if (h == "OFF in t.pla and ON in o.pla") *inA = '0', *inB = '1';
    else if (h == "cared for in t.pla and don't-cares in o.pla") *inA = 'c', *inB = 'x';
    else return false;
    return true;
}

TEST(PlaCheck, AgreesWithTheTruthTables) {
    int same = 0, differ = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        std::mt19937_64 random(seed * 7919);
        int inputs = 1 + static_cast<int>(random() % 5), outputs = 1 + static_cast<int>(random() % 3);
        std::string a = RandomPla(random, kTypes[random() % 6], inputs, outputs);
        std::string b;
        switch (seed % 3) {
        case 0: {  // the first minimised, the same function
            CompanionRun m = RunCompanion(a, "--minimise t.pla");
            if (m.status != 0) continue;  // a state both ON and OFF
            b = m.out;
            break;
        }
        case 1: {  // the first with one output value changed
            b = a;
            size_t line = b.find(".type");
            line = b.find('\n', line) + 1;
            size_t value = b.find(' ', line) + 1 + static_cast<size_t>(random() % outputs);
            b[value] = "01-"[random() % 3];
            break;
        }
        default:  // another file of the same shape
            b = RandomPla(random, kTypes[random() % 6], inputs, outputs);
        }
        TruthTableDifference truth = CompareOnTruthTables(a, b);
        if (!truth.fault.empty()) continue;  // a state both ON and OFF in one of them
        CompanionRun got = RunCompanionOnTwo(a, b, "--check t.pla o.pla");
        std::string what = "seed " + std::to_string(seed) + "\n" + a + "--\n" + b;
        EXPECT_EQ(got.err, "") << what;
        if (truth.output < 0) {
            EXPECT_EQ(got.status, 0) << what;
            EXPECT_EQ(got.out, "") << what;
            ++same;
            continue;
        }
        ++differ;
        ASSERT_EQ(got.status, 1) << what;
        int output = -1;
        std::string states;
        char inA = 0, inB = 0;
        ASSERT_TRUE(ReadLine(got.out, &output, &states, &inA, &inB)) << got.out << what;
        EXPECT_EQ(got.out.find('\n'), got.out.size() - 1) << what;
        EXPECT_EQ(output, truth.output) << what;
        ASSERT_EQ(states.size(), static_cast<size_t>(inputs)) << what;
        // Every state of the cube differs so.
        for (uint32_t s : StatesOf(states)) {
            char ca = truth.first[s], cb = truth.second[s];
            EXPECT_TRUE(inA == 'c' ? ca != 'x' : ca == inA) << "state " << s << ": " << got.out << what;
            EXPECT_EQ(cb, inB) << "state " << s << ": " << got.out << what;
        }
    }
    EXPECT_GT(same, 30);
    EXPECT_GT(differ, 30);
}

TEST(PlaCheck, ShapesWideFilesAndMessages) {
    const std::string wide = ".i 40\n.o 2\n1" + std::string(39, '-') + " 10\n" + std::string(39, '-') + "1 01\n";
    const std::string wideOther = ".i 40\n.o 2\n1" + std::string(39, '-') + " 10\n" + std::string(38, '-') + "11 01\n";
    struct Case {
        const char* name;
        std::string a, b, args;
        int status;
        std::string out, err;
    } cases[] = {
        {"the same function written otherwise", ".i 2\n.o 1\n0- 1\n1- 1\n", ".i 2\n.o 1\n-- 1\n", "--check t.pla o.pla",
         0, "", ""},
        {"the first's don't-cares go either way", ".i 2\n.o 1\n01 1\n1- -\n", ".i 2\n.o 1\n-1 1\n",
         "--check t.pla o.pla", 0, "", ""},
        {"but not the second's", ".i 2\n.o 1\n-1 1\n", ".i 2\n.o 1\n01 1\n1- -\n", "--check t.pla o.pla", 1,
         "t.pla and o.pla differ in output 0: states 1- are cared for in t.pla and don't-cares in o.pla\n", ""},
        {"40 inputs, the same", wide, wide, "--check t.pla o.pla", 0, "", ""},
        {"40 inputs, other", wide, wideOther, "--check t.pla o.pla", 1,
         "t.pla and o.pla differ in output 1: states " + std::string(38, '-') + "01 are ON in t.pla and OFF in o.pla\n",
         ""},
        {"other inputs", ".i 2\n.o 1\n", ".i 3\n.o 2\n", "--check t.pla o.pla", 1,
         "t.pla and o.pla differ: t.pla has 2 inputs and 1 output, o.pla 3 inputs and 2 outputs\n", ""},
        {"a bad second file", ".i 2\n.o 1\n", ".i 2\n.o 1\n012 1\n", "--check t.pla o.pla", 1, "",
         "tarvolin-pla: o.pla:3: a cube of 4 values; 2 inputs and 1 outputs make 3\n"},
        {"no second file", ".i 2\n.o 1\n", "", "--check t.pla o.pla", 1, "",
         "tarvolin-pla: o.pla: cannot read the file (No such file or directory)\n"},
        {"one file", ".i 2\n.o 1\n", "", "--check t.pla", 1, "", "tarvolin-pla: --check takes two PLA files (see --help)\n"},
        {"with another option", ".i 2\n.o 1\n", ".i 2\n.o 1\n", "--check t.pla o.pla --complement", 1, "",
         "tarvolin-pla: --check takes two PLA files and no other option (see --help)\n"},
    };
    for (const Case& c : cases) {
        CompanionRun got = RunCompanionOnTwo(c.a, c.b, c.args);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.out, c.out) << c.name;
        EXPECT_EQ(got.err, c.err) << c.name;
    }
}

// The shared files minimised whole are their sources' functions by the
// check, and a changed one is not.
TEST(PlaCheck, TheMinimisedSharedFilesAreTheirSources) {
    const char* files[] = {"pla/con1.pla", "pla/bw.pla", "pla-large/apex1.pla", "pla-large/ex4.pla"};
    for (const char* file : files) SKIP_WITHOUT_SHARED_DATA(SharedDataPath(file));
    for (const char* file : files) {
        std::string source = ReadFileText(SharedDataPath(file));
        CompanionRun m = RunCompanion(source, "--minimise t.pla");
        ASSERT_EQ(m.status, 0) << file << ": " << m.err;
        CompanionRun same = RunCompanionOnTwo(source, m.out, "--check t.pla o.pla");
        EXPECT_EQ(same.status, 0) << file << ": " << same.out << same.err;
        // The last product gives up its first output.
        std::string changed = m.out;
        size_t last = changed.rfind("\n.e\n");
        size_t line = changed.rfind('\n', last - 1) + 1;
        size_t first = changed.find('1', changed.find(' ', line));
        changed[first] = '0';
        CompanionRun other = RunCompanionOnTwo(source, changed, "--check t.pla o.pla");
        EXPECT_EQ(other.status, 1) << file;
        EXPECT_NE(other.out.find(" are ON in t.pla and OFF in o.pla\n"), std::string::npos) << file << ": " << other.out;
    }
}

}  // namespace
