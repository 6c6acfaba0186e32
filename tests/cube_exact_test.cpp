// The exact minimisation on cubes (engine/cubes/exact_cube_minimisation.h)
// and its parts on seeded random functions of up to 9 inputs and a few
// outputs with don't-cares, each against a plain reference: the pair join
// against every pair; the primes against the tabular engine's; the row
// order against the tabular engine's key; the covering problem's columns
// against the signatures of every cared pair, from truth tables; the
// exact covers checked pair by pair, their counts against the tabular
// engine's proven minimum; the primes' limit; and every failed allocation
// of a minimisation ending in a valid cover or in Short() with none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/cubes/cube_pair_join.h"
#include "engine/cubes/cube_primes.h"
#include "engine/cubes/exact_cube_minimisation.h"
#include "engine/cubes/prime_cover_problem.h"
#include "engine/cubes/prime_row_order.h"
#include "engine/multi_output/minimise_outputs.h"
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

// What is wrong with an exact minimisation's cover of f, or an empty text:
// every cared ON pair held and no cared OFF pair; each product serving
// just the outputs where it holds a cared ON pair (the heuristic's covers
// are only checked as covers).
std::string CoverFault(const CubeFunction& f, const CubeExactMinimisation& m) {
    const CubeShape& s = f.Shape();
    Table on = CoverTable(f.on), dc = CoverTable(f.dc), got = CoverTable(m.cover);
    for (size_t j = 0; j < on.size(); ++j) {
        bool cared = dc[j] == 0;
        if (cared && on[j] != 0 && got[j] == 0) return "an ON pair left out (" + std::to_string(j) + ")";
        if (cared && on[j] == 0 && got[j] != 0) return "an OFF pair held (" + std::to_string(j) + ")";
    }
    if (m.lowerBound > m.cover.Count() || m.lowerBound < 0) return "bound " + std::to_string(m.lowerBound);
    if (m.heuristicCover) return std::string();
    uint32_t states = cube_reference::States(s);
    for (int64_t i = 0; i < m.cover.Count(); ++i) {
        const uint64_t* c = m.cover.Cube(i);
        std::vector<uint64_t> all(c, c + s.words);
        for (int32_t k = 0; k < s.outputs; ++k) cube::SetOutput(s, all.data(), k);
        for (int32_t k = 0; k < s.outputs; ++k) {
            bool cared = false, allowed = true;
            for (uint32_t st = 0; st < states; ++st) {
                if (!cube_reference::Holds(s, all.data(), st, k)) continue;
                size_t j = static_cast<size_t>(k) * states + st;
                cared = cared || (on[j] != 0 && dc[j] == 0);
                allowed = allowed && (on[j] != 0 || dc[j] != 0);
            }
            if (cube::Serves(s, c, k) != (cared && allowed))
                return "product " + cube_reference::Text(s, c) + (cube::Serves(s, c, k) ? " serves" : " does not serve") +
                       " output " + std::to_string(k);
        }
    }
    return std::string();
}

CubeExactOptions WholeFileOptions(const CubeFunction& f) {
    CubeExactOptions options;
    options.workBudget = kMultiOutputWorkBudget;
    options.search = WholeFileSearchOptions(f.Shape().outputs);
    return options;
}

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
            cube::TermBits(s.inputs, cubes.Cube(i - 1), &bits[0], &mask[0]);
            cube::TermBits(s.inputs, cubes.Cube(i), &bits[1], &mask[1]);
            EXPECT_LT(PrimeList::RowOrderKey(bits[0], mask[0], s.inputs), PrimeList::RowOrderKey(bits[1], mask[1], s.inputs))
                << "seed " << seed << ", cubes " << i - 1 << " and " << i;
        }
    }
}

// The columns of the problem are the least signatures of the cared ON
// pairs: the sets of primes holding a pair, those that hold no other.
TEST(PrimeCoverProblem, ColumnsAreTheLeastSignatures) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        CubeFunction f = RandomFunction(seed * 15485863 + 5, 8, 4);
        const CubeShape& s = f.Shape();
        CubeCover primes;
        ASSERT_TRUE(MakeCubePrimes(f, kMaxCubePrimes, &primes).IsDone());
        PrimeCoverProblem problem;
        ASSERT_TRUE(problem.Build(f, primes).IsDone()) << "seed " << seed;
        ASSERT_EQ(problem.problem.rowCount, primes.Count());
        // The problem's columns as sets of rows.
        std::vector<std::set<int32_t>> columns(static_cast<size_t>(problem.problem.columnCount));
        for (int32_t r = 0; r < problem.problem.rowCount; ++r)
            for (int32_t e = problem.problem.rowStart[r]; e < problem.problem.rowStart[r + 1]; ++e)
                columns[static_cast<size_t>(problem.problem.rowColumns[e])].insert(r);
        std::set<std::set<int32_t>> got(columns.begin(), columns.end());
        EXPECT_EQ(got.size(), columns.size()) << "seed " << seed << ": a column twice";
        // Every cared ON pair's signature, by truth table.
        Table on = CoverTable(f.on), dc = CoverTable(f.dc);
        std::vector<Table> primeTables;
        for (int64_t i = 0; i < primes.Count(); ++i) primeTables.push_back(cube_reference::CubeTable(s, primes.Cube(i)));
        std::set<std::set<int32_t>> signatures;
        for (size_t j = 0; j < on.size(); ++j) {
            if (on[j] == 0 || dc[j] != 0) continue;
            std::set<int32_t> signature;
            for (size_t i = 0; i < primeTables.size(); ++i)
                if (primeTables[i][j] != 0) signature.insert(static_cast<int32_t>(i));
            signatures.insert(signature);
        }
        std::set<std::set<int32_t>> least;
        for (const std::set<int32_t>& x : signatures) {
            bool holdsOther = false;
            for (const std::set<int32_t>& y : signatures)
                holdsOther = holdsOther || (y != x && std::includes(x.begin(), x.end(), y.begin(), y.end()));
            if (!holdsOther) least.insert(x);
        }
        EXPECT_EQ(got, least) << "seed " << seed;
    }
}

TEST(ExactCubeMinimisation, ProvesTheTabularMinimum) {
    int proven = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        CubeFunction f = RandomFunction(seed * 104729 + 7);
        CubeExactMinimisation m;
        ASSERT_TRUE(MinimiseCubesExactly(f, WholeFileOptions(f), &m).IsDone()) << "seed " << seed;
        EXPECT_FALSE(m.heuristicCover) << "seed " << seed;
        EXPECT_EQ(CoverFault(f, m), "") << "seed " << seed;
        EXPECT_GT(m.primes, 0);
        TabularOutputs t(f);
        MultiOutputCover tabular;
        ASSERT_TRUE(MinimiseOutputs(t.f.get(), t.count, kMultiOutputWorkBudget, &tabular).IsDone());
        if (!tabular.Proven() || !m.Proven()) continue;
        ++proven;
        EXPECT_EQ(m.cover.Count(), tabular.ProductCount()) << "seed " << seed;
    }
    EXPECT_GT(proven, 140);
}

TEST(ExactCubeMinimisation, EmptyAndConstantFunctions) {
    CubeShape s = CubeShape::Make(3, 2);
    CubeFunction f;
    f.Reset(s);
    CubeExactMinimisation m;
    ASSERT_TRUE(MinimiseCubesExactly(f, WholeFileOptions(f), &m).IsDone());
    EXPECT_EQ(m.cover.Count(), 0);
    EXPECT_TRUE(m.Proven());
    // Output 0 constant 1 as its eight states, output 1 all don't-cares.
    for (uint32_t st = 0; st < 8; ++st) {
        uint64_t* c = f.on.AppendZero();
        ASSERT_NE(c, nullptr);
        for (int32_t v = 0; v < 3; ++v) cube::SetInput(c, v, ((st >> v) & 1u) != 0 ? 2u : 1u);
        cube::SetOutput(s, c, 0);
    }
    uint64_t* all = f.dc.AppendZero();
    ASSERT_NE(all, nullptr);
    cube::SetUniverse(s, all);
    cube::ClearOutput(s, all, 0);
    ASSERT_TRUE(MinimiseCubesExactly(f, WholeFileOptions(f), &m).IsDone());
    ASSERT_EQ(m.cover.Count(), 1);
    EXPECT_TRUE(cube::InputsFree(s, m.cover.Cube(0)));
    EXPECT_TRUE(cube::Serves(s, m.cover.Cube(0), 0));
    EXPECT_FALSE(cube::Serves(s, m.cover.Cube(0), 1));
    EXPECT_TRUE(m.Proven());
    EXPECT_EQ(m.primes, 1);
}

// Past the primes' limit the cover is the heuristic's, and says why.
TEST(ExactCubeMinimisation, PastThePrimesLimitTheHeuristicsCover) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        CubeFunction f = RandomFunction(seed * 7573 + 3);
        CubeExactOptions options = WholeFileOptions(f);
        options.maxPrimes = 1;
        CubeExactMinimisation m;
        ASSERT_TRUE(MinimiseCubesExactly(f, options, &m).IsDone());
        CubeCover primes;
        if (MakeCubePrimes(f, 1, &primes).IsDone()) continue;
        EXPECT_TRUE(m.heuristicCover);
        EXPECT_EQ(m.fellBackFor, Outcome::PastLimit(Limit::kPrimes, 1)) << "seed " << seed;
        EXPECT_EQ(CoverFault(f, m), "") << "seed " << seed;
    }
}

// Every failed allocation, once and from then on, ends in a valid cover
// (the exact one, or the heuristic's when the shortage stopped the exact
// way) or in Short() with an empty result, and leaves no storage behind.
TEST(ExactCubeMinimisation, EveryFailedAllocationEndsCleanly) {
    int swept = 0;
    for (uint64_t seed = 1; swept < 3; ++seed) {
        CubeFunction f = RandomFunction(seed, 7, 3);
        if (f.Shape().inputs < 5 || f.Shape().outputs < 2 || f.on.Count() < 12 || f.dc.Count() == 0) continue;
        ++swept;
        for (bool onward : {false, true}) {
            int exact = 0, heuristic = 0;
            for (long nth = 1;; ++nth) {
                long live = test_alloc::Live();
                bool fired = false;
                {
                    CubeExactMinimisation m;
                    Outcome outcome = Outcome::Done();
                    {
                        test_alloc::FailGuard guard(nth, onward);
                        outcome = MinimiseCubesExactly(f, WholeFileOptions(f), &m);
                        fired = test_alloc::Fired();
                    }
                    if (outcome.IsDone()) {
                        EXPECT_EQ(CoverFault(f, m), "") << "seed " << seed << ", allocation " << nth;
                        if (m.heuristicCover) {
                            EXPECT_TRUE(m.fellBackFor.IsShort()) << "seed " << seed << ", allocation " << nth;
                            ++heuristic;
                        } else {
                            ++exact;
                        }
                    } else {
                        EXPECT_TRUE(outcome.IsShort());
                        EXPECT_EQ(m.cover.Count(), 0);
                    }
                }
                EXPECT_EQ(test_alloc::Live(), live) << "allocation " << nth << " leaves storage behind";
                if (!fired) break;
                ASSERT_LT(nth, 200000);
            }
            EXPECT_GT(exact, 0);
            if (!onward) {
                EXPECT_GT(heuristic, 0) << "seed " << seed;
            }
        }
    }
}

}  // namespace
