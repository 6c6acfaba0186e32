// The exact minimisation on cubes and its parts on seeded random functions
// of up to 9 inputs and a few outputs with don't-cares, each against a
// plain reference: the pair join against every pair; the primes against
// the tabular engine's, and their limit; the row order against the tabular
// engine's key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/cubes/cube_pair_join.h"
#include "engine/cubes/cube_primes.h"
#include "engine/cubes/prime_row_order.h"
#include "tests/support/cube_reference.h"
#include "tests/support/cube_tabular.h"
#include "tests/support/outcome_print.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

using cube_reference::CoverTable;
using cube_reference::Table;
using tarvolin::Limit;
using tarvolin::Outcome;

// A random function of 0 to maxInputs inputs and 1 to maxOutputs outputs:
// ON and DC covers of random cubes, some DC cubes over ON ones (a pair
// both ON and DC is a don't-care).
CubeFunction RandomFunction(uint64_t seed, int32_t maxInputs = 9, int32_t maxOutputs = 5) {
    std::mt19937_64 random(seed);
    CubeShape s = CubeShape::Make(static_cast<int32_t>(random() % (maxInputs + 1)),
                                  1 + static_cast<int32_t>(random() % maxOutputs));
    CubeFunction f;
    f.Reset(s);
    double literals = 0.3 + 0.1 * static_cast<double>(random() % 5);
    f.on = cube_reference::RandomCover(s, 1 + static_cast<int32_t>(random() % 30), random, literals, 0.5);
    f.dc = cube_reference::RandomCover(s, static_cast<int32_t>(random() % 5), random, literals + 0.2, 0.5);
    return f;
}

// The function's outputs as the tabular engine's functions (released with
// the record).
struct TabularOutputs {
    std::unique_ptr<BoolFunction[]> f;
    int32_t count = 0;

    explicit TabularOutputs(const CubeFunction& function) {
        const CubeShape& s = function.Shape();
        Table on = CoverTable(function.on), dc = CoverTable(function.dc);
        uint32_t states = cube_reference::States(s);
        count = s.outputs;
        f.reset(new BoolFunction[count]);
        for (int32_t k = 0; k < count; ++k) {
            std::string text;
            for (uint32_t st = 0; st < states; ++st) {
                size_t j = static_cast<size_t>(k) * states + st;
                text += dc[j] != 0 ? 'x' : on[j] != 0 ? '1' : '0';
            }
            MakeFunction(f[k], s.inputs, text);
        }
    }
    ~TabularOutputs() {
        for (int32_t k = 0; k < count; ++k) ReleaseFunction(&f[k]);
    }
};

// Two lists of random cubes, of a random shape.
struct CubeLists {
    CubeShape s;
    CubeCover a, b;

    explicit CubeLists(uint64_t seed) {
        std::mt19937_64 random(seed);
        s = CubeShape::Make(static_cast<int32_t>(random() % 13), 1 + static_cast<int32_t>(random() % 3));
        double literals = 0.1 + 0.1 * static_cast<double>(random() % 5);
        a = cube_reference::RandomCover(s, static_cast<int32_t>(random() % 300), random, literals, 0.6);
        b = cube_reference::RandomCover(s, static_cast<int32_t>(random() % 300), random, literals, 0.6);
    }
};

std::vector<const uint64_t*> Pointers(const CubeCover& cover) {
    std::vector<const uint64_t*> list;
    for (int64_t i = 0; i < cover.Count(); ++i) list.push_back(cover.Cube(i));
    return list;
}

TEST(CubePairJoin, VisitsEveryRelatedPairOnce) {
    const CubeRelation relations[] = {CubeRelation::kInside, CubeRelation::kInputsInside, CubeRelation::kMeets};
    CubePairJoin join;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        CubeLists lists(seed * 7919 + 1);
        std::vector<const uint64_t*> a = Pointers(lists.a), b = Pointers(lists.b);
        for (CubeRelation relation : relations) {
            std::multiset<std::pair<const uint64_t*, const uint64_t*>> visited, expected;
            ASSERT_TRUE(join.Run(lists.s, relation, a.data(), static_cast<int64_t>(a.size()), b.data(),
                                 static_cast<int64_t>(b.size()),
                                 [&](const uint64_t* x, const uint64_t* y) {
                                     visited.insert({x, y});
                                     return JoinStep::kGoOn;
                                 })
                            .IsDone());
            for (const uint64_t* x : a) {
                for (const uint64_t* y : b) {
                    std::vector<uint64_t> xin(x, x + lists.s.words), yin(y, y + lists.s.words);
                    for (int32_t w = lists.s.inputWords; w < lists.s.words; ++w) xin[w] = yin[w] = ~uint64_t(0);
                    bool related = relation == CubeRelation::kInside   ? cube::Contains(lists.s, y, x)
                                   : relation == CubeRelation::kMeets ? cube::Meets(lists.s, x, y)
                                                                       : cube::Contains(lists.s, yin.data(), xin.data());
                    if (related) expected.insert({x, y});
                }
            }
            EXPECT_EQ(visited, expected) << "seed " << seed << ", relation " << static_cast<int>(relation);
        }
    }
}

TEST(CubePrimes, EqualTheTabularPrimes) {
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // Now and then many outputs, for the output words past the first.
        CubeFunction f = RandomFunction(seed * 104729 + 11, 9, seed % 25 == 0 ? 70 : 5);
        CubeCover primes;
        ASSERT_TRUE(MakeCubePrimes(f, kMaxCubePrimes, &primes).IsDone()) << "seed " << seed;
        TabularOutputs t(f);
        cube_tabular::PrimeSet tabular;
        ASSERT_TRUE(cube_tabular::TabularPrimes(t.f.get(), t.count, &tabular)) << "seed " << seed;
        cube_tabular::PrimeSet cubes = cube_tabular::OfCubes(primes);
        EXPECT_EQ(cubes.size(), static_cast<size_t>(primes.Count())) << "seed " << seed << ": a prime twice";
        EXPECT_EQ(cubes, tabular) << "seed " << seed << ", " << f.Shape().inputs << " inputs, " << f.Shape().outputs
                                  << " outputs";
    }
}

TEST(CubePrimes, LimitOnThePrimesHeld) {
    // x1 ^ x2 ^ ... over 8 inputs has 128 primes, its minterms.
    CubeShape s = CubeShape::Make(8, 1);
    CubeFunction f;
    f.Reset(s);
    for (uint32_t st = 0; st < 256; ++st) {
        if (__builtin_popcount(st) % 2 == 0) continue;
        uint64_t* c = f.on.AppendZero();
        ASSERT_NE(c, nullptr);
        for (int32_t v = 0; v < 8; ++v) cube::SetInput(c, v, ((st >> v) & 1u) != 0 ? 2u : 1u);
        cube::SetOutput(s, c, 0);
    }
    CubeCover primes;
    EXPECT_EQ(MakeCubePrimes(f, 128, &primes), Outcome::Done());
    EXPECT_EQ(primes.Count(), 128);
    EXPECT_EQ(MakeCubePrimes(f, 127, &primes), Outcome::PastLimit(Limit::kPrimes, 127));
    EXPECT_EQ(primes.Count(), 0);
}

TEST(PrimeRowOrder, IsTheTabularRowOrder) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 random(seed);
        CubeShape s = CubeShape::Make(1 + static_cast<int32_t>(random() % PrimeList::kMaxOrderedInputs), 1);
        // Distinct cubes: of each input part one.
        CubeCover cubes = cube_reference::RandomCover(s, 400, random, 0.2 + 0.1 * (seed % 6), 1.0);
        ASSERT_TRUE(RemoveContainedCubes(&cubes));
        ASSERT_TRUE(SortIntoRowOrder(&cubes).IsDone());
        for (int64_t i = 1; i < cubes.Count(); ++i) {
            uint32_t bits[2], mask[2];
            cube_tabular::BitsAndMask(s, cubes.Cube(i - 1), &bits[0], &mask[0]);
            cube_tabular::BitsAndMask(s, cubes.Cube(i), &bits[1], &mask[1]);
            EXPECT_LT(PrimeList::RowOrderKey(bits[0], mask[0], s.inputs), PrimeList::RowOrderKey(bits[1], mask[1], s.inputs))
                << "seed " << seed << ", cubes " << i - 1 << " and " << i;
        }
    }
}

}  // namespace
