// The exact minimisation on cubes on the shared PLA files: the primes from
// cubes of every file of ../shared/bench/pla of up to 14 inputs against the
// tabular engine's primes of its truth tables. The files are read at run
// time (skipped where they are absent); this program links the PLA reader,
// as the companion does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/cubes/cube_primes.h"
#include "tests/support/cube_files.h"
#include "tests/support/cube_tabular.h"
#include "tests/support/pla_functions.h"

namespace {

// The files whose primes take a second or more here, left out with the
// address checker, which makes every run several times slower.
const std::set<std::string> kSlowPrimeFiles = {"misex3c.pla", "test2.pla", "test3.pla", "ex1010.pla", "alu4.pla",
                                               "prom1.pla"};

// The shared files of pla/ of at most maxInputs inputs.
std::vector<std::string> FilesUpTo(int32_t maxInputs) {
    std::vector<std::string> files;
    std::error_code error;
    std::string dir = std::string(TARVOLIN_DATA_DIR) + "/pla";
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() != ".pla") continue;
        PlaFile pla;
        if (!ReadPlaFile(entry.path().string(), &pla, kMaxPlaInputs).empty() || pla.inputs > maxInputs) continue;
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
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
    const std::string path = std::string(TARVOLIN_DATA_DIR) + "/pla/" + name;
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

}  // namespace
