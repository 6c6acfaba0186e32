// The whole-file entry (engine/whole_file/whole_file_minimisation.h): the
// ways it picks for a function and what follows a way that fails, each way
// tried once; and small files minimised through it with every allocation
// failed in turn, once and from then on, each run ending in a cover
// equivalent to its source or in a shortage with none, and leaving no
// storage behind; and every output of the shared files of up to 14
// inputs, as the program does it, the same cover from cubes as by the
// program's chain. The shared files are read at run time from
// ../shared/bench/pla beside the source tree (skipped where absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/multi_output/program_cover.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "pla/cube_function.h"
#include "pla/pla_file.h"
#include "pla/pla_source.h"
#include "tests/support/outcome_print.h"
#include "tests/support/shared_data.h"
#include "tests/support/test_allocator.h"

namespace {

using tarvolin::Limit;
using tarvolin::Outcome;

// The function of a PLA text (of output `only` alone when only >= 0).
CubeFunction FunctionOf(const std::string& text, int32_t only = -1) {
    PlaFile pla;
    EXPECT_EQ(ReadPla("t.pla", text, &pla, kMaxPlaInputs), "");
    CubeFunction f;
    EXPECT_TRUE(MakeCubeFunction(pla, false, kMaxComplementCubes, &f, only).IsDone());
    return f;
}

// What is wrong with a cover of f, or an empty text: its shape, its
// equivalence to f (modulo f's don't-cares), its bound.
std::string CoverFault(const CubeFunction& f, const WholeFileCover& cover) {
    if (cover.products.Shape() != f.Shape()) return "another shape";
    CubeStack stack(f.Shape());
    CoverDifference difference;
    if (!CompareCovers(f.on, cover.products, f.dc, &stack, &difference).IsDone()) return "the check ran short";
    if (!difference.same) return "differs in output " + std::to_string(difference.output);
    if (cover.lowerBound < 0 || cover.lowerBound > cover.products.Count()) return "bound " + std::to_string(cover.lowerBound);
    return std::string();
}

// A PLA of the given inputs whose cubes are the input parts given, each
// serving output 0.
std::string Pla(int inputs, std::initializer_list<std::string> cubes) {
    std::string text = ".i " + std::to_string(inputs) + "\n.o 1\n";
    for (const std::string& c : cubes) text += c + " 1\n";
    return text;
}

// A PLA of one output whose ON-set is `pairs` pairs of states 6s and 6s +
// 1, each a cube of its own: no two pairs are adjacent (6t - 6s is no
// power of two, nor is 6t - 6s - 1 but for t = s), so the chain holds the
// states and one merge of each pair, and no cube is larger.
std::string ScatteredPairs(int inputs, int pairs) {
    std::string text = ".i " + std::to_string(inputs) + "\n.o 1\n";
    for (int s = 0; s < pairs; ++s) {
        for (int v = inputs - 1; v >= 1; --v) text += ((6 * s) >> v) & 1 ? '1' : '0';
        text += "- 1\n";
    }
    return text;
}

TEST(WholeFile, TheWaysFollowWhatTheFunctionNeeds) {
    const uint8_t chain = kProgramsChainWay, tabular = kTabularWay, cubes = kCubesWay, exact = kExactCubesWay,
                  programs = kProgramsCubesWay;
    const std::string wide18 = std::string(9, '1') + std::string(9, '-');
    std::string manyOutputs = ".i 18\n.o 65\n" + wide18 + " " + std::string(65, '1') + "\n";
    struct Case {
        const char* name;
        std::string pla;
        bool asTheProgram;
        int64_t chainTerms;
        uint8_t ways;
        WholeFileEngine engine;
        Outcome weakenedBy;
        uint8_t allowed = kAllWays;
    } cases[] = {
        {"14 inputs: the tabular engine", Pla(14, {"1-0-1-0-1-0-1-", "00000000000000"}), false, kMaxProgramChainTerms,
         tabular, WholeFileEngine::kTabular, Outcome::Done()},
        {"16 inputs: the exact minimisation on cubes", Pla(16, {"1-0-1-0-1-0-1-0-", "0000000000000000"}), false,
         kMaxProgramChainTerms, exact, WholeFileEngine::kExactCubes, Outcome::Done()},
        {"16 inputs, the cube way not allowed: the tabular engine", Pla(16, {"1-0-1-0-1-0-1-0-", "0000000000000000"}),
         false, kMaxProgramChainTerms, tabular, WholeFileEngine::kTabular, Outcome::Done(),
         static_cast<uint8_t>(kAllWays & ~kExactCubesWay)},
        {"18 inputs: the exact minimisation on cubes", Pla(18, {wide18}), false, kMaxProgramChainTerms, exact,
         WholeFileEngine::kExactCubes, Outcome::Done()},
        {"19 inputs: the cube engine alone", Pla(19, {std::string(19, '-')}), false, kMaxProgramChainTerms, exact,
         WholeFileEngine::kExactCubes, Outcome::Done()},
        {"19 inputs, the exact way not allowed: the heuristic loop", Pla(19, {std::string(19, '-')}), false,
         kMaxProgramChainTerms, cubes, WholeFileEngine::kCubes, Outcome::Done(),
         static_cast<uint8_t>(kAllWays & ~kExactCubesWay)},
        {"18 inputs and 65 outputs, past the blocks' work: the cube engine", manyOutputs, false, kMaxProgramChainTerms,
         exact, WholeFileEngine::kExactCubes, Outcome::Done()},
        {"as the program: its primes from cubes", Pla(10, {"1-0-1-----", "0-0-0-0---"}), true, kMaxProgramChainTerms,
         programs, WholeFileEngine::kExactCubes, Outcome::Done()},
        {"as the program: its chain", Pla(10, {"1-0-1-----", "0-0-0-0---"}), true, kMaxProgramChainTerms, chain,
         WholeFileEngine::kTabular, Outcome::Done(), static_cast<uint8_t>(kAllWays & ~kProgramsCubesWay)},
        {"as the program, its chain past its limit: the tabular engine", ScatteredPairs(10, 15), true, 40,
         chain | tabular, WholeFileEngine::kTabular, Outcome::Done(), static_cast<uint8_t>(kAllWays & ~kProgramsCubesWay)},
        {"as the program, 19 inputs, its chain past its limit: the cube engine", ScatteredPairs(19, 15), true, 40,
         chain | cubes, WholeFileEngine::kCubes, Outcome::PastLimit(Limit::kChainTerms, 40),
         static_cast<uint8_t>(kAllWays & ~kProgramsCubesWay)},
        {"as the program, a one-cube tautology of 19 inputs: its chain surely past, the cube engine",
         Pla(19, {std::string(19, '-')}), true, kMaxProgramChainTerms, cubes, WholeFileEngine::kCubes,
         Outcome::Done()},
        {"as the program, 16 free inputs: its primes from cubes", Pla(16, {std::string(16, '-')}), true,
         kMaxProgramChainTerms, programs, WholeFileEngine::kExactCubes, Outcome::Done()},
        {"as the program, 16 free inputs, its chain surely past: the tabular engine", Pla(16, {std::string(16, '-')}),
         true, kMaxProgramChainTerms, tabular, WholeFileEngine::kTabular, Outcome::Done(),
         static_cast<uint8_t>(kAllWays & ~kProgramsCubesWay)},
        {"as the program, 31 inputs: no truth table, the cube engine", Pla(31, {"1" + std::string(30, '-')}), true,
         kMaxProgramChainTerms, cubes, WholeFileEngine::kCubes, Outcome::Done()},
    };
    for (const Case& c : cases) {
        CubeFunction f = FunctionOf(c.pla);
        WholeFileOptions options;
        options.asTheProgram = c.asTheProgram;
        options.programChainTerms = c.chainTerms;
        options.ways = c.allowed;
        WholeFileCover cover;
        ASSERT_EQ(MinimiseWholeFile(f, options, &cover), Outcome::Done()) << c.name;
        EXPECT_EQ(CoverFault(f, cover), "") << c.name;
        EXPECT_EQ(cover.waysTried, c.ways) << c.name;
        EXPECT_EQ(cover.engine, c.engine) << c.name;
        EXPECT_EQ(cover.weakenedBy, c.weakenedBy) << c.name;
        EXPECT_TRUE(cover.Proven()) << c.name;
    }
}

// A shortage in the tabular way hands on to the cube engine, whose cover
// says that a shortage weakened it; every run ends in a valid cover or in
// a shortage with none.
TEST(WholeFile, AShortageInTheTabularWayEndsInTheCubeEnginesCover) {
    const std::string pla = ".i 6\n.o 3\n1-0-1- 110\n0--1-1 011\n11--00 101\n--1111 111\n000--- 100\n";
    CubeFunction f = FunctionOf(pla);
    int fromTabular = 0, fromCubes = 0;
    for (long nth = 1;; ++nth) {
        WholeFileCover cover;
        Outcome outcome = Outcome::Done();
        bool fired = false;
        {
            test_alloc::FailGuard guard(nth);
            outcome = MinimiseWholeFile(f, WholeFileOptions(), &cover);
            fired = test_alloc::Fired();
        }
        std::string what = "allocation " + std::to_string(nth);
        if (outcome.IsDone()) {
            EXPECT_EQ(CoverFault(f, cover), "") << what;
            if (cover.engine != WholeFileEngine::kTabular) {
                ++fromCubes;
                EXPECT_EQ(cover.waysTried, kTabularWay | kExactCubesWay) << what;
                EXPECT_EQ(cover.weakenedBy, Outcome::Short()) << what;
            } else {
                ++fromTabular;
                EXPECT_EQ(cover.waysTried, kTabularWay) << what;
            }
        } else {
            EXPECT_EQ(outcome, Outcome::Short()) << what;
            EXPECT_EQ(cover.products.Count(), 0) << what;
        }
        if (!fired) break;
        ASSERT_LT(nth, 100000);
    }
    EXPECT_GT(fromTabular, 0);
    EXPECT_GT(fromCubes, 0);
}

// Small shared files through the entry, their outputs together and one of
// them as the program does it, with every allocation failed in turn.
TEST(WholeFile, EveryFailedAllocationEndsInAValidCoverOrNone) {
    std::string dir = SharedDataPath("pla");
    SKIP_WITHOUT_SHARED_DATA(dir);
    // wim: 4 inputs, 7 outputs with don't-cares; bw: 5 inputs, 28 outputs.
    struct Case {
        const char* file;
        int32_t only;
    } cases[] = {{"wim.pla", -1}, {"bw.pla", -1}, {"wim.pla", 3}};
    for (const Case& c : cases) {
        PlaFile pla;
        ASSERT_EQ(ReadPlaFile(dir + "/" + c.file, &pla, kMaxPlaInputs), "");
        CubeFunction f;
        ASSERT_TRUE(MakeCubeFunction(pla, false, kMaxComplementCubes, &f, c.only).IsDone());
        WholeFileOptions options;
        options.asTheProgram = c.only >= 0;
        for (bool onward : {false, true}) {
            int covers = 0;
            for (long nth = 1;; ++nth) {
                std::string what = std::string(c.file) + (c.only >= 0 ? " output " + std::to_string(c.only) : "") +
                                   ", allocation " + std::to_string(nth) + (onward ? " and on" : "");
                long live = test_alloc::Live();
                bool fired = false;
                {
                    WholeFileCover cover;
                    Outcome outcome = Outcome::Done();
                    {
                        test_alloc::FailGuard guard(nth, onward);
                        outcome = MinimiseWholeFile(f, options, &cover);
                        fired = test_alloc::Fired();
                    }
                    if (outcome.IsDone()) {
                        EXPECT_EQ(CoverFault(f, cover), "") << what;
                        ++covers;
                    } else {
                        EXPECT_EQ(outcome, Outcome::Short()) << what;
                        EXPECT_EQ(cover.products.Count(), 0) << what;
                    }
                }
                EXPECT_EQ(test_alloc::Live(), live) << what << " leaves storage behind";
                if (!fired) break;
                ASSERT_LT(nth, 200000) << what;
            }
            EXPECT_GT(covers, 0) << c.file;
        }
    }
}

}  // namespace

// One output of a shared file as the program does it (`--minimise FILE K`):
// the cover of its primes from cubes is the one of the program's chain and
// chart, product for product in the same order, with the same bound, so
// that the companion writes the same bytes. Every output of every file of
// pla/ of at most 14 inputs (those of 14 left out with the address
// checker, whose chains take a minute or more there, and prom1, whose
// program's searches take seconds an output).
class OneOutputOfFile : public testing::TestWithParam<std::string> {};

TEST_P(OneOutputOfFile, FromCubesIsTheProgramsCover) {
    const std::string path = SharedDataPath("pla/" + GetParam());
    SKIP_WITHOUT_SHARED_DATA(path);
    PlaFile pla;
    ASSERT_EQ(ReadPlaFile(path, &pla, kMaxPlaInputs), "");
#ifdef TARVOLIN_SANITIZED
    if (pla.inputs >= 14 || GetParam() == "prom1.pla") GTEST_SKIP() << "too slow under the address checker";
#endif
    int fromCubes = 0;
    for (int32_t k = 0; k < pla.outputs; ++k) {
        std::string what = GetParam() + " output " + std::to_string(k);
        CubeFunction f;
        ASSERT_TRUE(MakeCubeFunction(pla, false, kMaxComplementCubes, &f, k).IsDone()) << what;
        WholeFileOptions options;
        options.asTheProgram = true;
        WholeFileCover cover, program;
        ASSERT_EQ(MinimiseWholeFile(f, options, &cover), Outcome::Done()) << what;
        options.ways = kAllWays & ~kProgramsCubesWay;
        ASSERT_EQ(MinimiseWholeFile(f, options, &program), Outcome::Done()) << what;
        fromCubes += cover.waysTried == kProgramsCubesWay;
        ASSERT_EQ(cover.products.Count(), program.products.Count()) << what;
        EXPECT_EQ(cover.lowerBound, program.lowerBound) << what;
        EXPECT_EQ(cover.TellsOfShortage(), program.TellsOfShortage()) << what;
        for (int64_t p = 0; p < cover.products.Count(); ++p)
            for (int32_t w = 0; w < f.Shape().words; ++w)
                ASSERT_EQ(cover.products.Cube(p)[w], program.products.Cube(p)[w]) << what << ", product " << p;
    }
    EXPECT_GT(fromCubes, 0) << "no output from cubes";
}

std::vector<std::string> FilesUpTo14Inputs() {
    std::vector<std::string> files;
    for (const std::string& file : PlaFileNames(SharedDataPath("pla"))) {
        PlaFile pla;
        if (ReadPlaFile(SharedDataPath("pla/" + file), &pla, kMaxPlaInputs).empty() && pla.inputs <= 14)
            files.push_back(file);
    }
    return files;
}

std::string FileTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(WholeFile, OneOutputOfFile, testing::ValuesIn(FilesUpTo14Inputs()), FileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OneOutputOfFile);
