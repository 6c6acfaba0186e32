// The exact minimisation on cubes on the shared PLA files: the primes from
// cubes of every file of ../shared/bench/pla of up to 14 inputs against the
// tabular engine's primes of its truth tables; every file of pla/ and
// pla-large/ minimised exactly, its cover checked equivalent to its source
// by the cube equivalence check, its products at most the peer's exact
// figure, and, on the files of pla/ that the tabular engine proves, as
// many products as the tabular engine's. The files are read at run time
// (skipped where they are absent); this program links the PLA reader, as
// the companion does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube_primes.h"
#include "engine/cubes/exact_cube_minimisation.h"
#include "engine/multi_output/minimise_outputs.h"
#include "tests/support/cube_files.h"
#include "tests/support/cube_tabular.h"
#include "tests/support/pla_functions.h"
#include "tests/support/shared_data.h"

namespace {

// The files whose primes take a second or more here, left out with the
// address checker, which makes every run several times slower.
const std::set<std::string> kSlowPrimeFiles = {"misex3c.pla", "test2.pla", "test3.pla", "ex1010.pla", "alu4.pla",
                                               "prom1.pla"};

// The shared files of pla/ of at most maxInputs inputs.
std::vector<std::string> FilesUpTo(int32_t maxInputs) {
    std::vector<std::string> files;
    for (const std::string& file : PlaFileNames(SharedDataPath("pla"))) {
        PlaFile pla;
        if (ReadPlaFile(SharedDataPath("pla/" + file), &pla, kMaxPlaInputs).empty() && pla.inputs <= maxInputs)
            files.push_back(file);
    }
    return files;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class PrimesOfFile : public testing::TestWithParam<std::string> {};

TEST_P(PrimesOfFile, EqualTheTabularPrimes) {
    const std::string& name = GetParam();
#ifdef TARVOLIN_SANITIZED
    if (kSlowPrimeFiles.count(name) != 0) GTEST_SKIP() << "too slow under the address checker";
#endif
    const std::string path = SharedDataPath("pla/" + name);
    SKIP_WITHOUT_SHARED_DATA(path);
    CubeFunction f;
    ASSERT_EQ(ReadCubeFunction(path, &f), "");
    CubeCover primes;
    ASSERT_TRUE(MakeCubePrimes(f, kMaxCubePrimes, &primes).IsDone());
    PlaFunctions e = ReadPlaFunctions(path);
    ASSERT_EQ(e.error, "");
    cube_tabular::PrimeSet tabular;
    ASSERT_TRUE(cube_tabular::TabularPrimes(e.outputs.get(), e.count, &tabular));
    cube_tabular::PrimeSet cubes = cube_tabular::OfCubes(primes);
    EXPECT_EQ(cubes.size(), static_cast<size_t>(primes.Count())) << "a prime twice";
    EXPECT_EQ(cubes.size(), tabular.size());
    EXPECT_TRUE(cubes == tabular);
}

INSTANTIATE_TEST_SUITE_P(CubeEngine, PrimesOfFile, testing::ValuesIn(FilesUpTo(14)), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PrimesOfFile);

// The files whose exact minimisation or the tabular engine's takes more
// than a second or so here (the searches that run to their budget), left
// out with the address checker; and those the tabular engine never proves
// (its searches run to the budget): their count is checked against the
// peer's figure alone.
const std::set<std::string> kSlowExactFiles = {
    "pla/misex3c.pla", "pla/test2.pla",  "pla/test3.pla",       "pla/ex1010.pla",     "pla/max1024.pla",
    "pla/misex3.pla",  "pla/pdc.pla",    "pla/alu4.pla",        "pla-large/apex2.pla", "pla-large/apex5.pla",
    "pla-large/ex4.pla", "pla-large/seq.pla"};
const std::set<std::string> kUnprovenTabularFiles = {"max1024.pla", "ex1010.pla", "test3.pla", "test2.pla"};

std::vector<std::string> AllFiles() {
    return SharedPlaFilesOfBothFolders();
}

class ExactOfFile : public testing::TestWithParam<std::string> {};

TEST_P(ExactOfFile, IsEquivalentToItsSourceWithTheTabularCount) {
    const std::string& file = GetParam();
#ifdef TARVOLIN_SANITIZED
    if (kSlowExactFiles.count(file) != 0) GTEST_SKIP() << "too slow under the address checker";
#endif
    const std::string path = SharedDataPath(file);
    SKIP_WITHOUT_SHARED_DATA(path);
    const std::string folder = file.substr(0, file.find('/')), name = file.substr(file.find('/') + 1);
    CubeFunction f;
    ASSERT_EQ(ReadCubeFunction(path, &f), "");
    CubeExactOptions options;
    options.workBudget = kMultiOutputWorkBudget;
    options.search = WholeFileSearchOptions(f.Shape().outputs);
    CubeExactMinimisation m;
    ASSERT_TRUE(MinimiseCubesExactly(f, options, &m).IsDone());
    ASSERT_LE(m.lowerBound, m.cover.Count());
    CubeStack stack(f.Shape());
    CoverDifference difference;
    ASSERT_TRUE(CompareCovers(f.on, m.cover, f.dc, &stack, &difference).IsDone());
    EXPECT_TRUE(difference.same) << "output " << difference.output;
    PeerLine peer = ReadPeerLines(SharedDataPath(folder))[name];
    if (peer.exact >= 0) {
        EXPECT_LE(m.lowerBound, peer.exact);
        EXPECT_LE(m.cover.Count(), peer.exact);
    }
    if (folder != "pla" || kUnprovenTabularFiles.count(name) != 0) return;
    PlaFunctions e = ReadPlaFunctions(path);
    ASSERT_EQ(e.error, "");
    MultiOutputCover tabular;
    ASSERT_TRUE(MinimiseOutputs(e.outputs.get(), e.count, kMultiOutputWorkBudget, &tabular).IsDone());
    if (!tabular.Proven()) return;
    EXPECT_TRUE(m.Proven());
    EXPECT_EQ(m.cover.Count(), tabular.ProductCount());
}

INSTANTIATE_TEST_SUITE_P(CubeEngine, ExactOfFile, testing::ValuesIn(AllFiles()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExactOfFile);

}  // namespace
