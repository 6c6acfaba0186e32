// The generation chain and the prime chart on the worked examples, and
// their allocation-failure paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/terms/generation_chain.h"
#include "engine/chart/prime_chart.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

const std::string kSep = "\n----------------------------------------\n\n";

struct Minimised {
    std::string generations;
    std::string chart;
};

Minimised Minimise(int32_t varCount, const std::string& outputs) {
    BoolFunction f;
    MakeFunction(f, varCount, outputs);
    ImplicantList list;
    EXPECT_EQ(BuildGenerationZero(list, f), 1);
    ReduceChain(list);
    PrimeChart chart;
    EXPECT_EQ(SolveCover(chart, list, f), 1);
    return {GenerationsText(list), ChartText(chart)};
}

TEST(Minimise, TypicalFunction) {
    Minimised m = Minimise(3, "01x10110");
    EXPECT_EQ(m.generations, kTypicalGenerations);
    EXPECT_EQ(m.chart, kTypicalChart);
}

TEST(Minimise, TwoEqualCoversKeepTheLowerSubsetNumber) {
    Minimised m = Minimise(3, "11100111");
    EXPECT_EQ(m.chart, kSep +
                           "[11000000] - 0, 1\n[10100000] - 0, 2\n[01000100] - 1, 5\n"
                           "[00100010] - 2, 6\n[00000101] - 5, 7\n[00000011] - 6, 7\n" +
                           kSep + "00- + -10 + 1-1 = \n~c~b + b~a + ca\n\n");
}

TEST(Minimise, AllOnesDiscardsTheSameCube) {
    Minimised m = Minimise(2, "1111");
    EXPECT_EQ(m.generations, kSep + "0\t-\t[00] (*)\n1\t-\t[01] (*)\n2\t-\t[10] (*)\n3\t-\t[11] (*)\n" +
                                 kSep + "0, 1\t-\t[0-] (*)\n0, 2\t-\t[-0] (*)\n1, 3\t-\t[-1] (*)\n2, 3\t-\t[1-] (*)\n" +
                                 kSep + "0, 1, 2, 3\t-\t[--]\n");
    EXPECT_EQ(m.chart, kSep + "[1111] - 0, 1, 2, 3\n" + kSep + "-- = \n\n\n");
}

TEST(Minimise, SmallAndEmptyFunctions) {
    struct Case { int32_t vars; const char* outputs; std::string generations, chart; } cases[] = {
        {0, "1", kSep + "0\t-\t[]\n", kSep + "[1] - 0\n" + kSep + " = \n\n\n"},
        {0, "x", kSep + "0\t-\t[]\n", kSep + "[1] - 0\n" + kSep},
        {2, "0000", kSep, kSep + kSep},
        {2, "x0x0", kSep + "0\t-\t[00] (*)\n2\t-\t[10] (*)\n" + kSep + "0, 2\t-\t[-0]\n",
         kSep + "[1010] - 0, 2\n" + kSep},
        {3, "00000100", kSep + "5\t-\t[101]\n", kSep + "[00000100] - 5\n" + kSep + "101 = \nc~ba\n\n"},
    };
    for (const auto& c : cases) {
        Minimised m = Minimise(c.vars, c.outputs);
        EXPECT_EQ(m.generations, c.generations) << c.outputs;
        EXPECT_EQ(m.chart, c.chart) << c.outputs;
    }
}

TEST(Minimise, LettersContinuePastZ) {
    std::string outputs(PowerOfTwo(27), '0');
    outputs[PowerOfTwo(26)] = '1';
    Minimised m = Minimise(27, outputs);
    std::string letters = "{";
    for (char v = 'z'; v >= 'a'; --v) letters += std::string("~") + v;
    EXPECT_NE(m.chart.find("\n" + letters + "\n\n"), std::string::npos);
}

TEST(MinimiseFailure, FailedGenerationZeroTermIsReported) {
    BoolFunction f;
    MakeFunction(f, 3, "01x10110");
    long live = test_alloc::Live();
    for (long nth : {1, 2, 3, 7, 13}) {  // term, its arrays, a later term, a later array
        ImplicantList list;
        test_alloc::FailGuard fail(nth);
        EXPECT_EQ(BuildGenerationZero(list, f), 0) << nth;
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(test_alloc::Live(), live) << nth;
    }
}

TEST(MinimiseFailure, FailedMergeStopsTheChainWithPartialPrimes) {
    // 2 variables, all ones: generation 1 is built by 4 merges of 3
    // allocations each, after 1 for the list and 1 for its slots.
    BoolFunction f;
    MakeFunction(f, 2, "1111");
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    {
        // list, merge (0,1): term+2 arrays, slots, merge (0,2): term fails
        test_alloc::FailGuard fail(6);
        ReduceChainPlain(list);
    }
    EXPECT_EQ(GenerationsText(list),
              kSep + "0\t-\t[00] (*)\n1\t-\t[01] (*)\n2\t-\t[10]\n3\t-\t[11]\n" + kSep + "0, 1\t-\t[0-]\n");
    PrimeChart chart;
    ASSERT_EQ(SolveCover(chart, list, f), 1);
    EXPECT_EQ(ChartText(chart), kSep + "[0010] - 2\n[0001] - 3\n[1100] - 0, 1\n" + kSep +
                                    "10 + 11 + 0- = \nb~a + ba + ~b\n\n");
}

TEST(MinimiseFailure, FailedGrowthKeepsEveryRowSelected) {
    BoolFunction f;
    MakeFunction(f, 2, "1111");
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    {
        // list, merge (0,1): term and its arrays, then the slot growth fails
        test_alloc::FailGuard fail(5);
        ReduceChainPlain(list);
    }
    EXPECT_EQ(GenerationsText(list),
              kSep + "0\t-\t[00] (*)\n1\t-\t[01] (*)\n2\t-\t[10]\n3\t-\t[11]\n" + kSep);
    PrimeChart chart;
    ASSERT_EQ(SolveCover(chart, list, f), 1);
    EXPECT_EQ(ChartText(chart), kSep + "[0010] - 2\n[0001] - 3\n" + kSep + "10 + 11 = \nb~a + ba\n\n");
}

TEST(MinimiseFailure, MissingIndexFallsBackToThePlainWay) {
    // A reduction allocates the index of generation 0, then the next list
    // (whose loss cuts the chain) and the index of its cubes. An index is
    // its cubes and then either its table by shape (the shape's mask
    // numbers, then the table; when either is missing, the hash table
    // follows) or, for cubes too sparse for that, its hash table.
    struct Case {
        int32_t vars;
        const char* outputs;
        std::vector<long> indexAllocations;
    } cases[] = {
        {4, "1101x0111x011101", {1, 2, 3, 5, 6, 7}},  // by shape
        {5, "11010000000000000000000000000000", {1, 2, 4, 5}},  // hashed
    };
    for (const Case& c : cases) {
        BoolFunction f;
        MakeFunction(f, c.vars, c.outputs);
        ImplicantList reference;
        ASSERT_EQ(BuildGenerationZero(reference, f), 1);
        ReduceChainPlain(reference);
        for (long nth : c.indexAllocations) {
            ImplicantList list;
            ASSERT_EQ(BuildGenerationZero(list, f), 1);
            {
                test_alloc::FailGuard fail(nth);
                EXPECT_EQ(ReduceChain(list), 1) << c.outputs << " " << nth;
                EXPECT_TRUE(test_alloc::Fired());
            }
            EXPECT_EQ(GenerationsText(list), GenerationsText(reference)) << c.outputs << " " << nth;
        }
    }
}

// Whether each term of a generation is marked as combined exactly when it
// is a parent of a pair, in pair order, before the first pair whose merged
// cube is missing from the next generation: the pairs a combining step
// had taken when it stopped (all of them when it finished). The parents of
// that first missing pair may be marked too: its merge was made, and then
// the list could not take it.
void ExpectMarksOfTakenPairs(const ImplicantList& list, const char* what) {
    const ImplicantList* next = list.next;
    std::vector<int> expected(list.count, 0), either(list.count, 0);
    bool stopped = false;
    for (int32_t j = 0; j < list.count && !stopped; ++j) {
        for (int32_t k = j + 1; k < list.count && !stopped; ++k) {
            const Implicant* a = list.TermAt(j);
            const Implicant* b = list.TermAt(k);
            if (!IsAdjacent(a, b)) continue;
            uint32_t mask = CubeMask(a) & ~(CubeBits(a) ^ CubeBits(b));
            uint32_t bits = CubeBits(a) & mask;
            bool held = false;
            for (int32_t u = 0; next != nullptr && u < next->count && !held; ++u)
                held = CubeMask(next->TermAt(u)) == mask && CubeBits(next->TermAt(u)) == bits;
            if (!held) {
                either[j] = either[k] = 1;
                stopped = true;
                break;
            }
            expected[j] = expected[k] = 1;
        }
    }
    for (int32_t i = 0; i < list.count; ++i) {
        if (either[i] && !expected[i]) continue;
        EXPECT_EQ(list.TermAt(i)->combined, expected[i]) << what << " term " << i;
    }
}

TEST(MinimiseFailure, StoppedCombiningMarksTheParentsOfThePairsTaken) {
    // Every allocation of the indexed reduction fails in turn, among them
    // the storage of deferred marks and merges after discarded ones.
    BoolFunction f;
    MakeFunction(f, 5, "1101x0111x0111011111x01101110x11");
    ImplicantList whole;
    ASSERT_EQ(BuildGenerationZero(whole, f), 1);
    test_alloc::Disarm();
    ASSERT_EQ(ReduceChain(whole), 1);
    long allocations = test_alloc::NothrowCount();
    ASSERT_GT(allocations, 100);
    for (long nth = 1; nth <= allocations; ++nth) {
        ImplicantList list;
        ASSERT_EQ(BuildGenerationZero(list, f), 1);
        {
            test_alloc::FailGuard fail(nth);
            ReduceChain(list);
        }
        std::string what = "allocation " + std::to_string(nth);
        for (const ImplicantList* g = &list; g != nullptr; g = g->next) ExpectMarksOfTakenPairs(*g, what.c_str());
    }
}

TEST(MinimiseFailure, FailedChartAllocationsLeaveAPartialChart) {
    BoolFunction f;
    MakeFunction(f, 3, "01x10110");
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ReduceChain(list);
    const std::string oom = kOutOfMemoryWarning;
    struct Case { long nth; int result; std::string text; } cases[] = {
        {1, 0, kSep + kSep + oom},                                             // first row
        {3, 0, kSep + "[01010000] - 1, 3\n" + kSep + oom},                      // second row
        {6, 0, kSep + "[01010000] - 1, 3\n[01000100] - 1, 5\n[00110000] - 2, 3\n[00100010] - 2, 6\n" +
                   kSep + oom},                                                // selection
        {7, 0, kTypicalChart},  // the search's storage: the exhaustive search gives the same
    };
    for (const auto& c : cases) {
        PrimeChart chart;
        long live = test_alloc::Live();
        {
            test_alloc::FailGuard fail(c.nth);
            EXPECT_EQ(SolveCover(chart, list, f), c.result) << c.nth;
        }
        EXPECT_EQ(ChartText(chart), c.text) << c.nth;
        ReleaseChart(chart);
        EXPECT_EQ(test_alloc::Live(), live);
    }
}

TEST(MinimiseFailure, LargeChartWithoutSearchStorageKeepsEveryRowAndSaysSo) {
    // 1,680 rows: far beyond the exhaustive search.
    BoolFunction f;
    MakeFunction(f, 9, CountRangeOutputs(9, 3, 6));
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ASSERT_EQ(ReduceChain(list), 1);
    long collecting = 0;
    {
        PrimeChart probe;
        test_alloc::Disarm();
        ASSERT_EQ(CollectPrimes(probe, list, f), 1);
        collecting = test_alloc::NothrowCount();
    }
    PrimeChart chart;
    {
        test_alloc::FailGuard fail(collecting + 1, true);
        EXPECT_EQ(SolveCover(chart, list, f), 0);
    }
    int32_t selected = 0;
    for (int32_t k = 0; k < chart.count; ++k) selected += chart.selection.Get(k);
    EXPECT_EQ(selected, 1680);
    std::string text = ChartText(chart);
    std::string tail = std::string("\n\n") + kOutOfMemoryWarning;
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
