// The generation chain and the prime chart on the worked examples, and
// their allocation-failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/terms/generation_chain.h"
#include "engine/chart/prime_chart.h"
#include "engine/listing/generation_listing.h"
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
    TermArena arena;
    ImplicantList list(arena);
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
    // Every allocation of generation 0 fails in turn: each term, its
    // arrays and the list's slots, every one from the plain heap.
    BoolFunction f;
    MakeFunction(f, 3, "01x10110");
    long live = test_alloc::Live();
    TermArena arena(TermArena::kPlainHeap);
    ImplicantList list(arena);
    int built = 0;
    long failures = test_alloc::SweepAllocations(
        [&] { ReleaseChain(list); },
        [&] { built = BuildGenerationZero(list, f); },
        [&](long nth, bool fired) {
            if (!fired) {
                EXPECT_EQ(built, 1);
                return;
            }
            EXPECT_EQ(built, 0) << nth;
            EXPECT_EQ(list.count, 0) << nth;
            EXPECT_EQ(test_alloc::Live(), live) << nth;
        });
    EXPECT_GE(failures, 5);  // at least one for each of the five terms
}

// Whether each term of a generation is marked as combined exactly when it
// is a parent of a pair, in pair order, before the first pair whose merged
// cube is missing from the next generation: the pairs a combining step
// had taken when it stopped (all of them when it finished). The parents of
// that first missing pair may be marked too: its merge was made, and then
// the list could not take it.
void ExpectMarksOfTakenPairs(const ImplicantList& list, const std::string& what) {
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

// Whether a chain cut short holds what the whole chain holds as far as it
// was built: every generation but the last has the whole one's terms, in
// order; the last has the first terms of the whole one's, none marked; the
// one before it carries some of the whole one's marks (see
// ExpectMarksOfTakenPairs for which), and every earlier one all of them.
// Its listing is then never longer than the whole chain's.
void ExpectWhatWasBuilt(const ImplicantList& cut, const ImplicantList& whole, const std::string& what) {
    const ImplicantList* w = &whole;
    for (const ImplicantList* g = &cut; g != nullptr; g = g->next, w = w->next) {
        ASSERT_NE(w, nullptr) << what << ": a generation past the whole chain";
        bool last = g->next == nullptr;
        ASSERT_TRUE(last ? g->count <= w->count : g->count == w->count) << what;
        bool beforeLast = !last && g->next->next == nullptr;
        for (int32_t i = 0; i < g->count; ++i) {
            const Implicant* t = g->TermAt(i);
            const Implicant* u = w->TermAt(i);
            EXPECT_TRUE(t->key == u->key && CubeMask(t) == CubeMask(u) && CubeBits(t) == CubeBits(u))
                << what << " term " << i;
            int marks = last ? 0 : u->combined;
            if (beforeLast) {
                EXPECT_LE(t->combined, marks) << what << " term " << i;
            } else {
                EXPECT_EQ(t->combined, marks) << what << " term " << i;
            }
        }
    }
    EXPECT_LE(GenerationsText(cut).size(), GenerationsText(whole).size()) << what;
}

// How a reduction took the failure of one of its allocations.
struct ReductionRun {
    long nth;                 // the allocation that failed
    int result;               // of the reduction (1 for the plain one, which has none)
    ImplicantList& chain;     // as the run left it
};

// Fails every allocation of the reduction of f in turn (the indexed one, or
// the plain one), each on a fresh generation 0 in a fresh arena of the
// given heap (from the plain heap, every term and array is an allocation;
// a pooled arena allocates its blocks), and hands each run that met its
// failure to check. Every such run either made up for it and built the
// whole chain, or stopped with what was built. Returns the number of runs.
template <typename Check>
long SweepReduction(const BoolFunction& f, bool indexed, Check check,
                    TermArena::Heap heap = TermArena::kPlainHeap) {
    TermArena wholeArena;
    ImplicantList whole(wholeArena);
    EXPECT_EQ(BuildGenerationZero(whole, f), 1);
    ReduceChainPlain(whole);
    const std::string wholeText = GenerationsText(whole);
    std::unique_ptr<TermArena> arena;
    std::unique_ptr<ImplicantList> list;
    int result = 0;
    return test_alloc::SweepAllocations(
        [&] {
            list.reset();
            arena = std::make_unique<TermArena>(heap);
            list = std::make_unique<ImplicantList>(*arena);
            EXPECT_EQ(BuildGenerationZero(*list, f), 1);
        },
        [&] {
            if (indexed) {
                result = ReduceChain(*list);
            } else {
                ReduceChainPlain(*list);
                result = 1;
            }
        },
        [&](long nth, bool fired) {
            std::string what = std::string(indexed ? "indexed" : "plain") + ", allocation " + std::to_string(nth);
            if (!fired) {
                EXPECT_EQ(result, 1) << what;
                EXPECT_EQ(GenerationsText(*list), wholeText) << what;
                return;
            }
            if (result == 1 && GenerationsText(*list) == wholeText) {
                check(ReductionRun{nth, result, *list});
                return;
            }
            EXPECT_EQ(result, indexed ? 0 : 1) << what << ": a cut chain passed off as whole";
            ExpectWhatWasBuilt(*list, whole, what);
            check(ReductionRun{nth, result, *list});
        });
}

// The most rows whose chart is compared with the exhaustive search's, which
// takes 2^rows steps.
constexpr int32_t kReferenceRows = 14;

TEST(MinimiseFailure, FailedReductionKeepsWhatWasBuilt) {
    // Every allocation of both reductions fails in turn: the lists, their
    // slots, the merged terms, the indexes and the deferred marks. The
    // chart of a chain cut short, which the program no longer makes, is
    // still that of its unmarked terms: the exhaustive search's choice, and
    // every row when they admit no cover.
    struct Function { int32_t vars; const char* outputs; } functions[] = {
        {2, "1111"}, {3, "01x10110"}, {5, "1101x0111x0111011111x01101110x11"}};
    for (const Function& fn : functions) {
        BoolFunction f;
        MakeFunction(f, fn.vars, fn.outputs);
        for (bool indexed : {false, true}) {
            long runs = SweepReduction(f, indexed, [&](const ReductionRun& run) {
                PrimeChart chart, reference;
                EXPECT_EQ(SolveCover(chart, run.chain, f), 1) << run.nth;
                if (chart.count > kReferenceRows) return;
                EXPECT_EQ(SolveCoverExhaustive(reference, run.chain, f), 1) << run.nth;
                EXPECT_EQ(ChartText(chart), ChartText(reference)) << fn.outputs << " " << run.nth;
            });
            EXPECT_GT(runs, 0) << fn.outputs;
        }
    }
}

TEST(MinimiseFailure, PooledArenaShortOfABlockKeepsWhatWasBuilt) {
    // A chain of several blocks of terms and of words in a pooled arena, as
    // the program makes it: every allocation of the reduction fails in turn,
    // a new block among them, and the chain is whole or what was built.
    BoolFunction f;
    MakeFunction(f, 9, CountRangeOutputs(9, 3, 6));
    long cuts = 0;
    long runs = SweepReduction(f, true, [&](const ReductionRun& run) { cuts += run.result == 0; },
                               TermArena::kPooled);
    EXPECT_GT(runs, 0);
    EXPECT_GT(cuts, 0);
}

TEST(MinimiseFailure, ChainAtItsTermLimitStopsWithWhatWasBuilt) {
    // A limit on the chain's terms stops it as a shortage does: the chain
    // holds at most that many terms and what the whole chain holds as far
    // as it got. A limit it never reaches changes nothing.
    BoolFunction f;
    MakeFunction(f, 9, CountRangeOutputs(9, 3, 6));
    TermArena wholeArena;
    ImplicantList whole(wholeArena);
    ASSERT_EQ(BuildGenerationZero(whole, f), 1);
    ASSERT_EQ(ReduceChain(whole), 1);
    const int64_t wholeTerms = ChainTerms(whole);
    for (int64_t limit : {int64_t(0), int64_t(whole.count), int64_t(whole.count) + 1, wholeTerms / 2, wholeTerms - 1,
                          wholeTerms, wholeTerms + 1}) {
        TermArena arena;
        ImplicantList list(arena);
        ASSERT_EQ(BuildGenerationZero(list, f), 1);
        ChainReducer::Result step;
        {
            ChainReducer reducer(list, nullptr, limit);
            while ((step = reducer.Step()) == ChainReducer::kCombined) {
            }
        }
        std::string what = "limit " + std::to_string(limit);
        EXPECT_EQ(step, limit >= wholeTerms ? ChainReducer::kComplete : ChainReducer::kShort) << what;
        EXPECT_LE(ChainTerms(list), std::max<int64_t>(limit, list.count)) << what;
        ExpectWhatWasBuilt(list, whole, what);
    }
}

TEST(MinimiseFailure, FailedMergeAndFailedGrowthListWhatWasBuilt) {
    // 2 variables, all ones, the plain way: among the failures are a merge
    // after the first (generation 1 holds one merge, and generation 0 the
    // marks of its pair) and the first growth of generation 1's slots (an
    // empty generation 1, and a chart with no cover keeps every row).
    BoolFunction f;
    MakeFunction(f, 2, "1111");
    struct Seen { std::string generations, chart; bool met; } expected[] = {
        {kSep + "0\t-\t[00] (*)\n1\t-\t[01] (*)\n2\t-\t[10]\n3\t-\t[11]\n" + kSep + "0, 1\t-\t[0-]\n",
         kSep + "[0010] - 2\n[0001] - 3\n[1100] - 0, 1\n" + kSep + "10 + 11 + 0- = \nb~a + ba + ~b\n\n", false},
        {kSep + "0\t-\t[00] (*)\n1\t-\t[01] (*)\n2\t-\t[10]\n3\t-\t[11]\n" + kSep,
         kSep + "[0010] - 2\n[0001] - 3\n" + kSep + "10 + 11 = \nb~a + ba\n\n", false},
    };
    SweepReduction(f, false, [&](const ReductionRun& run) {
        PrimeChart chart;
        EXPECT_EQ(SolveCover(chart, run.chain, f), 1);
        for (Seen& s : expected)
            if (GenerationsText(run.chain) == s.generations && ChartText(chart) == s.chart) s.met = true;
    });
    for (const Seen& s : expected) EXPECT_TRUE(s.met) << s.generations;
}

TEST(MinimiseFailure, MissingIndexFallsBackToThePlainWay) {
    // A reduction allocates the index of generation 0, then the next list
    // (whose loss cuts the chain) and the index of its cubes. An index is
    // its cubes and then either its table by shape (the shape's mask
    // numbers, then the table; when either is missing, the hash table
    // follows) or, for cubes too sparse for that, its hash table. Every
    // failure of the index's storage (or of the deferred marks) is made up
    // for by the plain way, with the same chain: only the loss of what the
    // chain keeps (a list, its slots, a term and its arrays) cuts it. No
    // list here grows its slots twice, so those are the allocations still
    // live after the reduction.
    struct Case { int32_t vars; const char* outputs; } cases[] = {
        {4, "1101x0111x011101"},                   // by shape
        {5, "11010000000000000000000000000000"},  // hashed
    };
    for (const Case& c : cases) {
        BoolFunction f;
        MakeFunction(f, c.vars, c.outputs);
        TermArena wholeArena(TermArena::kPlainHeap);
        ImplicantList whole(wholeArena);
        ASSERT_EQ(BuildGenerationZero(whole, f), 1);
        long live = test_alloc::Live();
        ASSERT_EQ(ReduceChain(whole), 1);
        long kept = test_alloc::Live() - live;
        long cuts = 0, madeUp = 0;
        SweepReduction(f, true, [&](const ReductionRun& run) { ++(run.result ? madeUp : cuts); });
        EXPECT_EQ(cuts, kept) << c.outputs;
        EXPECT_GT(madeUp, 0) << c.outputs;
    }
}

TEST(MinimiseFailure, StoppedCombiningMarksTheParentsOfThePairsTaken) {
    // Every allocation of the indexed reduction fails in turn, among them
    // the storage of deferred marks and merges after discarded ones.
    BoolFunction f;
    MakeFunction(f, 5, "1101x0111x0111011111x01101110x11");
    long runs = SweepReduction(f, true, [](const ReductionRun& run) {
        std::string what = "allocation " + std::to_string(run.nth);
        for (const ImplicantList* g = &run.chain; g != nullptr; g = g->next) ExpectMarksOfTakenPairs(*g, what);
    });
    EXPECT_GT(runs, 100);
}

TEST(MinimiseFailure, FailedChartAllocationsLeaveAPartialChart) {
    // Each allocation of the chart in turn: a row or the selection that
    // cannot be had leaves the rows made so far and the line on storage; the
    // search's storage missing leaves the exhaustive search, with the same
    // chart as a whole run.
    BoolFunction f;
    MakeFunction(f, 3, "01x10110");
    TermArena arena;
    ImplicantList list(arena);
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ReduceChain(list);
    const std::string oom = kOutOfMemoryWarning;
    const std::string rows[] = {"[01010000] - 1, 3\n", "[01000100] - 1, 5\n", "[00110000] - 2, 3\n",
                                "[00100010] - 2, 6\n"};
    std::vector<std::string> partial;  // every chart cut short by storage: rows 0 .. k-1
    std::string all;
    for (const std::string& row : rows) {
        partial.push_back(kSep + all + kSep + oom);
        all += row;
    }
    partial.push_back(kSep + all + kSep + oom);
    std::vector<bool> seen(partial.size(), false);
    bool exhaustive = false;
    PrimeChart* chart = nullptr;
    long live = 0;
    int result = 0;
    long failures = test_alloc::SweepAllocations(
        [&] {
            chart = new PrimeChart;
            live = test_alloc::Live();
        },
        [&] { result = SolveCover(*chart, list, f); },
        [&](long nth, bool fired) {
            {
                std::string text = ChartText(*chart);
                if (!fired) {
                    EXPECT_EQ(result, 1);
                    EXPECT_EQ(text, kTypicalChart);
                } else {
                    EXPECT_EQ(result, 0) << nth;
                    size_t k = 0;
                    while (k < partial.size() && text != partial[k]) ++k;
                    if (k < partial.size())
                        seen[k] = true;
                    else if (text == kTypicalChart)
                        exhaustive = true;
                    else
                        ADD_FAILURE() << nth << ": " << text;
                }
            }
            ReleaseChart(*chart);
            delete chart;
            EXPECT_EQ(test_alloc::Live(), live - 1) << nth;  // less the chart record itself
        });
    EXPECT_GT(failures, 0);
    EXPECT_TRUE(seen[0]) << "the first row";
    EXPECT_TRUE(seen[1]) << "the second row";
    EXPECT_TRUE(seen[4]) << "the selection";
    EXPECT_TRUE(exhaustive) << "the search's storage";
}

TEST(MinimiseFailure, LargeChartWithoutSearchStorageKeepsEveryRowAndSaysSo) {
    // 1,680 rows: far beyond the exhaustive search.
    BoolFunction f;
    MakeFunction(f, 9, CountRangeOutputs(9, 3, 6));
    TermArena arena;
    ImplicantList list(arena);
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
