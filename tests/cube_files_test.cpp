// The cube engine on the shared PLA files: every file of ../shared/bench/pla
// and ../shared/bench/pla-large read with any number of inputs, minimised
// by the cube engine and checked equivalent to its source by the cube
// equivalence check, and, for the files of at most 16 inputs, by the truth
// tables of its outputs; its bound at most the fewest products the tabular
// engine proves (where it proves them within a second or so) and the
// peer's exact figure. Small files minimised with every allocation failed
// in turn. The files are read at run time (skipped where they are absent);
// this program links the PLA reader, as the companion does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/multi_output/minimise_outputs.h"
#include "tests/support/cube_files.h"
#include "tests/support/shared_data.h"
#include "tests/support/multi_output_check.h"
#include "tests/support/pla_functions.h"
#include "tests/support/test_allocator.h"

namespace {

using tarvolin::Outcome;

// The files whose cube minimisation takes 0.2 s or more here, left out
// with the address checker, which makes every run several times slower.
const std::set<std::string> kSlowFiles = {
    "pla/alu4.pla",  "pla/ex1010.pla", "pla/intb.pla",       "pla/misex3.pla",     "pla/pdc.pla",
    "pla/spla.pla",  "pla/test2.pla",  "pla/test3.pla",      "pla/max1024.pla",    "pla-large/apex2.pla",
    "pla-large/apex5.pla", "pla-large/cordic.pla", "pla-large/o64.pla", "pla-large/seq.pla", "pla-large/ex4.pla"};

// The files the tabular engine takes more than a second or so to prove,
// or never proves: their bound is checked against the peer's figure alone.
const std::set<std::string> kSlowTabularFiles = {
    "ex1010.pla",  "ex5.pla",   "max1024.pla", "misex3.pla", "misex3c.pla", "pdc.pla", "test2.pla",
    "test3.pla",   "b12.pla",   "alu4.pla",    "t481.pla",   "mp2d.pla",    "in0.pla", "in1.pla", "prom1.pla"};

std::vector<std::string> DataFiles() {
    std::vector<std::string> files = SharedPlaFilesOfBothFolders();
    // Where the folders are missing, one name that is none of the files, so
    // that the test is reported as not run with the path.
    if (files.empty()) files.push_back("pla/missing.pla");
    return files;
}

class DataFile : public testing::TestWithParam<std::string> {};

TEST_P(DataFile, MinimisedByTheCubeEngineIsEquivalentToItsSource) {
    const std::string& file = GetParam();
#ifdef TARVOLIN_SANITIZED
    if (kSlowFiles.count(file) != 0) GTEST_SKIP() << "too slow under the address checker";
#endif
    const std::string path = SharedDataPath(file);
    SKIP_WITHOUT_SHARED_DATA(path);
    const std::string folder = file.substr(0, file.find('/')), name = file.substr(file.find('/') + 1);
    CubeFunction f;
    ASSERT_EQ(ReadCubeFunction(path, &f), "");
    CubeMinimisation m;
    ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &m).IsDone());
    ASSERT_LE(m.lowerBound, m.cover.Count());
    CubeStack stack(f.Shape());
    CoverDifference difference;
    ASSERT_TRUE(CompareCovers(f.on, m.cover, f.dc, &stack, &difference).IsDone());
    EXPECT_TRUE(difference.same) << "output " << difference.output;
    PeerLine peer = ReadPeerLines(std::string(TARVOLIN_DATA_DIR) + "/" + folder)[name];
    if (peer.exact >= 0) {
        EXPECT_LE(m.lowerBound, peer.exact);
    }
    if (f.Shape().inputs > 16) return;
    // The truth tables of the outputs, and the tabular engine's proof.
    PlaFunctions e = ReadPlaFunctions(path);
    ASSERT_EQ(e.error, "");
    MultiOutputCover cover;
    ASSERT_TRUE(ToMultiOutputCover(m.cover, &cover));
    EXPECT_EQ(CoverMismatch(e.outputs.get(), e.count, cover), "");
    if (kSlowTabularFiles.count(name) != 0) return;
    MultiOutputCover tabular;
    ASSERT_TRUE(MinimiseOutputs(e.outputs.get(), e.count, kMultiOutputWorkBudget, &tabular).IsDone());
    if (!tabular.Proven()) return;
    EXPECT_LE(m.lowerBound, tabular.ProductCount());
    EXPECT_GE(m.cover.Count(), tabular.ProductCount());
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(CubeEngine, DataFile, testing::ValuesIn(DataFiles()), TestName);

TEST(CubeEngineFiles, TheSharedFilesAreThere) {
    SKIP_WITHOUT_SHARED_DATA(SharedDataPath("pla"));
    SKIP_WITHOUT_SHARED_DATA(SharedDataPath("pla-large"));
    EXPECT_EQ(DataFiles().size(), 118u);
}

// Small shared files minimised by the cube engine with every allocation
// failed in turn, once and from then on: each run ends in a cover
// equivalent to the source or in Short() with none, and leaves no storage
// behind.
TEST(CubeEngineFiles, EveryFailedAllocationEndsInAValidCoverOrNone) {
    std::string dir = SharedDataPath("pla");
    for (const char* name : {"wim.pla", "bw.pla", "dc1.pla"}) SKIP_WITHOUT_SHARED_DATA(dir + "/" + name);
    // wim: 4 inputs, 7 outputs with don't-cares; bw: 5 inputs, 28 outputs;
    // dc1: 4 inputs, 7 outputs.
    for (const char* name : {"wim.pla", "bw.pla", "dc1.pla"}) {
        PlaFile pla;
        ASSERT_EQ(ReadPlaFile(dir + "/" + name, &pla, kMaxPlaInputs), "");
        CubeFunction reference;
        ASSERT_TRUE(MakeCubeFunction(pla, false, kMaxComplementCubes, &reference).IsDone());
        for (bool onward : {false, true}) {
            int covers = 0;
            for (long nth = 1;; ++nth) {
                long live = test_alloc::Live();
                bool fired = false;
                {
                    CubeFunction f;
                    CubeMinimisation m;
                    Outcome outcome = Outcome::Done();
                    {
                        test_alloc::FailGuard guard(nth, onward);
                        outcome = MakeCubeFunction(pla, false, kMaxComplementCubes, &f);
                        if (outcome.IsDone()) outcome = MinimiseCubes(f, CubeMinimisationOptions(), &m);
                        fired = test_alloc::Fired();
                    }
                    if (outcome.IsDone()) {
                        CubeStack stack(reference.Shape());
                        CoverDifference difference;
                        ASSERT_TRUE(CompareCovers(reference.on, m.cover, reference.dc, &stack, &difference).IsDone());
                        EXPECT_TRUE(difference.same) << name << ", allocation " << nth;
                        ++covers;
                    } else {
                        EXPECT_TRUE(outcome.IsShort()) << name << ", allocation " << nth;
                        EXPECT_EQ(m.cover.Count(), 0) << name << ", allocation " << nth;
                    }
                }
                EXPECT_EQ(test_alloc::Live(), live) << name << ", allocation " << nth << " leaves storage behind";
                if (!fired) break;
                ASSERT_LT(nth, 200000) << name;
            }
            EXPECT_GT(covers, 0) << name;
        }
    }
}

}  // namespace
