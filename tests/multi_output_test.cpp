// Functions of several outputs minimised together: the multi-output primes
// against the program's chain and against their definition, the two ways of
// making them against each other, the covers against brute force, and the
// faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/chart/prime_chart.h"
#include "engine/cover/cover_search.h"
#include "engine/multi_output/joint_minimisation.h"
#include "engine/multi_output/minimise_outputs.h"
#include "engine/multi_output/multi_output_chain.h"
#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/pair_cover_problem.h"
#include "engine/multi_output/prime_blocks.h"
#include "engine/multi_output/prime_list.h"
#include "engine/multi_output/program_cover.h"
#include "engine/multi_output/single_output_union.h"
#include "engine/terms/generation_chain.h"
#include "tests/support/multi_output_check.h"
#include "tests/support/multi_output_fault_sweep.h"
#include "tests/support/outcome_print.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

// Several outputs of the same inputs, from one text of '0', '1' and 'x'
// per state each.
struct Outputs {
    int32_t inputs = 0;
    int32_t count = 0;
    std::unique_ptr<BoolFunction[]> f;
    Outputs(int32_t vars, const std::vector<std::string>& texts)
        : inputs(vars), count(static_cast<int32_t>(texts.size())), f(new BoolFunction[texts.size()]) {
        for (int32_t k = 0; k < count; ++k) MakeFunction(f[k], vars, texts[k]);
    }
};

Outputs RandomOutputsOf(std::mt19937& rng, int32_t vars, int32_t count, double ones, double dontCares) {
    std::vector<std::string> texts;
    for (int32_t k = 0; k < count; ++k) texts.push_back(RandomOutputs(rng, vars, ones, dontCares));
    return Outputs(vars, texts);
}

using Cube = std::pair<uint32_t, uint32_t>;  // bits, mask

std::vector<Cube> CubesOf(const PrimeList& primes) {
    std::vector<Cube> cubes;
    for (int32_t i = 0; i < primes.Count(); ++i) cubes.emplace_back(primes.Bits(i), primes.Mask(i));
    return cubes;
}

// The cube's set by its definition: the outputs every state of it allows.
std::vector<uint64_t> SetOf(const OutputSets& sets, uint32_t bits, uint32_t mask) {
    std::vector<uint64_t> set(static_cast<size_t>(sets.Words()), ~uint64_t(0));
    ForEachStateOf(bits, mask, sets.InputCount(), [&](uint32_t s) {
        for (int32_t w = 0; w < sets.Words(); ++w) set[static_cast<size_t>(w)] &= sets.Allowed(s)[w];
    });
    return set;
}

// The multi-output primes by their definition, in no particular order: the
// cubes of a non-empty set such that no cube one input larger has every
// output of it.
std::vector<std::pair<Cube, std::vector<uint64_t>>> PrimesByDefinition(const OutputSets& sets) {
    std::vector<std::pair<Cube, std::vector<uint64_t>>> primes;
    uint32_t all = sets.StateCount() - 1;
    for (uint32_t mask = 0; mask <= all; ++mask) {
        for (uint32_t bits = 0; bits <= all; ++bits) {
            if (bits & ~mask) continue;
            std::vector<uint64_t> set = SetOf(sets, bits, mask);
            if (output_set::IsEmpty(set.data(), sets.Words())) continue;
            bool prime = true;
            for (uint32_t rest = mask; rest != 0 && prime; rest &= rest - 1) {
                uint32_t v = rest & (0u - rest);
                std::vector<uint64_t> larger = SetOf(sets, bits & ~v, mask & ~v);
                prime = !output_set::IsSubset(set.data(), larger.data(), sets.Words());
            }
            if (prime) primes.push_back({{bits, mask}, set});
        }
    }
    return primes;
}

// Whether the cover gives every cared output of every state.
::testing::AssertionResult IsValidCover(const Outputs& o, const MultiOutputCover& cover) {
    std::string mismatch = CoverMismatch(o.f.get(), o.count, cover);
    if (mismatch.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatch;
}

// The fewest products by brute force over every implicant cube, each
// serving all the outputs it is an implicant of: subsets of growing size.
int32_t FewestProductsByBruteForce(const Outputs& o) {
    OutputSets sets;
    EXPECT_TRUE(sets.Build(o.f.get(), o.count).IsDone());
    std::vector<Cube> cubes;
    std::vector<std::vector<uint64_t>> cubeSets;
    uint32_t all = sets.StateCount() - 1;
    for (uint32_t mask = 0; mask <= all; ++mask)
        for (uint32_t bits = 0; bits <= all; ++bits)
            if (!(bits & ~mask)) {
                std::vector<uint64_t> set = SetOf(sets, bits, mask);
                if (output_set::IsEmpty(set.data(), sets.Words())) continue;
                cubes.emplace_back(bits, mask);
                cubeSets.push_back(set);
            }
    auto covers = [&](const std::vector<int>& chosen) {
        for (uint32_t s = 0; s <= all; ++s)
            for (int32_t k = 0; k < o.count; ++k) {
                if (!((sets.On(s)[k / 64] >> (k % 64)) & 1)) continue;
                bool covered = false;
                for (int c : chosen)
                    covered = covered || ((s & cubes[c].second) == cubes[c].first &&
                                          ((cubeSets[c][k / 64] >> (k % 64)) & 1));
                if (!covered) return false;
            }
        return true;
    };
    int n = static_cast<int>(cubes.size());
    for (int size = 0; size <= n; ++size) {
        std::vector<int> chosen(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) chosen[i] = i;
        for (;;) {
            if (covers(chosen)) return size;
            int i = size - 1;
            while (i >= 0 && chosen[i] == n - size + i) --i;
            if (i < 0) break;
            ++chosen[i];
            for (int j = i + 1; j < size; ++j) chosen[j] = chosen[j - 1] + 1;
        }
    }
    return -1;
}

TEST(MultiOutputPrimes, OneOutputGivesTheChainsPrimesInChartOrder) {
    std::mt19937 rng(20260122);
    std::vector<std::pair<int32_t, std::string>> functions;
    for (int trial = 0; trial < 150; ++trial) {
        int32_t vars = 1 + trial % 9;
        functions.emplace_back(vars, RandomOutputs(rng, vars, 0.4, trial % 3 == 0 ? 0.3 : 0.1));
    }
    functions.emplace_back(9, CountRangeOutputs(9, 3, 6));
    functions.emplace_back(8, CountBitOutputs(8, 1));
    functions.emplace_back(6, std::string(64, 'x'));
    for (const auto& [vars, text] : functions) {
        Outputs o(vars, {text});
        TermArena arena;
        ImplicantList list(arena);
        PrimeChart chart;
        ASSERT_TRUE(BuildGenerationZero(list, o.f[0]) && ReduceChain(list) && CollectPrimes(chart, list, o.f[0]));
        std::vector<Cube> expected;
        for (int32_t r = 0; r < chart.count; ++r)
            expected.emplace_back(CubeBits(chart.RowAt(r)->implicant), CubeMask(chart.RowAt(r)->implicant));
        OutputSets sets;
        ASSERT_TRUE(sets.Build(o.f.get(), 1).IsDone());
        PrimeList byBlocks, byChain;
        ASSERT_TRUE(MakePrimesByBlocks(sets, &byBlocks).IsDone());
        ASSERT_TRUE(MakePrimesByChain(sets, kMaxChainTerms, &byChain).IsDone());
        EXPECT_EQ(CubesOf(byBlocks), expected) << vars << " " << text;
        EXPECT_EQ(CubesOf(byChain), expected) << vars << " " << text;
    }
}

TEST(MultiOutputPrimes, BlocksAndChainMeetTheDefinition) {
    std::mt19937 rng(7);
    // Up to 70 outputs, so that sets of two words are met too.
    for (int trial = 0; trial < 120; ++trial) {
        int32_t vars = trial % 7, count = trial % 10 == 9 ? 70 : 1 + trial % 6;
        Outputs o = RandomOutputsOf(rng, vars, count, 0.35, trial % 2 ? 0.35 : 0.1);
        OutputSets sets;
        ASSERT_TRUE(sets.Build(o.f.get(), o.count).IsDone());
        PrimeList byBlocks, byChain;
        ASSERT_TRUE(MakePrimesByBlocks(sets, &byBlocks).IsDone());
        ASSERT_TRUE(MakePrimesByChain(sets, kMaxChainTerms, &byChain).IsDone());
        std::vector<std::pair<Cube, std::vector<uint64_t>>> listed, chained;
        for (int32_t i = 0; i < byBlocks.Count(); ++i)
            listed.push_back({{byBlocks.Bits(i), byBlocks.Mask(i)},
                              std::vector<uint64_t>(byBlocks.Set(i), byBlocks.Set(i) + sets.Words())});
        for (int32_t i = 0; i < byChain.Count(); ++i)
            chained.push_back({{byChain.Bits(i), byChain.Mask(i)},
                               std::vector<uint64_t>(byChain.Set(i), byChain.Set(i) + sets.Words())});
        EXPECT_EQ(chained, listed) << "trial " << trial;
        // In row order, every cube once.
        for (int32_t i = 1; i < byBlocks.Count(); ++i)
            EXPECT_LT(PrimeList::RowOrderKey(byBlocks.Bits(i - 1), byBlocks.Mask(i - 1), vars),
                      PrimeList::RowOrderKey(byBlocks.Bits(i), byBlocks.Mask(i), vars));
        std::vector<std::pair<Cube, std::vector<uint64_t>>> defined = PrimesByDefinition(sets);
        std::sort(listed.begin(), listed.end());
        std::sort(defined.begin(), defined.end());
        EXPECT_EQ(listed, defined) << "trial " << trial;
    }
}

// A term whose set {0, 1} is carried as {0} by one merge and as {1} by the
// other stays a prime: its one product serves both outputs.
TEST(MultiOutputCover, APrimeCarriedPartlyByEachMergeServesBoth) {
    // State 0 is ON for both outputs; state 1 a don't-care of output 0
    // only, state 2 of output 1 only.
    Outputs o(2, {"1x00", "10x0"});
    MultiOutputCover cover;
    ASSERT_TRUE(MinimiseOutputs(o.f.get(), o.count, kMultiOutputWorkBudget, &cover).IsDone());
    ASSERT_EQ(cover.ProductCount(), 1);
    EXPECT_EQ(cover.Mask(0), 3u);
    EXPECT_EQ(cover.Bits(0), 0u);
    EXPECT_TRUE(cover.Serves(0, 0) && cover.Serves(0, 1));
    EXPECT_TRUE(cover.Proven());
}

TEST(MultiOutputCover, FewestProductsAgainstBruteForce) {
    std::mt19937 rng(2026);
    for (int trial = 0; trial < 150; ++trial) {
        int32_t vars = 1 + trial % 3, count = 1 + trial % 3;
        Outputs o = RandomOutputsOf(rng, vars, count, 0.4, trial % 2 ? 0.3 : 0.1);
        MultiOutputCover cover;
        ASSERT_TRUE(MinimiseOutputs(o.f.get(), o.count, kMultiOutputWorkBudget, &cover).IsDone());
        EXPECT_TRUE(IsValidCover(o, cover)) << "trial " << trial;
        EXPECT_EQ(cover.ProductCount(), FewestProductsByBruteForce(o)) << "trial " << trial;
        EXPECT_TRUE(cover.Proven());
    }
}

// Each product serves only outputs it is an implicant of and for which it
// covers a cared ON state; the larger functions are checked for a valid
// cover no larger than the union of the single-output covers.
TEST(MultiOutputCover, ValidCoversThatServeWhereTheyCover) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 40; ++trial) {
        // Now and then more than 64 outputs: sets of two words.
        int32_t vars = 3 + trial % 5, count = trial % 10 == 9 ? 70 : 1 + trial % 8;
        Outputs o = RandomOutputsOf(rng, vars, count, 0.3, 0.25);
        MultiOutputCover cover, joined;
        ASSERT_TRUE(MinimiseOutputs(o.f.get(), o.count, kMultiOutputWorkBudget, &cover).IsDone());
        ASSERT_TRUE(JoinSingleOutputCovers(o.f.get(), o.count, kMultiOutputWorkBudget, &joined).IsDone());
        EXPECT_TRUE(IsValidCover(o, cover)) << "trial " << trial;
        EXPECT_TRUE(IsValidCover(o, joined)) << "trial " << trial;
        EXPECT_LE(cover.ProductCount(), joined.ProductCount());
        EXPECT_LE(joined.LowerBound(), cover.ProductCount());
        for (int32_t p = 0; p < cover.ProductCount(); ++p)
            for (int32_t k = 0; k < o.count; ++k) {
                if (!cover.Serves(p, k)) continue;
                bool coversOn = false;
                for (int32_t s = 0; s < o.f[k].stateCount; ++s)
                    coversOn = coversOn || ((static_cast<uint32_t>(s) & cover.Mask(p)) == cover.Bits(p) &&
                                            o.f[k].values.Get(s) == 1 && o.f[k].careMask.Get(s) == 1);
                EXPECT_TRUE(coversOn) << "trial " << trial << " product " << p << " output " << k;
            }
    }
}

// The union of the single-output covers against its plain reference: each
// output's cover in turn, a product met before serving one more output, a
// new one appended.
TEST(MultiOutputCover, UnionJoinsTheOutputsCoversInOrder) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 30; ++trial) {
        int32_t vars = 3 + trial % 4, count = 2 + trial % 6;
        Outputs o = RandomOutputsOf(rng, vars, count, 0.4, 0.2);
        std::vector<Cube> cubes;
        std::vector<std::vector<int32_t>> served;
        for (int32_t k = 0; k < o.count; ++k) {
            MultiOutputCover one;
            ASSERT_TRUE(MinimiseJointly(&o.f[k], 1, kMultiOutputWorkBudget / o.count, &one).IsDone());
            for (int32_t i = 0; i < one.ProductCount(); ++i) {
                Cube cube(one.Bits(i), one.Mask(i));
                size_t p = std::find(cubes.begin(), cubes.end(), cube) - cubes.begin();
                if (p == cubes.size()) {
                    cubes.push_back(cube);
                    served.emplace_back();
                }
                served[p].push_back(k);
            }
        }
        MultiOutputCover joined;
        ASSERT_TRUE(JoinSingleOutputCovers(o.f.get(), o.count, kMultiOutputWorkBudget, &joined).IsDone());
        ASSERT_EQ(joined.ProductCount(), static_cast<int32_t>(cubes.size())) << "trial " << trial;
        for (int32_t p = 0; p < joined.ProductCount(); ++p) {
            EXPECT_EQ(Cube(joined.Bits(p), joined.Mask(p)), cubes[p]) << "trial " << trial << " product " << p;
            std::vector<int32_t> outputs;
            for (int32_t k = 0; k < o.count; ++k)
                if (joined.Serves(p, k)) outputs.push_back(k);
            EXPECT_EQ(outputs, served[p]) << "trial " << trial << " product " << p;
        }
    }
}

// With one output, the cover is the program's: the same primes in the same
// order, searched with the same rule.
TEST(MultiOutputCover, OneOutputGivesTheProgramsCover) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 60; ++trial) {
        int32_t vars = 2 + trial % 7;
        Outputs o(vars, {RandomOutputs(rng, vars, 0.45, trial % 2 ? 0.25 : 0.05)});
        TermArena arena;
        ImplicantList list(arena);
        PrimeChart chart;
        ASSERT_TRUE(BuildGenerationZero(list, o.f[0]) && ReduceChain(list) && SolveCover(chart, list, o.f[0]));
        std::vector<Cube> program;
        for (int32_t r = 0; r < chart.count; ++r)
            if (chart.selection.Get(r) == 1)
                program.emplace_back(CubeBits(chart.RowAt(r)->implicant), CubeMask(chart.RowAt(r)->implicant));
        MultiOutputCover cover;
        ASSERT_TRUE(MinimiseOutputs(o.f.get(), 1, kMultiOutputWorkBudget, &cover).IsDone());
        std::vector<Cube> ours;
        for (int32_t p = 0; p < cover.ProductCount(); ++p) ours.emplace_back(cover.Bits(p), cover.Mask(p));
        EXPECT_EQ(ours, program) << "trial " << trial;
    }
}

// Merging the pairs of the same rows changes the problem, not its answer.
TEST(PairCoverProblem, MergedColumnsGiveTheSameCover) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        int32_t vars = 3 + trial % 5, count = 2 + trial % 5;
        Outputs o = RandomOutputsOf(rng, vars, count, 0.3, 0.3);
        OutputSets sets;
        PrimeList primes;
        ASSERT_TRUE(sets.Build(o.f.get(), o.count).IsDone() && MakePrimesByBlocks(sets, &primes).IsDone());
        PairCoverProblem merged, plain;
        ASSERT_TRUE(merged.Build(sets, primes, true).IsDone() && plain.Build(sets, primes, false).IsDone());
        EXPECT_EQ(plain.problem.columnCount, plain.PairCount());
        EXPECT_LE(merged.problem.columnCount, plain.problem.columnCount);
        ASSERT_EQ(merged.problem.rowCount, plain.problem.rowCount);
        CoverAnswer a, b;
        ASSERT_EQ(SelectMinimumCover(merged.problem, kCoverWorkBudget, &a), 1);
        ASSERT_EQ(SelectMinimumCover(plain.problem, kCoverWorkBudget, &b), 1);
        EXPECT_EQ(std::vector<uint8_t>(a.chosen.get(), a.chosen.get() + merged.problem.rowCount),
                  std::vector<uint8_t>(b.chosen.get(), b.chosen.get() + plain.problem.rowCount))
            << "trial " << trial;
        // The check of a cover: the chosen primes cover every pair, and
        // without the first of them some pair is left (the search keeps no
        // row it can do without).
        std::vector<int32_t> chosen;
        for (int32_t r = 0; r < merged.problem.rowCount; ++r)
            if (a.chosen[r]) chosen.push_back(merged.PrimeOf(r));
        bool everyPair = false;
        ASSERT_TRUE(CheckEveryPairCovered(sets, primes, chosen.data(), static_cast<int32_t>(chosen.size()), &everyPair)
                        .IsDone());
        EXPECT_TRUE(everyPair);
        if (!chosen.empty()) {
            ASSERT_TRUE(CheckEveryPairCovered(sets, primes, chosen.data() + 1, static_cast<int32_t>(chosen.size()) - 1,
                                              &everyPair)
                            .IsDone());
            EXPECT_FALSE(everyPair);
        }
    }
}

// The chain stops at its limit on terms, or short of storage, and leaves no
// primes; when it ends all the same (a cube index without its shape table
// takes the hash table), its primes are those it makes without a failure.
TEST(MultiOutputPrimes, ChainStopsAtItsLimitOrAShortage) {
    Outputs o(6, {SeededRandomOutputs(3, 6, 0.5, 0.3), SeededRandomOutputs(4, 6, 0.5, 0.3)});
    OutputSets sets;
    ASSERT_TRUE(sets.Build(o.f.get(), o.count).IsDone());
    PrimeList primes;
    ASSERT_TRUE(MakePrimesByChain(sets, kMaxChainTerms, &primes).IsDone());
    EXPECT_GT(primes.Count(), 0);
    std::vector<Cube> whole = CubesOf(primes);
    EXPECT_EQ(MakePrimesByChain(sets, 40, &primes), tarvolin::Outcome::PastLimit(tarvolin::Limit::kChainTerms, 40));
    EXPECT_EQ(primes.Count(), 0);
    tarvolin::Outcome made = tarvolin::Outcome::Done();
    long failures = test_alloc::SweepAllocations(
        [&] { primes.Reset(1); }, [&] { made = MakePrimesByChain(sets, kMaxChainTerms, &primes); },
        [&](long nth, bool) {
            if (made.IsDone()) {
                EXPECT_EQ(CubesOf(primes), whole) << "allocation " << nth;
            } else {
                EXPECT_EQ(made, tarvolin::Outcome::Short()) << "allocation " << nth;
                EXPECT_EQ(primes.Count(), 0) << "allocation " << nth;
            }
        });
    EXPECT_GT(failures, 10);
}

// Each step that passes a limit names it, with the value it was set to; a
// step that fails hands on the outcome of the one below, and a shortage is
// never told as a limit.
TEST(MultiOutputLimits, EachStepNamesTheLimitItPasses) {
    using tarvolin::Limit;
    using tarvolin::Outcome;
    std::string wide(size_t(1) << (OutputSets::kMaxInputs + 1), '0');
    wide[5] = '1';
    Outputs tooWide(OutputSets::kMaxInputs + 1, {wide, wide});
    OutputSets sets;
    EXPECT_EQ(sets.Build(tooWide.f.get(), tooWide.count), Outcome::PastLimit(Limit::kInputs, OutputSets::kMaxInputs));
    MultiOutputCover cover;
    EXPECT_EQ(MinimiseJointly(tooWide.f.get(), tooWide.count, kMultiOutputWorkBudget, &cover),
              Outcome::PastLimit(Limit::kInputs, OutputSets::kMaxInputs));
    // Wider than the blocks take.
    std::string blocks(size_t(1) << (kMaxBlockInputs + 1), '0');
    blocks[3] = '1';
    Outputs beyondBlocks(kMaxBlockInputs + 1, {blocks});
    ASSERT_TRUE(sets.Build(beyondBlocks.f.get(), 1).IsDone());
    PrimeList primes;
    EXPECT_EQ(MakePrimesByBlocks(sets, &primes), Outcome::PastLimit(Limit::kInputs, kMaxBlockInputs));
    // The program's chain of a function of 6 inputs holds some 200 terms.
    Outputs six(6, {SeededRandomOutputs(3, 6, 0.5, 0.3)});
    EXPECT_EQ(MinimiseAsTheProgram(six.f[0], kCoverWorkBudget, 40, &cover), Outcome::PastLimit(Limit::kChainTerms, 40));
    EXPECT_TRUE(MinimiseAsTheProgram(six.f[0], kCoverWorkBudget, kMaxProgramChainTerms, &cover).IsDone());
    {
        test_alloc::FailGuard fail(1, true);
        EXPECT_EQ(MinimiseAsTheProgram(six.f[0], kCoverWorkBudget, 40, &cover), Outcome::Short());
    }
}

// A covering problem past its entries: every state but 0 is ON for 65
// outputs alike, and the 16 primes x_v = 1 each cover half the states for
// all of them, 16 * 2^15 * 65 = 34.1 million entries. Merged, the pairs of a
// state are one column, 65 times fewer.
TEST(PairCoverProblem, PastItsEntriesUnlessMerged) {
    std::string on(size_t(1) << 16, '1');
    on[0] = '0';
    Outputs o(16, std::vector<std::string>(65, on));
    OutputSets sets;
    ASSERT_TRUE(sets.Build(o.f.get(), o.count).IsDone());
    PrimeList primes;
    primes.Reset(sets.Words());
    const uint64_t all[2] = {~uint64_t(0), 1};
    for (uint32_t v = 0; v < 16; ++v) ASSERT_TRUE(primes.Append(1u << v, 1u << v, all).IsDone());
    PairCoverProblem pairs;
    EXPECT_EQ(pairs.Build(sets, primes, false),
              tarvolin::Outcome::PastLimit(tarvolin::Limit::kCoverEntries, PairCoverProblem::kMaxEntries));
    EXPECT_EQ(pairs.problem.rowCount, 0);
    ASSERT_TRUE(pairs.Build(sets, primes, true).IsDone());
    EXPECT_EQ(pairs.problem.rowCount, 16);
    EXPECT_EQ(pairs.problem.columnCount, (1 << 16) - 1);
}

TEST(MultiOutputCover, Corners) {
    struct Case {
        const char* name;
        int32_t vars;
        std::vector<std::string> outputs;
        int32_t products;
    };
    const Case cases[] = {
        {"no ON state anywhere", 3, {"0x0x0000", "00000000"}, 0},
        {"constant 1", 2, {"1111"}, 1},
        {"don't-cares everywhere", 3, {"xxxxxxxx", "xxxxxxxx"}, 0},
        {"no inputs", 0, {"1", "0", "x"}, 1},
        {"one input, both ways", 1, {"01", "10", "11"}, 2},
        {"one shared minterm", 2, {"0001", "0001", "0001"}, 1},
    };
    for (const Case& c : cases) {
        Outputs o(c.vars, c.outputs);
        MultiOutputCover cover;
        ASSERT_TRUE(MinimiseOutputs(o.f.get(), o.count, kMultiOutputWorkBudget, &cover).IsDone()) << c.name;
        EXPECT_EQ(cover.ProductCount(), c.products) << c.name;
        EXPECT_TRUE(cover.Proven()) << c.name;
        EXPECT_EQ(cover.InputCount(), c.vars) << c.name;
        EXPECT_EQ(cover.OutputCount(), o.count) << c.name;
        EXPECT_TRUE(IsValidCover(o, cover)) << c.name;
    }
    MultiOutputCover none;
    EXPECT_TRUE(MinimiseOutputs(nullptr, 0, kMultiOutputWorkBudget, &none).IsDone());
    EXPECT_EQ(none.ProductCount(), 0);
}

// Wider than the blocks take (the chain's way), and wider than the sets
// take (the single-output covers' way): sparse functions, so both are quick.
TEST(MultiOutputCover, WideFunctions) {
    for (int32_t vars : {kMaxBlockInputs + 1, OutputSets::kMaxInputs + 1}) {
        int32_t states = int32_t(1) << vars;
        std::string a(static_cast<size_t>(states), '0'), b = a;
        for (int32_t s = 0; s < states; s += states / 8) a[static_cast<size_t>(s)] = '1';
        for (int32_t s = 0; s < 16; ++s) b[static_cast<size_t>(s)] = '1';
        b[static_cast<size_t>(states - 1)] = 'x';
        Outputs o(vars, {a, b});
        MultiOutputCover cover;
        ASSERT_TRUE(MinimiseOutputs(o.f.get(), o.count, kMultiOutputWorkBudget, &cover).IsDone()) << vars;
        // a's eight states (s = 0 among them) as one cube; b's sixteen.
        EXPECT_EQ(cover.ProductCount(), 2) << vars;
        EXPECT_TRUE(IsValidCover(o, cover)) << vars;
    }
}

// Every allocation of a small function's minimisation failed in turn, once
// and from then on: each run ends in a valid cover, or in 0 with none. The
// union of the single-output covers is swept on its own too, since a single
// failure reaches it only after the joint minimisation failed.
TEST(MultiOutputCover, EveryFailedAllocationEndsInAValidCoverOrNone) {
    Outputs o(4, {"1101xx0100011110", "0x01101101101x01", "1110001x0111x011"});
    for (bool onward : {false, true}) {
        SweepFailedAllocations(o.f.get(), o.count, &MinimiseOutputs, onward, "joint");
        SweepFailedAllocations(o.f.get(), o.count, &JoinSingleOutputCovers, onward, "union");
    }
}

}  // namespace
