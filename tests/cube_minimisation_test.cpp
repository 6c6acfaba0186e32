// The cube engine's heuristic loop (engine/cubes/cube_minimisation.h) on
// seeded random functions of up to 9 inputs and 4 outputs with
// don't-cares: every cover checked pair by pair against the function's
// truth table, its products sparse (no output a product can give up, no
// input literal it can drop), its bound at most the fewest products the
// tabular engine proves; the same with the OFF-set given and with expand
// working without it; and every failed allocation of a minimisation ends
// in a valid cover or in Short() with none, leaving no storage behind.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/cubes/cube_minimisation.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"
#include "engine/multi_output/minimise_outputs.h"
#include "tests/support/cube_reference.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

using cube_reference::CoverTable;
using cube_reference::Table;
using tarvolin::Outcome;

// A random function: ON and DC covers of random cubes, some DC cubes over
// ON ones (a pair both ON and DC is a don't-care).
CubeFunction RandomFunction(uint64_t seed) {
    std::mt19937_64 random(seed);
    CubeShape s = CubeShape::Make(1 + static_cast<int32_t>(random() % 9), 1 + static_cast<int32_t>(random() % 4));
    CubeFunction f;
    f.Reset(s);
    double literals = 0.3 + 0.1 * static_cast<double>(random() % 5);
    f.on = cube_reference::RandomCover(s, 1 + static_cast<int32_t>(random() % 30), random, literals, 0.5);
    f.dc = cube_reference::RandomCover(s, static_cast<int32_t>(random() % 4), random, literals + 0.2, 0.5);
    return f;
}

// What is wrong with a minimised cover of f, or an empty text.
std::string CoverFault(const CubeFunction& f, const CubeMinimisation& m) {
    const CubeShape& s = f.Shape();
    Table on = CoverTable(f.on), dc = CoverTable(f.dc), got = CoverTable(m.cover);
    for (size_t j = 0; j < on.size(); ++j) {
        bool cared = dc[j] == 0;
        if (cared && on[j] != 0 && got[j] == 0) return "an ON pair left out (" + std::to_string(j) + ")";
        if (cared && on[j] == 0 && got[j] != 0) return "an OFF pair held (" + std::to_string(j) + ")";
    }
    if (m.lowerBound > m.cover.Count() || m.lowerBound < 0) return "bound " + std::to_string(m.lowerBound);
    // Sparse: each output a product serves has a pair there that no other
    // product and no don't-care holds; each input literal is needed.
    for (int64_t i = 0; i < m.cover.Count(); ++i) {
        const uint64_t* c = m.cover.Cube(i);
        CubeCover others;
        others.Reset(s);
        for (int64_t j = 0; j < m.cover.Count(); ++j)
            if (j != i && !others.Append(m.cover.Cube(j))) return "storage";
        Table rest = cube_reference::Or(CoverTable(others), dc);
        uint32_t states = cube_reference::States(s);
        for (int32_t k = 0; k < s.outputs; ++k) {
            if (!cube::Serves(s, c, k)) continue;
            bool own = false;
            for (uint32_t st = 0; st < states && !own; ++st)
                own = cube_reference::Holds(s, c, st, k) && rest[static_cast<size_t>(k) * states + st] == 0;
            if (!own) return "product " + cube_reference::Text(s, c) + " need not serve output " + std::to_string(k);
        }
        Table allowed = cube_reference::Or(on, dc);
        for (int32_t v = 0; v < s.inputs; ++v) {
            if (cube::Input(c, v) == 3u) continue;
            std::vector<uint64_t> wider(c, c + s.words);
            cube::SetInput(wider.data(), v, 3u);
            Table t = cube_reference::CubeTable(s, wider.data());
            bool fits = true;
            for (size_t j = 0; j < t.size() && fits; ++j) fits = t[j] == 0 || allowed[j] != 0;
            if (fits) return "product " + cube_reference::Text(s, c) + " can drop input " + std::to_string(v);
        }
    }
    return std::string();
}

// The fewest products of f as the tabular engine proves them, or -1.
int64_t TabularMinimum(const CubeFunction& f) {
    const CubeShape& s = f.Shape();
    Table on = CoverTable(f.on), dc = CoverTable(f.dc);
    uint32_t states = cube_reference::States(s);
    std::unique_ptr<BoolFunction[]> outputs(new BoolFunction[s.outputs]);
    for (int32_t k = 0; k < s.outputs; ++k) {
        std::string text;
        for (uint32_t st = 0; st < states; ++st) {
            size_t j = static_cast<size_t>(k) * states + st;
            text += dc[j] != 0 ? 'x' : on[j] != 0 ? '1' : '0';
        }
        MakeFunction(outputs[k], s.inputs, text);
    }
    MultiOutputCover cover;
    int64_t fewest = -1;
    if (MinimiseOutputs(outputs.get(), s.outputs, kMultiOutputWorkBudget, &cover).IsDone() && cover.Proven())
        fewest = cover.ProductCount();
    for (int32_t k = 0; k < s.outputs; ++k) ReleaseFunction(&outputs[k]);
    return fewest;
}

TEST(CubeMinimisation, RandomFunctionsGetValidSparseCoversWithSoundBounds) {
    int proven = 0, tight = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        CubeFunction f = RandomFunction(seed * 104729 + 7);
        CubeMinimisation m;
        ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &m).IsDone()) << "seed " << seed;
        EXPECT_TRUE(m.offSetMade);
        EXPECT_EQ(CoverFault(f, m), "") << "seed " << seed;
        int64_t fewest = TabularMinimum(f);
        if (fewest < 0) continue;
        ++proven;
        EXPECT_LE(m.lowerBound, fewest) << "seed " << seed;
        EXPECT_GE(m.cover.Count(), fewest) << "seed " << seed;
        tight += m.cover.Count() == fewest ? 1 : 0;
    }
    EXPECT_GT(proven, 100);
    // The heuristic finds the fewest on most of these small functions.
    EXPECT_GT(tight, proven * 3 / 4);
}

// The OFF-set given, or not made at all (every raise then checked by a
// tautology): valid, sparse covers too; the given OFF-set is the one made,
// so the cover is the same.
TEST(CubeMinimisation, OffSetGivenOrNeverMade) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        CubeFunction f = RandomFunction(seed * 7573 + 3);
        CubeMinimisation made, given, without;
        ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &made).IsDone());
        CubeStack stack(f.Shape());
        CoverPart parts[2] = {{&f.on, -1}, {&f.dc, -1}};
        ASSERT_TRUE(Complement(parts, 2, kMaxComplementCubes, &stack, &f.off).IsDone());
        f.offKnown = true;
        ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &given).IsDone());
        f.offKnown = false;
        CubeMinimisationOptions none;
        none.maxComplementCubes = 0;
        ASSERT_TRUE(MinimiseCubes(f, none, &without).IsDone());
        EXPECT_FALSE(without.offSetMade);
        EXPECT_EQ(CoverFault(f, given), "") << "seed " << seed;
        EXPECT_EQ(CoverFault(f, without), "") << "seed " << seed;
        ASSERT_EQ(given.cover.Count(), made.cover.Count()) << "seed " << seed;
        for (int64_t i = 0; i < made.cover.Count(); ++i)
            EXPECT_TRUE(cube::Equal(f.Shape(), given.cover.Cube(i), made.cover.Cube(i))) << "seed " << seed;
    }
}

TEST(CubeMinimisation, EmptyAndConstantFunctions) {
    CubeShape s = CubeShape::Make(3, 2);
    CubeFunction f;
    f.Reset(s);
    CubeMinimisation m;
    ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &m).IsDone());
    EXPECT_EQ(m.cover.Count(), 0);
    EXPECT_TRUE(m.Proven());
    // Constant 1 for both outputs, given as its eight states.
    for (uint32_t st = 0; st < 8; ++st) {
        uint64_t* c = f.on.AppendZero();
        ASSERT_NE(c, nullptr);
        for (int32_t v = 0; v < 3; ++v) cube::SetInput(c, v, ((st >> v) & 1u) != 0 ? 2u : 1u);
        cube::SetOutput(s, c, 0);
        cube::SetOutput(s, c, 1);
    }
    ASSERT_TRUE(MinimiseCubes(f, CubeMinimisationOptions(), &m).IsDone());
    ASSERT_EQ(m.cover.Count(), 1);
    EXPECT_TRUE(cube::IsUniverse(s, m.cover.Cube(0)));
    EXPECT_TRUE(m.Proven());
}

// Every failed allocation of a minimisation, once and from then on, ends
// in a valid cover or in Short() with an empty result, and leaves no
// storage behind.
TEST(CubeMinimisation, EveryFailedAllocationEndsCleanly) {
    int swept = 0;
    for (uint64_t seed = 1; swept < 3; ++seed) {
        // Functions of 6 inputs or more, with a few outputs and cubes.
        CubeFunction f = RandomFunction(seed);
        if (f.Shape().inputs < 6 || f.Shape().outputs < 2 || f.on.Count() < 15 || f.dc.Count() == 0) continue;
        ++swept;
        for (bool onward : {false, true}) {
            int covers = 0;
            long runs = 0;
            for (long nth = 1;; ++nth) {
                ++runs;
                long live = test_alloc::Live();
                bool fired = false;
                {
                    CubeMinimisation m;
                    Outcome outcome = Outcome::Done();
                    {
                        test_alloc::FailGuard guard(nth, onward);
                        outcome = MinimiseCubes(f, CubeMinimisationOptions(), &m);
                        fired = test_alloc::Fired();
                    }
                    if (outcome.IsDone()) {
                        EXPECT_EQ(CoverFault(f, m), "") << "seed " << seed << ", allocation " << nth;
                        ++covers;
                    } else {
                        EXPECT_TRUE(outcome.IsShort());
                        EXPECT_EQ(m.cover.Count(), 0);
                    }
                }
                EXPECT_EQ(test_alloc::Live(), live) << "allocation " << nth << " leaves storage behind";
                if (!fired) break;
                ASSERT_LT(nth, 100000);
            }
            EXPECT_GT(covers, 0);
            EXPECT_GT(runs, 20) << "seed " << seed << ": a minimisation makes more allocations than that";
        }
    }
}

}  // namespace
