// A PLA file's function as covers (pla/cube_function.h) against its truth
// tables (pla/function_expansion.h), the companion's reference: seeded
// random files of every type, with every value an input or output part may
// hold, the complement too; and the check of states both ON and OFF on
// cubes, against the one on truth tables and past 30 inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"
#include "engine/whole_file/pla_function.h"
#include "pla/cube_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "tests/support/cube_reference.h"

namespace {

const char* const kTypes[] = {"f", "fd", "fr", "fdr", "r", "dr"};

// A random file of the type: inputs of 0, 1, -, 2 and now and then ?;
// outputs of every value.
std::string RandomPla(std::mt19937_64& random, const std::string& type, int inputs, int outputs, int cubes) {
    std::string text = ".i " + std::to_string(inputs) + "\n.o " + std::to_string(outputs) + "\n.type " + type + "\n";
    for (int i = 0; i < cubes; ++i) {
        for (int v = 0; v < inputs; ++v) text += random() % 40 == 0 ? '?' : "01--2"[random() % 5];
        text += ' ';
        for (int k = 0; k < outputs; ++k) text += "0123401~-"[random() % 9];
        text += '\n';
    }
    return text + ".e\n";
}

// The class of pair j by the covers: '1' ON, '0' OFF, 'x' don't-care (a
// don't-care outweighs an ON cube), as the truth tables' values and cares
// give them.
char ClassOf(const cube_reference::Table& on, const cube_reference::Table& dc, size_t j) {
    return dc[j] != 0 ? 'x' : on[j] != 0 ? '1' : '0';
}

TEST(PlaCubeFunction, EveryTypeGivesTheTruthTablesFunction) {
    int compared = 0;
    for (uint64_t seed = 1; seed <= 240; ++seed) {
        std::mt19937_64 random(seed);
        std::string type = kTypes[seed % 6];
        int inputs = 1 + static_cast<int>(random() % 6), outputs = 1 + static_cast<int>(random() % 3);
        std::string text = RandomPla(random, type, inputs, outputs, 1 + static_cast<int>(random() % 8));
        PlaFile pla;
        ASSERT_EQ(ReadPla("r.pla", text, &pla), "");
        if (!CheckNoStateIsOnAndOff("r.pla", pla).empty()) continue;  // a conflict: an error either way
        for (bool complement : {false, true}) {
            CubeFunction f;
            ASSERT_TRUE(MakeCubeFunction(pla, complement, 1 << 20, &f).IsDone());
            const CubeShape& s = f.Shape();
            cube_reference::Table on = cube_reference::CoverTable(f.on), dc = cube_reference::CoverTable(f.dc);
            if (f.offKnown) {
                // The given OFF-set is exactly the states neither ON nor DC.
                cube_reference::Table off = cube_reference::CoverTable(f.off);
                for (size_t j = 0; j < off.size(); ++j)
                    ASSERT_EQ(off[j] != 0, on[j] == 0 && dc[j] == 0) << type << " seed " << seed << " pair " << j;
            }
            uint32_t states = cube_reference::States(s);
            for (int32_t k = 0; k < s.outputs; ++k) {
                BoolFunction truth;
                ASSERT_EQ(ExpandOutput("r.pla", pla, k, complement, &truth), "");
                for (uint32_t st = 0; st < states; ++st) {
                    size_t j = static_cast<size_t>(k) * states + st;
                    int32_t state = static_cast<int32_t>(st);
                    char want = truth.careMask.Get(state) == 0 ? 'x' : truth.values.Get(state) == 1 ? '1' : '0';
                    ASSERT_EQ(ClassOf(on, dc, j), want)
                        << type << (complement ? " complemented" : "") << ", seed " << seed << ", output " << k
                        << ", state " << st << "\n"
                        << text;
                }
                ReleaseFunction(&truth);
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 300);
}

// The check on cubes finds a conflict in the same output as the one on
// truth tables, or none where it finds none.
TEST(PlaCubeFunction, StatesBothOnAndOffFoundOnCubesAsOnTruthTables) {
    int conflicts = 0, clean = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        std::mt19937_64 random(seed * 31);
        std::string type = seed % 2 == 0 ? "fr" : "fdr";
        std::string text = RandomPla(random, type, 1 + static_cast<int>(random() % 5), 2, 2 + static_cast<int>(random() % 6));
        PlaFile pla;
        ASSERT_EQ(ReadPla("c.pla", text, &pla), "");
        PlaError truth = CheckNoStateIsOnAndOff("c.pla", pla);
        PlaError cubes = CheckNoStateIsOnAndOffByCubes("c.pla", pla);
        ASSERT_EQ(truth.empty(), cubes.empty()) << truth << " | " << cubes << "\n" << text;
        if (truth.empty()) {
            ++clean;
            continue;
        }
        ++conflicts;
        std::string outputOf = truth.substr(truth.find(" of output "));
        EXPECT_EQ(cubes.substr(cubes.find(" of output ")), outputOf) << text;
    }
    EXPECT_GT(conflicts, 20);
    EXPECT_GT(clean, 20);
    // Past 30 inputs the reading of a file checks on cubes.
    std::string wide = ".i 40\n.o 1\n.type fr\n" + std::string(39, '-') + "1 1\n1" + std::string(39, '-') + " 0\n.e\n";
    PlaFile pla;
    ASSERT_EQ(ReadPla("w.pla", wide, &pla, kMaxPlaInputs), "");
    EXPECT_EQ(CheckNoStateIsOnAndOff("w.pla", pla),
              "w.pla:5: state 1000000000000000000000000000000000000001 of output 0 is both ON and OFF");
}

// For the library, a pair listed both ON and OFF and no don't-care is made
// a don't-care (onAndOffAreDontCares): random listed sets of fr and fdr,
// with and without the complement, against their tables.
TEST(PlaCubeFunction, PairsListedOnAndOffAreDontCaresWhereAsked) {
    int conflicting = 0;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        std::mt19937_64 random(seed * 977);
        CubeShape s = CubeShape::Make(1 + static_cast<int32_t>(random() % 5), 1 + static_cast<int32_t>(random() % 3));
        const char* typeWord = seed % 2 == 0 ? "fr" : "fdr";
        PlaType type;
        ASSERT_TRUE(ReadPlaType(typeWord, &type));
        PlaListedSets listed;
        listed.on = cube_reference::RandomCover(s, 1 + static_cast<int32_t>(random() % 4), random, 0.6, 0.6);
        listed.off = cube_reference::RandomCover(s, 1 + static_cast<int32_t>(random() % 4), random, 0.6, 0.6);
        listed.dc = cube_reference::RandomCover(s, type.listsDc ? static_cast<int32_t>(random() % 3) : 0, random, 0.7, 0.6);
        cube_reference::Table on = cube_reference::CoverTable(listed.on), off = cube_reference::CoverTable(listed.off),
                              dc = cube_reference::CoverTable(listed.dc);
        for (bool complement : {false, true}) {
            PlaListedSets copy;
            ASSERT_TRUE(copy.on.CopyFrom(listed.on) && copy.off.CopyFrom(listed.off) && copy.dc.CopyFrom(listed.dc));
            PlaFunctionOptions options;
            options.complement = complement;
            options.maxComplementCubes = 1 << 20;
            options.onAndOffAreDontCares = true;
            CubeFunction f;
            ASSERT_TRUE(MakePlaFunction(&copy, type, options, &f).IsDone());
            cube_reference::Table gotOn = cube_reference::CoverTable(f.on), gotDc = cube_reference::CoverTable(f.dc);
            for (size_t j = 0; j < on.size(); ++j) {
                bool both = on[j] != 0 && off[j] != 0 && dc[j] == 0;
                conflicting += both && !complement;
                char want = dc[j] != 0 || both ? 'x' : on[j] != 0 ? '1' : off[j] != 0 ? '0' : seed % 2 == 0 ? 'x' : '0';
                if (complement && want != 'x') want = want == '1' ? '0' : '1';
                ASSERT_EQ(ClassOf(gotOn, gotDc, j), want) << typeWord << " seed " << seed << " pair " << j;
            }
            if (!f.offKnown) continue;
            cube_reference::Table gotOff = cube_reference::CoverTable(f.off);
            for (size_t j = 0; j < gotOff.size(); ++j)
                ASSERT_EQ(gotOff[j] != 0, gotOn[j] == 0 && gotDc[j] == 0) << typeWord << " seed " << seed << " pair " << j;
        }
    }
    EXPECT_GT(conflicting, 50);
}

}  // namespace
