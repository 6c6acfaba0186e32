// The cover search against the subset-by-subset reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/cover/cover_bounds.h"
#include "engine/cover/cover_heuristic.h"
#include "engine/cover/cover_local_search.h"
#include "engine/cover/cover_matrix.h"
#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_reductions.h"
#include "engine/cover/cover_search.h"
#include "engine/cover/indexed_heap.h"
#include "engine/terms/generation_chain.h"
#include "engine/chart/prime_chart.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

std::string SelectionOf(const PrimeChart& chart) {
    std::string s;
    for (int32_t k = 0; k < chart.selection.bitCount; ++k) s += static_cast<char>('0' + chart.selection.Get(k));
    return s;
}

struct Solved {
    BoolFunction f;
    TermArena arena;
    ImplicantList list{arena};
    PrimeChart chart;
    Solved(int32_t vars, const std::string& outputs, bool exhaustive) {
        MakeFunction(f, vars, outputs);
        BuildGenerationZero(list, f);
        ReduceChain(list);
        if (exhaustive)
            SolveCoverExhaustive(chart, list, f);
        else
            SolveCover(chart, list, f);
    }
    std::string Selection() const { return SelectionOf(chart); }
};

// 1 when the rows of subset m reproduce every cared-for output.
bool Covers(const PrimeChart& chart, uint64_t m) {
    const BoolFunction& f = *chart.function;
    for (int32_t s = 0; s < f.stateCount; ++s) {
        if (f.careMask.Get(s) != 1) continue;
        int c = 0;
        for (int32_t k = 0; k < chart.count; ++k)
            if ((m >> k) & 1u) c |= chart.RowAt(k)->Covers(s);
        if (c != f.values.Get(s)) return false;
    }
    return true;
}

TEST(CoverSearch, SelectionIsASmallestCover) {
    std::mt19937 rng(20261222);
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        int32_t vars = 1 + trial % 5;
        std::string outputs = RandomOutputs(rng, vars, 0.5, 0.15);
        Solved s(vars, outputs, false);
        if (s.chart.count > 20) continue;
        ++checked;
        uint64_t selected = 0;
        for (int32_t k = 0; k < s.chart.count; ++k) selected |= uint64_t(s.chart.selection.Get(k)) << k;
        ASSERT_TRUE(Covers(s.chart, selected)) << outputs;
        int size = __builtin_popcountll(selected);
        for (uint64_t m = 0; m < (uint64_t(1) << s.chart.count); ++m)
            if (__builtin_popcountll(m) < size) {
                ASSERT_FALSE(Covers(s.chart, m)) << outputs << " " << m;
            }
        EXPECT_EQ(s.chart.truncated, 0);
    }
    EXPECT_GT(checked, 300);
}

TEST(CoverSearch, AgreesWithTheExhaustiveSearch) {
    std::mt19937 rng(7);
    int large = 0;
    for (int trial = 0; trial < 600; ++trial) {
        int32_t vars = 3 + trial % 4;
        double ones = trial % 3 == 0 ? 0.3 : 0.55;
        std::string outputs = RandomOutputs(rng, vars, ones, trial % 2 ? 0.2 : 0.05);
        Solved fast(vars, outputs, false);
        if (fast.chart.count > 20) continue;
        large += fast.chart.count >= 16;
        Solved plain(vars, outputs, true);
        ASSERT_EQ(fast.Selection(), plain.Selection()) << vars << " " << outputs;
    }
    EXPECT_GT(large, 10);
}

TEST(CoverSearch, WorkedExamples) {
    struct Case { int32_t vars; const char* outputs; const char* selection; } cases[] = {
        {3, "01x10110", "1101"}, {3, "11100111", "100110"}, {2, "1111", "1"},
        {2, "x0x0", "0"},       {0, "1", "1"},             {2, "0000", ""},
    };
    for (const auto& c : cases) {
        Solved s(c.vars, c.outputs, false);
        EXPECT_EQ(s.Selection(), c.selection) << c.outputs;
    }
}

// FNV-1a of a text: a short check of a long selection.
uint64_t Fingerprint(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char ch : text) h = (h ^ ch) * 0x100000001b3ULL;
    return h;
}

// Charts far beyond the exhaustive search, whose many smallest covers make
// the tie pass work hard (its exchanges and its searches near the row left
// out). The selections are the ones every version of the search so far has
// chosen, each by other ways through the tree (the first one tested every
// row in turn by a search of the whole): a change in them means the
// subset-number rule no longer holds.
TEST(CoverSearch, ProvenMinimaOfSymmetricFunctions) {
    struct Case {
        const char* name;
        int32_t vars;
        std::string outputs;
        int32_t rows, products;
        uint64_t selection;
    } cases[] = {
        {"bit 1 of the count of 7", 7, CountBitOutputs(7, 1), 112, 42, 0x9b121b2db1a21171ULL},
        {"bit 2 of the count of 8", 8, CountBitOutputs(8, 2), 280, 70, 0x432d4c4b79e9a2e1ULL},
        {"3 to 6 of 9", 9, CountRangeOutputs(9, 3, 6), 1680, 84, 0x11580aae58211589ULL},
    };
    for (const auto& c : cases) {
        Solved s(c.vars, c.outputs, false);
        EXPECT_EQ(s.chart.count, c.rows) << c.name;
        int32_t selected = 0;
        for (int32_t k = 0; k < s.chart.count; ++k) selected += s.chart.selection.Get(k);
        EXPECT_EQ(selected, c.products) << c.name;
        EXPECT_EQ(s.chart.truncated, 0) << c.name;
        EXPECT_EQ(Fingerprint(s.Selection()), c.selection) << c.name;
    }
}

TEST(CoverSearch, CutShortSearchKeepsAValidCoverAndSaysSo) {
    // Every state with 3 to 6 ones among 9 inputs: 1,680 primes, none
    // essential. A tiny budget stops the search at once.
    std::string outputs = CountRangeOutputs(9, 3, 6);
    BoolFunction f;
    MakeFunction(f, 9, outputs);
    TermArena arena;
    ImplicantList list(arena);
    BuildGenerationZero(list, f);
    ReduceChain(list);
    PrimeChart chart;
    ASSERT_EQ(CollectPrimes(chart, list, f), 1);
    ASSERT_EQ(chart.count, 1680);
    ASSERT_EQ(SelectCover(chart, 1000), 1);
    EXPECT_EQ(chart.truncated, 1);
    int selected = 0;
    for (int32_t k = 0; k < chart.count; ++k) selected += chart.selection.Get(k);
    EXPECT_LT(selected, 1680);
    for (int32_t s = 0; s < 512; ++s) {
        if (outputs[s] != '1') continue;
        bool covered = false;
        for (int32_t k = 0; k < chart.count && !covered; ++k)
            covered = chart.selection.Get(k) && chart.RowAt(k)->Covers(s);
        ASSERT_TRUE(covered) << s;
    }
    std::string text = ChartText(chart);
    EXPECT_GT(chart.lowerBound, 0);
    EXPECT_LT(chart.lowerBound, selected);
    std::string tail = std::string("\n\n") + kTruncatedWarningStart + std::to_string(chart.lowerBound) +
                       kTruncatedWarningEnd;
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Every allocation of the search fails in turn (from the first after the
// chart's rows), until a run needs none to fail: each failed search says so,
// the chart is then searched subset by subset to the same selection, and
// nothing stays allocated.
TEST(CoverSearch, WithoutStorageASmallChartIsStillSearched) {
    BoolFunction f;
    MakeFunction(f, 3, "11100111");
    TermArena arena;
    ImplicantList list(arena);
    BuildGenerationZero(list, f);
    ReduceChain(list);
    long collecting = 0;
    {
        PrimeChart probe;
        test_alloc::Disarm();
        ASSERT_EQ(CollectPrimes(probe, list, f), 1);
        collecting = test_alloc::NothrowCount();
    }
    bool fired = true;
    long nth = collecting + 1;
    for (; fired && nth < collecting + 1000; ++nth) {
        PrimeChart chart;
        long live = test_alloc::Live();
        int result = 0;
        {
            test_alloc::FailGuard fail(nth);
            result = SolveCover(chart, list, f);
            fired = test_alloc::Fired();
        }
        EXPECT_EQ(result, fired ? 0 : 1) << nth;
        EXPECT_EQ(SelectionOf(chart), "100110") << nth;
        EXPECT_EQ(chart.incomplete, 0) << nth;
        ReleaseChart(chart);
        EXPECT_EQ(test_alloc::Live(), live) << nth;
    }
    EXPECT_FALSE(fired);
    EXPECT_GT(nth - collecting, 10);
}

// Hand-written covering problems, solved directly.
using Rows = std::vector<std::vector<int32_t>>;

CoverProblem MakeProblem(int32_t columns, const Rows& rows) {
    CoverProblem p;
    int64_t entries = 0;
    for (const auto& r : rows) entries += static_cast<int64_t>(r.size());
    EXPECT_TRUE(p.Allocate(static_cast<int32_t>(rows.size()), columns, entries));
    int32_t at = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        for (int32_t c : rows[k]) p.rowColumns[at++] = c;
        p.rowStart[k + 1] = at;
    }
    return p;
}

// Whether the flagged rows cover every column.
bool CoversEveryColumn(int32_t columns, const Rows& rows, const std::vector<uint8_t>& flags) {
    std::vector<bool> covered(columns, false);
    for (size_t k = 0; k < rows.size(); ++k)
        if (flags[k])
            for (int32_t c : rows[k]) covered[c] = true;
    return std::find(covered.begin(), covered.end(), false) == covered.end();
}

// The answer's flags as text, row 0 first.
std::string FlagsOf(const CoverAnswer& answer, int32_t rows) {
    std::string s;
    for (int32_t k = 0; k < rows; ++k) s += static_cast<char>('0' + answer.chosen[k]);
    return s;
}

std::string Chosen(const CoverProblem& p, int64_t budget = kCoverWorkBudget, bool* cutShort = nullptr) {
    CoverAnswer answer;
    EXPECT_EQ(SelectMinimumCover(p, budget, &answer), 1);
    std::string s = FlagsOf(answer, p.rowCount);
    EXPECT_EQ(static_cast<int32_t>(std::count(s.begin(), s.end(), '1')), answer.size);
    if (cutShort != nullptr) *cutShort = answer.cutShort;
    return s;
}

// The rule as stated: the fewest rows, then the smallest subset number; all
// rows when no smaller selection covers.
std::string BruteForce(int32_t columns, const Rows& rows) {
    uint32_t n = static_cast<uint32_t>(rows.size());
    int bestSize = static_cast<int>(n);
    uint32_t best = n == 32 ? ~0u : (1u << n) - 1u;
    for (uint32_t m = 0; m < (1u << n); ++m) {
        if (__builtin_popcount(m) >= bestSize) continue;
        std::vector<bool> covered(columns, false);
        for (uint32_t k = 0; k < n; ++k)
            if ((m >> k) & 1u)
                for (int32_t c : rows[k]) covered[c] = true;
        bool all = true;
        for (bool b : covered) all = all && b;
        if (all) {
            bestSize = __builtin_popcount(m);
            best = m;
        }
    }
    std::string s;
    for (uint32_t k = 0; k < n; ++k) s += static_cast<char>('0' + ((best >> k) & 1u));
    return s;
}

TEST(CoverProblemSearch, HandWrittenCases) {
    struct Case { const char* name; int32_t columns; Rows rows; const char* chosen; } cases[] = {
        {"two covers of two rows: the lower subset number", 4, {{0, 1}, {2, 3}, {0, 2}, {1, 3}}, "1100"},
        {"subset number, not the lowest first row: {1,2} (6) before {0,3} (9)", 4,
         {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, "0110"},
        {"equal rows: the lower one", 1, {{0}, {0}}, "10"},
        {"one row covering all beats two", 2, {{0}, {1}, {0, 1}}, "001"},
        {"a dominated lower row stays out", 3, {{0}, {0, 1, 2}, {1}}, "010"},
        {"every row needed", 2, {{0}, {1}}, "11"},
        {"a column no row covers: every row", 3, {{0}, {1}}, "11"},
        {"no columns: nothing chosen", 0, {{}, {}}, "00"},
        {"no rows", 0, {}, ""},
        {"an essential row, then {2,3} (12) before {1,4} (18)", 5, {{0}, {1, 2}, {2, 3}, {1, 4}, {3, 4}, {4}}, "101100"},
    };
    for (const auto& c : cases) {
        CoverProblem p = MakeProblem(c.columns, c.rows);
        EXPECT_EQ(Chosen(p), c.chosen) << c.name;
        EXPECT_EQ(BruteForce(c.columns, c.rows), c.chosen) << c.name;
    }
}

TEST(CoverProblemSearch, RandomSmallProblemsFollowTheRule) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 300; ++trial) {
        int32_t columns = 1 + trial % 12;
        int32_t rowCount = 1 + trial % 16;
        Rows rows(rowCount);
        for (auto& r : rows)
            for (int32_t c = 0; c < columns; ++c)
                if (rng() % 3 == 0) r.push_back(c);
        CoverProblem p = MakeProblem(columns, rows);
        ASSERT_EQ(Chosen(p), BruteForce(columns, rows)) << trial;
    }
}

// Four random problems of 10 rows on separate columns, their rows dealt
// out in turn: 40 rows, each group solved by brute force on its own.
struct DealtGroups {
    static constexpr int32_t kGroups = 4, kPerGroup = 10, kColumnsPer = 8;
    static constexpr int32_t kColumns = kGroups * kColumnsPer;
    Rows rows = Rows(kGroups * kPerGroup);
    std::string want;  // the rule's choice

    explicit DealtGroups(std::mt19937& rng) {
        std::vector<std::string> expected(kGroups);
        for (int32_t g = 0; g < kGroups; ++g) {
            Rows own(kPerGroup);
            for (auto& r : own)
                for (int32_t c = 0; c < kColumnsPer; ++c)
                    if (rng() % 3 == 0) r.push_back(c);
            for (int32_t c = 0; c < kColumnsPer; ++c) own[rng() % kPerGroup].push_back(c);  // coverable
            for (auto& r : own) {
                std::sort(r.begin(), r.end());
                r.erase(std::unique(r.begin(), r.end()), r.end());
            }
            expected[g] = BruteForce(kColumnsPer, own);
            for (int32_t k = 0; k < kPerGroup; ++k)
                for (int32_t c : own[k]) rows[k * kGroups + g].push_back(g * kColumnsPer + c);
        }
        for (int32_t k = 0; k < kPerGroup; ++k)
            for (int32_t g = 0; g < kGroups; ++g) want += expected[g][k];
    }
};

TEST(CoverProblemSearch, SeparateGroupsBeyondThirtyRowsKeepTheRule) {
    std::mt19937 rng(17);
    for (int trial = 0; trial < 20; ++trial) {
        DealtGroups problem(rng);
        bool cutShort = true;
        EXPECT_EQ(Chosen(MakeProblem(DealtGroups::kColumns, problem.rows), kCoverWorkBudget, &cutShort),
                  problem.want)
            << trial;
        EXPECT_FALSE(cutShort);
    }
}

// Every allocation of a search of separate groups fails in turn, until a
// run needs none to fail: each failed search returns 0 with no flags, and
// leaves nothing allocated; the run without a failure follows the rule.
TEST(CoverProblemSearch, EveryFailedAllocationIsReported) {
    std::mt19937 rng(17);
    DealtGroups problem(rng);
    CoverProblem p = MakeProblem(DealtGroups::kColumns, problem.rows);
    bool fired = true;
    long nth = 1;
    for (; fired && nth < 1000; ++nth) {
        CoverAnswer answer;
        long live = test_alloc::Live();
        int result = 0;
        {
            test_alloc::FailGuard fail(nth);
            result = SelectMinimumCover(p, kCoverWorkBudget, &answer);
            fired = test_alloc::Fired();
        }
        if (fired) {
            EXPECT_EQ(result, 0) << nth;
            EXPECT_EQ(answer.chosen, nullptr) << nth;
            EXPECT_EQ(test_alloc::Live(), live) << nth;
        } else {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(FlagsOf(answer, p.rowCount), problem.want);
        }
    }
    EXPECT_FALSE(fired);
    EXPECT_GT(nth, 10);
}

// The first selection of exactly k of the rows below `below` that covers
// every column of need, in the order of subset numbers: the highest row as
// low as it can be, then the same for the rest below it. prefixUnion[h] is
// the union of rows 0 .. h-1. The rows are added to pick.
bool FirstCoverInNumberOrder(const std::vector<uint64_t>& masks, const std::vector<uint64_t>& prefixUnion,
                             uint64_t need, int32_t k, int32_t below, std::vector<int32_t>* pick) {
    if (k == 0) return need == 0;
    if ((prefixUnion[below] & need) != need) return false;
    for (int32_t h = k - 1; h < below; ++h) {
        if (!FirstCoverInNumberOrder(masks, prefixUnion, need & ~masks[h], k - 1, h, pick)) continue;
        pick->push_back(h);
        return true;
    }
    return false;
}

// The rule by enumeration, for problems beyond the reach of BruteForce: the
// first size with a cover, then the smallest subset number. Empty when no
// cover of at most maxSize rows exists.
std::string SmallestCoverByEnumeration(int32_t columns, const Rows& rows, int32_t maxSize) {
    int32_t n = static_cast<int32_t>(rows.size());
    std::vector<uint64_t> masks(n, 0), prefixUnion(n + 1, 0);
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t c : rows[k]) masks[k] |= uint64_t(1) << c;
        prefixUnion[k + 1] = prefixUnion[k] | masks[k];
    }
    uint64_t all = columns == 64 ? ~uint64_t(0) : (uint64_t(1) << columns) - 1;
    for (int32_t size = 1; size <= maxSize; ++size) {
        std::vector<int32_t> pick;
        if (!FirstCoverInNumberOrder(masks, prefixUnion, all, size, n, &pick)) continue;
        std::string s(n, '0');
        for (int32_t k : pick) s[k] = '1';
        return s;
    }
    return "";
}

// Random problems beyond the exhaustive search whose smallest covers have at
// most maxSize rows (for SmallestCoverByEnumeration).
struct Shape { int32_t columns, rowCount, oneIn, maxSize; };
constexpr Shape kLargerShapes[] = {{16, 40, 4, 5}, {24, 60, 6, 10}};

Rows RandomRows(std::mt19937& rng, const Shape& shape) {
    Rows rows(shape.rowCount);
    for (auto& r : rows)
        for (int32_t c = 0; c < shape.columns; ++c)
            if (rng() % shape.oneIn == 0) r.push_back(c);
    return rows;
}

// Calls check(shape, rows, want, trial) for random problems of each larger
// shape whose smallest cover the enumeration finds (want, the rule's
// choice), which more than minChecked of each shape must have.
template <typename Check>
void ForLargerProblems(uint32_t seed, int trials, int minChecked, Check&& check) {
    std::mt19937 rng(seed);
    for (const Shape& shape : kLargerShapes) {
        int checked = 0;
        for (int trial = 0; trial < trials; ++trial) {
            Rows rows = RandomRows(rng, shape);
            std::string want = SmallestCoverByEnumeration(shape.columns, rows, shape.maxSize);
            if (want.empty()) continue;
            ++checked;
            check(shape, rows, want, trial);
        }
        EXPECT_GT(checked, minChecked) << shape.rowCount << " rows";
    }
}

// Charts of 40 and 60 rows, beyond the exhaustive search, whose smallest
// covers have at most 5 and 10 rows: the tie pass leaves rows out of them by
// exchanges and by searches of the whole.
TEST(CoverProblemSearch, FortyAndMoreRowProblemsFollowTheRule) {
    ForLargerProblems(31, 60, 30, [](const Shape& shape, const Rows& rows, const std::string& want, int trial) {
        bool cutShort = true;
        EXPECT_EQ(Chosen(MakeProblem(shape.columns, rows), kCoverWorkBudget, &cutShort), want)
            << shape.rowCount << " rows, trial " << trial;
        EXPECT_FALSE(cutShort);
    });
}

// The search tuned otherwise finds the same smallest size and proves it;
// with the tie rule, the same cover.
TEST(CoverProblemSearch, TunedSearchesProveTheSameSize) {
    CoverSearchOptions forProofs = WholeFileSearchOptions(/*outputs=*/2);
    CoverSearchOptions noFloorAscent = forProofs;  // no step fits in the floor's share
    noFloorAscent.floorShareDivisor = INT64_MAX;
    CoverSearchOptions quickStallsWithTheRule;
    quickStallsWithTheRule.ascentStallSteps = 1;
    quickStallsWithTheRule.branchOnReducedCost = true;
    quickStallsWithTheRule.probeSliceShare = 1;
    struct Tuning { const char* name; CoverSearchOptions options; } tunings[] = {
        {"the whole file's", forProofs},
        {"no floor ascent", noFloorAscent},
        {"quick stalls, reduced costs, the tie rule", quickStallsWithTheRule},
    };
    ForLargerProblems(37, 30, 15, [&](const Shape& shape, const Rows& rows, const std::string& want, int trial) {
        int32_t size = static_cast<int32_t>(std::count(want.begin(), want.end(), '1'));
        CoverProblem p = MakeProblem(shape.columns, rows);
        for (const Tuning& t : tunings) {
            std::string what =
                std::string(t.name) + ", " + std::to_string(shape.rowCount) + " rows, trial " + std::to_string(trial);
            CoverAnswer answer;
            ASSERT_EQ(SelectMinimumCover(p, kCoverWorkBudget, t.options, &answer), 1) << what;
            std::vector<bool> covered(shape.columns, false);
            for (int32_t k = 0; k < p.rowCount; ++k)
                if (answer.chosen[k])
                    for (int32_t c : rows[k]) covered[c] = true;
            EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0) << what;
            EXPECT_EQ(answer.size, size) << what;
            EXPECT_EQ(answer.lowerBound, size) << what;
            EXPECT_FALSE(answer.cutShort) << what;
            EXPECT_GT(answer.work, 0) << what;
            if (t.options.applyTieRule) {
                EXPECT_EQ(FlagsOf(answer, p.rowCount), want) << what;
            }
        }
    });
}

// The options with a budget per group or without.
CoverSearchOptions ByGroups(CoverSearchOptions options, bool perGroup) {
    options.budgetPerGroup = perGroup;
    return options;
}

// Everything the answer says, for comparing two answers.
std::string Described(const CoverAnswer& answer, int32_t rows) {
    if (answer.chosen == nullptr) return "no flags";
    return FlagsOf(answer, rows) + " size " + std::to_string(answer.size) + " bound " +
           std::to_string(answer.lowerBound) + (answer.cutShort ? " cut short" : "") + " work " +
           std::to_string(answer.work);
}

// The whole file's reserve of budget for the local search: a search that
// proves its size is the same with it as without it, step for step; one cut
// short ends with a cover, said to be cut short, its bound below its size.
TEST(CoverProblemSearch, TheLocalSearchReserveTakesOnlyWhatTheProofLeft) {
    CoverSearchOptions reserve = WholeFileSearchOptions(/*outputs=*/2), none = reserve;
    ASSERT_GT(reserve.localSearchReservePercent, 0);
    none.localSearchReservePercent = 0;
    std::mt19937 rng(59);
    const Shape shape{60, 240, 12, 0};
    int cut = 0;
    for (int trial = 0; trial < 6; ++trial) {
        Rows rows = RandomRows(rng, shape);
        for (int32_t c = 0; c < shape.columns; ++c) rows[rng() % rows.size()].push_back(c);  // coverable
        for (auto& r : rows) {
            std::sort(r.begin(), r.end());
            r.erase(std::unique(r.begin(), r.end()), r.end());
        }
        CoverProblem p = MakeProblem(shape.columns, rows);
        for (int64_t budget : {kCoverWorkBudget, INT64_C(3000000)}) {
            std::string what = "trial " + std::to_string(trial) + ", budget " + std::to_string(budget);
            CoverAnswer with, without;
            ASSERT_EQ(SelectMinimumCover(p, budget, reserve, &with), 1) << what;
            ASSERT_EQ(SelectMinimumCover(p, budget, none, &without), 1) << what;
            std::vector<uint8_t> flags(with.chosen.get(), with.chosen.get() + p.rowCount);
            EXPECT_TRUE(CoversEveryColumn(shape.columns, rows, flags)) << what;
            EXPECT_LE(with.lowerBound, with.size) << what;
            if (with.lowerBound < with.size) {
                EXPECT_TRUE(with.cutShort) << what;
            }
            if (without.lowerBound == without.size && without.work < budget / 2) {
                EXPECT_EQ(Described(with, p.rowCount), Described(without, p.rowCount)) << what;
            } else {
                cut += with.cutShort;
            }
        }
    }
    EXPECT_GT(cut, 2);
}

// Each allocation of a search whose local search runs fails in turn: one
// of the local search's storage leaves the search tuned as without a local
// search, to that search's answer, step for step, which says so
// (withoutLocalSearch); any other ends in 0 with no flags. Nothing stays
// allocated.
TEST(CoverProblemSearch, EveryFailedAllocationEndsWithoutTheLocalSearchOrNone) {
    CoverSearchOptions none;
    none.localSearchShareDivisor = 0;
    std::mt19937 rng(61);
    const Shape shape{60, 240, 12, 0};
    int without = 0;
    for (int trial = 0; trial < 2; ++trial) {
        Rows rows = RandomRows(rng, shape);
        for (int32_t c = 0; c < shape.columns; ++c) rows[rng() % rows.size()].push_back(c);  // coverable
        for (auto& r : rows) {
            std::sort(r.begin(), r.end());
            r.erase(std::unique(r.begin(), r.end()), r.end());
        }
        CoverProblem p = MakeProblem(shape.columns, rows);
        const int64_t budget = INT64_C(20000000);
        CoverAnswer whole, plain;
        ASSERT_EQ(SelectMinimumCover(p, budget, &whole), 1);
        ASSERT_EQ(SelectMinimumCover(p, budget, none, &plain), 1);
        EXPECT_FALSE(whole.withoutLocalSearch);
        bool fired = true;
        long nth = 1;
        for (; fired && nth < 10000; ++nth) {
            std::string what = "trial " + std::to_string(trial) + ", allocation " + std::to_string(nth);
            long live = test_alloc::Live();
            {
                CoverAnswer answer;
                int result = 0;
                {
                    test_alloc::FailGuard fail(nth);
                    result = SelectMinimumCover(p, budget, &answer);
                    fired = test_alloc::Fired();
                }
                if (!fired) {
                    EXPECT_EQ(Described(answer, p.rowCount), Described(whole, p.rowCount)) << what;
                    EXPECT_FALSE(answer.withoutLocalSearch) << what;
                } else if (result == 1) {
                    EXPECT_EQ(Described(answer, p.rowCount), Described(plain, p.rowCount)) << what;
                    EXPECT_TRUE(answer.withoutLocalSearch) << what;
                    ++without;
                } else {
                    EXPECT_EQ(answer.chosen, nullptr) << what;
                }
            }
            EXPECT_EQ(test_alloc::Live(), live) << what;
        }
        EXPECT_FALSE(fired);
    }
    EXPECT_GT(without, 0);
}

// Random problems of several blocks (groups of columns that share no row,
// some only after the reductions): searched with a budget per group, the
// same cover, size and bound as searched whole whenever neither is cut
// short; tuned as for a whole file (no tie rule), the same size and bound,
// and a cover.
TEST(CoverSearchByGroups, SameAnswerAsTheWholeSearch) {
    std::mt19937 rng(31);
    int compared = 0;
    const CoverSearchOptions tunings[] = {CoverSearchOptions(), WholeFileSearchOptions(/*outputs=*/2)};
    for (int trial = 0; trial < 200; ++trial) {
        int32_t blocks = 1 + trial % 4, columnsPerBlock = 3 + trial % 6, rowsPerBlock = 4 + trial % 9;
        Rows rows;
        for (int32_t b = 0; b < blocks; ++b)
            for (int32_t r = 0; r < rowsPerBlock; ++r) {
                std::vector<int32_t> row;
                for (int32_t c = 0; c < columnsPerBlock; ++c)
                    if (rng() % 3 == 0) row.push_back(b * columnsPerBlock + c);
                // A row across two blocks now and then: an essential row
                // that the reductions take, after which they split.
                if (b + 1 < blocks && rng() % 8 == 0) row.push_back((b + 1) * columnsPerBlock);
                rows.push_back(row);
            }
        // Every column covered at least once.
        for (int32_t c = 0; c < blocks * columnsPerBlock; ++c) rows.push_back({c});
        std::shuffle(rows.begin(), rows.end(), rng);
        CoverProblem problem = MakeProblem(blocks * columnsPerBlock, rows);
        for (const CoverSearchOptions& options : tunings) {
            CoverAnswer whole, grouped;
            ASSERT_EQ(SelectMinimumCover(problem, kCoverWorkBudget, ByGroups(options, false), &whole), 1);
            ASSERT_EQ(SelectMinimumCover(problem, kCoverWorkBudget, ByGroups(options, true), &grouped), 1);
            if (whole.cutShort || grouped.cutShort) continue;
            ++compared;
            std::string what = "trial " + std::to_string(trial) + (options.applyTieRule ? "" : ", no tie rule");
            std::vector<bool> covered(problem.columnCount, false);
            for (size_t r = 0; r < rows.size(); ++r)
                if (grouped.chosen[r])
                    for (int32_t c : rows[r]) covered[c] = true;
            EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0) << what;
            if (options.applyTieRule) {
                EXPECT_EQ(FlagsOf(grouped, problem.rowCount), FlagsOf(whole, problem.rowCount)) << what;
            }
            EXPECT_EQ(grouped.size, whole.size) << what;
            EXPECT_EQ(grouped.lowerBound, whole.lowerBound) << what;
        }
    }
    EXPECT_GT(compared, 300);
}

// Where the groups cannot be had, the whole problem is searched as without
// a budget per group: the same answer, its work included, and no shortage
// said.
TEST(CoverSearchByGroups, WithoutGroupsTheWholeIsSearched) {
    std::mt19937 rng(17);
    DealtGroups dealt(rng);
    Rows uncoverable = dealt.rows;
    for (auto& r : uncoverable) r.erase(std::remove(r.begin(), r.end(), 0), r.end());
    struct Case {
        const char* what;
        CoverProblem problem;
        int64_t budget;
    } cases[] = {
        {"the reductions need more than their share", MakeProblem(DealtGroups::kColumns, dealt.rows), 40},
        {"a column no row covers", MakeProblem(DealtGroups::kColumns, uncoverable), kCoverWorkBudget},
    };
    for (const Case& c : cases) {
        CoverAnswer whole, grouped;
        ASSERT_EQ(SelectMinimumCover(c.problem, c.budget, &whole), 1) << c.what;
        ASSERT_EQ(SelectMinimumCover(c.problem, c.budget, ByGroups(CoverSearchOptions(), true), &grouped), 1)
            << c.what;
        EXPECT_EQ(Described(grouped, c.problem.rowCount), Described(whole, c.problem.rowCount)) << c.what;
        EXPECT_FALSE(grouped.wholeForShortage) << c.what;
    }
    // With the whole budget the groups are had: the same cover, by other work.
    CoverProblem p = MakeProblem(DealtGroups::kColumns, dealt.rows);
    CoverAnswer whole, grouped;
    ASSERT_EQ(SelectMinimumCover(p, kCoverWorkBudget, &whole), 1);
    ASSERT_EQ(SelectMinimumCover(p, kCoverWorkBudget, ByGroups(CoverSearchOptions(), true), &grouped), 1);
    EXPECT_EQ(FlagsOf(grouped, p.rowCount), dealt.want);
    EXPECT_NE(grouped.work, whole.work);
}

// Every allocation of a search by groups fails in turn: a failure among the
// groups' storage leaves the whole to be searched, to the whole search's
// answer, which says so (wholeForShortage); failures from then on end in 0
// with no flags. Nothing stays allocated.
TEST(CoverSearchByGroups, EveryFailedAllocationEndsInTheWholeSearchOrNone) {
    std::mt19937 rng(17);
    DealtGroups dealt(rng);
    CoverProblem p = MakeProblem(DealtGroups::kColumns, dealt.rows);
    const CoverSearchOptions byGroups = ByGroups(CoverSearchOptions(), true);
    CoverAnswer whole, grouped;
    ASSERT_EQ(SelectMinimumCover(p, kCoverWorkBudget, &whole), 1);
    ASSERT_EQ(SelectMinimumCover(p, kCoverWorkBudget, byGroups, &grouped), 1);
    for (bool onward : {false, true}) {
        bool fired = true;
        long nth = 1;
        for (; fired && nth < 10000; ++nth) {
            std::string what = std::string(onward ? "from " : "only ") + std::to_string(nth);
            long live = test_alloc::Live();
            {
                CoverAnswer answer;
                int result = 0;
                {
                    test_alloc::FailGuard fail(nth, onward);
                    result = SelectMinimumCover(p, kCoverWorkBudget, byGroups, &answer);
                    fired = test_alloc::Fired();
                }
                if (!fired) {
                    EXPECT_EQ(Described(answer, p.rowCount), Described(grouped, p.rowCount)) << what;
                    EXPECT_FALSE(answer.wholeForShortage) << what;
                } else if (onward) {
                    EXPECT_EQ(result, 0) << what;
                    EXPECT_EQ(answer.chosen, nullptr) << what;
                } else {
                    EXPECT_EQ(result, 1) << what;
                    EXPECT_EQ(Described(answer, p.rowCount), Described(whole, p.rowCount)) << what;
                    EXPECT_TRUE(answer.wholeForShortage) << what;
                }
            }
            EXPECT_EQ(test_alloc::Live(), live) << what;
        }
        EXPECT_FALSE(fired);
        EXPECT_GT(nth, 20);
    }
}

// A reduction that starts from an earlier reduced state must reach a state
// that a reduction from scratch leaves as it is, after removals of the kinds
// the search makes (rows chosen, rows excluded), at every depth and after
// undoing.
TEST(CoverReductions, FromAReducedStateReachesAFullyReducedState) {
    std::mt19937 rng(23);
    for (int trial = 0; trial < 200; ++trial) {
        int32_t columns = 6 + trial % 20, rowCount = 10 + trial % 50;
        Rows rows(rowCount);
        for (auto& r : rows)
            for (int32_t c = 0; c < columns; ++c)
                if (rng() % 4 == 0) r.push_back(c);
        for (int32_t c = 0; c < columns; ++c) rows[rng() % rowCount].push_back(c);
        for (auto& r : rows) {
            std::sort(r.begin(), r.end());
            r.erase(std::unique(r.begin(), r.end()), r.end());
        }
        CoverProblem p = MakeProblem(columns, rows);
        WorkMeter meter(0, false);
        CoverMatrix m;
        ASSERT_TRUE(m.Build(p, &meter));
        CoverReductions reductions(m, meter);
        ASSERT_TRUE(reductions.Make());
        ASSERT_TRUE(reductions.Reduce());
        int32_t reducedAt = m.Mark();
        int32_t undoTo = reducedAt;
        for (int depth = 0; depth < 6 && m.liveRows.Size() > 0; ++depth) {
            int32_t r = m.liveRows.At(static_cast<int32_t>(rng() % m.liveRows.Size()));
            if (depth == 2) undoTo = m.Mark();
            if (rng() % 2 == 0)
                m.ChooseRow(r);
            else
                m.RemoveRow(r);
            if (!reductions.Reduce(CoverReductions::TieRule::kAnySmallest, reducedAt)) break;
            int32_t after = m.Mark();
            ASSERT_TRUE(reductions.Reduce());
            ASSERT_EQ(m.Mark(), after) << "trial " << trial << " depth " << depth;
            reducedAt = after;
            if (depth == 4) {
                m.UndoTo(undoTo);
                reducedAt = undoTo;
            }
        }
    }
}

// The split of the live part into groups, after random removals and
// choices, against a union of each live row's live columns: the same
// groups, numbered in the order of their first live column in live order,
// every live row with its columns' group, and the walk charged a row's
// columns at every meeting of it (from each of its live columns), as the
// work budget's steps are counted.
TEST(CoverMatrix, SplitIntoGroupsFindsTheGroupsOfTheLivePart) {
    std::mt19937 rng(43);
    for (int trial = 0; trial < 200; ++trial) {
        int32_t columns = 4 + trial % 30, rowCount = 3 + trial % 40;
        Rows rows(rowCount);
        for (auto& r : rows)
            for (int32_t c = 0; c < columns; ++c)
                if (rng() % 6 == 0) r.push_back(c);
        CoverProblem p = MakeProblem(columns, rows);
        WorkMeter meter(0, false);
        CoverMatrix m;
        ASSERT_TRUE(m.Build(p, &meter));
        for (int k = 0; k < trial % 7 && m.liveRows.Size() > 0; ++k) {
            int32_t r = m.liveRows.At(static_cast<int32_t>(rng() % m.liveRows.Size()));
            if (rng() % 2 == 0)
                m.ChooseRow(r);
            else
                m.RemoveRow(r);
        }
        // The reference: live columns joined through live rows.
        std::vector<int32_t> root(columns);
        for (int32_t c = 0; c < columns; ++c) root[c] = c;
        auto find = [&](int32_t c) {
            while (root[c] != c) c = root[c] = root[root[c]];
            return c;
        };
        int64_t charge = 0;
        for (int32_t r = 0; r < rowCount; ++r) {
            if (!m.liveRows.Contains(r)) continue;
            charge += static_cast<int64_t>(m.RowDegree(r)) * m.ColumnsOf(r).Size();
            int32_t first = -1;
            for (int32_t c : m.ColumnsOf(r)) {
                if (!m.liveColumns.Contains(c)) continue;
                if (first < 0) first = c;
                root[find(c)] = find(first);
            }
        }
        std::vector<int32_t> numberOfRoot(columns, -1), expected(columns, -1);
        int32_t groups = 0;
        for (int32_t i = 0; i < m.liveColumns.Size(); ++i) {
            int32_t c = m.liveColumns.At(i), top = find(c);
            if (numberOfRoot[top] < 0) numberOfRoot[top] = groups++;
            expected[c] = numberOfRoot[top];
        }
        std::vector<int32_t> groupOfColumn(columns), groupOfRow(rowCount), queue(columns);
        int64_t before = meter.Spent();
        ASSERT_EQ(m.SplitIntoGroups(groupOfColumn.data(), groupOfRow.data(), queue.data()), groups) << trial;
        EXPECT_EQ(meter.Spent() - before, charge) << trial;
        EXPECT_EQ(groupOfColumn, expected) << trial;
        for (int32_t r = 0; r < rowCount; ++r) {
            int32_t want = -1;
            if (m.liveRows.Contains(r))
                for (int32_t c : m.ColumnsOf(r))
                    if (m.liveColumns.Contains(c)) want = expected[c];
            EXPECT_EQ(groupOfRow[r], want) << trial << " row " << r;
        }
    }
}

// The local search of the Lagrangian heuristic: one row comes in whenever
// two or more rows of the cover can then go.
TEST(LagrangianGreedy, AddOneDropTwoTradesOnlyWhenTwoRowsGo) {
    struct Case {
        const char* what;
        int32_t columns;
        Rows rows;
        std::string cover, expected;  // one flag per row
    } cases[] = {
        {"one row covers what two cover alone", 4, {{0, 1}, {2, 3}, {0, 1, 2, 3}}, "110", "001"},
        {"it covers one row's own columns, half of the other's", 4, {{0, 1}, {2, 3}, {0, 1, 2}}, "110", "110"},
        {"three rows go for one", 3, {{0}, {1}, {2}, {0, 1, 2}}, "1110", "0001"},
        {"both rows' own columns, not the one they share", 5, {{0, 1, 4}, {2, 3, 4}, {0, 1, 2, 3}}, "110", "110"},
        {"a column a third row covers need not be in it", 6, {{0, 1, 4}, {2, 3, 4}, {4, 5}, {0, 1, 2, 3}}, "1110",
         "0011"},
        {"two go for the second candidate", 6, {{0, 1}, {2, 3}, {4, 5}, {0, 2}, {0, 1, 2, 3}}, "11100", "00101"},
    };
    for (const Case& c : cases) {
        CoverProblem p = MakeProblem(c.columns, c.rows);
        WorkMeter meter(0, false);
        CoverMatrix m;
        ASSERT_TRUE(m.Build(p, &meter));
        LagrangianGreedy heuristic(m, meter);
        ASSERT_TRUE(heuristic.Make());
        std::vector<uint8_t> cover(c.rows.size());
        int32_t size = 0;
        for (size_t r = 0; r < cover.size(); ++r) size += cover[r] = c.cover[r] == '1';
        int32_t expectedSize = static_cast<int32_t>(std::count(c.expected.begin(), c.expected.end(), '1'));
        EXPECT_EQ(heuristic.AddOneDropTwo(cover.data(), size), expectedSize) << c.what;
        std::string got;
        for (uint8_t flag : cover) got += static_cast<char>('0' + flag);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// The Lagrangian bound, plain or deflected, never passes the fewest rows,
// however long the ascent and whatever it aims at.
TEST(CoverBounds, DeflectedAscentBoundsFromBelow) {
    ForLargerProblems(53, 30, 10, [&](const Shape& shape, const Rows& rows, const std::string& want, int trial) {
        CoverProblem p = MakeProblem(shape.columns, rows);
        int32_t fewest = static_cast<int32_t>(std::count(want.begin(), want.end(), '1'));
        for (double deflection : {0.0, kAscentDeflection}) {
            for (int32_t allowed : {fewest - 1, fewest + 2}) {
                WorkMeter meter(0, false);
                CoverMatrix m;
                ASSERT_TRUE(m.Build(p, &meter));
                CoverBounds bounds(m, meter, kAscentStallSteps, deflection);
                ASSERT_TRUE(bounds.Make());
                EXPECT_LE(bounds.Lagrangian(allowed, 2000, kFloorStallSteps), fewest + 1e-6)
                    << shape.rowCount << " rows, trial " << trial << ", deflection " << deflection;
            }
        }
    });
}

// A local search of one problem on a fresh matrix with an unlimited meter.
struct LocalSearchRun {
    WorkMeter meter{0, false};
    CoverMatrix m;
    CoverLocalSearch search{m, meter};
    explicit LocalSearchRun(const CoverProblem& p) {
        EXPECT_TRUE(m.Build(p, &meter));
        EXPECT_TRUE(search.Make());
    }
};

// The weighting local search, from the worst start (every row), reaches the
// fewest rows of each problem the enumeration solves, with a cover; stops
// at its target; and finds nothing below the fewest rows, leaving its start
// as it was.
TEST(CoverLocalSearch, ReachesTheFewestRowsAndNoFewer) {
    ForLargerProblems(37, 30, 10, [](const Shape& shape, const Rows& rows, const std::string& want, int trial) {
        CoverProblem p = MakeProblem(shape.columns, rows);
        int32_t fewest = static_cast<int32_t>(std::count(want.begin(), want.end(), '1'));
        int32_t all = static_cast<int32_t>(rows.size());
        LocalSearchRun run(p);
        std::vector<uint8_t> cover(rows.size(), 1);
        int32_t size = run.search.Improve(cover.data(), all, fewest, INT64_C(50000000), trial);
        EXPECT_EQ(size, fewest) << shape.rowCount << " rows, trial " << trial;
        EXPECT_EQ(static_cast<int32_t>(std::count(cover.begin(), cover.end(), 1)), size);
        EXPECT_TRUE(CoversEveryColumn(shape.columns, rows, cover)) << trial;

        std::vector<uint8_t> start(rows.size(), 1);
        EXPECT_EQ(run.search.Improve(start.data(), fewest, 0, INT64_C(200000), trial), -1) << trial;
        EXPECT_EQ(std::count(start.begin(), start.end(), 1), all);
        EXPECT_EQ(run.m.liveRows.Size(), all);
        EXPECT_EQ(run.m.liveColumns.Size(), shape.columns);
    });
}

// Its draws come from its seed alone, so a run is the same each time, work
// included; a run that goes on where it stopped ends as the run in one go;
// and it goes on only on the live part it ran on, in whatever order that is
// held (the check charged). A start that covers nothing is covered first.
TEST(CoverLocalSearch, TheSameRunFromItsSeedAndWhereItStopped) {
    std::mt19937 rng(43);
    const Shape shape{24, 60, 6, 10};
    int checked = 0;
    for (int trial = 0; trial < 40 && checked < 10; ++trial) {
        Rows rows = RandomRows(rng, shape);
        std::string want = SmallestCoverByEnumeration(shape.columns, rows, shape.maxSize);
        if (want.empty()) continue;
        ++checked;
        CoverProblem p = MakeProblem(shape.columns, rows);
        int32_t fewest = static_cast<int32_t>(std::count(want.begin(), want.end(), '1'));
        int32_t all = static_cast<int32_t>(rows.size());
        const uint64_t seed = 1234 + trial;
        std::vector<uint8_t> once(rows.size(), 0), twice(rows.size(), 0), parts(rows.size(), 0);
        LocalSearchRun a(p), b(p), c(p);
        ASSERT_EQ(a.search.Improve(once.data(), all + 1, fewest, INT64_C(50000000), seed), fewest);
        ASSERT_EQ(b.search.Improve(twice.data(), all + 1, fewest, INT64_C(50000000), seed), fewest);
        EXPECT_EQ(once, twice);
        EXPECT_EQ(a.meter.Spent(), b.meter.Spent());
        EXPECT_TRUE(CoversEveryColumn(shape.columns, rows, once));

        // In parts: a first one that stops once the start is covered, then
        // the rest, after the live part was changed and put back.
        EXPECT_GE(c.search.Improve(parts.data(), all + 1, fewest, 1, seed), fewest);
        int32_t mark = c.m.Mark();
        c.m.RemoveRow(0);
        EXPECT_FALSE(c.search.CanContinue());
        c.m.RemoveRow(all - 1);
        c.m.UndoTo(mark);
        int64_t before = c.meter.Spent();
        ASSERT_TRUE(c.search.CanContinue());
        EXPECT_EQ(c.meter.Spent() - before, all + shape.columns);
        ASSERT_EQ(c.search.Continue(parts.data(), all + 1, fewest, INT64_C(50000000)), fewest);
        EXPECT_EQ(parts, once) << trial;
    }
    EXPECT_EQ(checked, 10);
}

// The heap against an ordered set of (key, number) under random changes:
// keys from a few values, so that ties between numbers are many.
TEST(IndexedHeap, TheLeastKeyThenTheLowestNumberIsOnTop) {
    const int32_t n = 40;
    IndexedHeap heap;
    ASSERT_TRUE(AllocateArrays([&](ArrayTable& t) { heap.AddTo(t, n); }));
    std::set<std::pair<double, int32_t>> reference;
    std::vector<double> keyOf(n, 0.0);
    std::mt19937 rng(41);
    for (int op = 0; op < 20000; ++op) {
        int32_t x = static_cast<int32_t>(rng() % n);
        if (op % 5000 == 4999) {
            reference.clear();
            heap.Clear();
            EXPECT_EQ(heap.Steps(), 0);
        } else if (rng() % 3 != 0) {
            double key = static_cast<double>(rng() % 5) - 2.0;
            reference.erase({keyOf[x], x});
            reference.insert({key, x});
            keyOf[x] = key;
            heap.Set(x, key);
        } else {
            reference.erase({keyOf[x], x});
            heap.Remove(x);
        }
        ASSERT_EQ(heap.Size(), static_cast<int32_t>(reference.size())) << op;
        ASSERT_EQ(heap.Contains(x), reference.count({keyOf[x], x}) == 1) << op;
        if (!reference.empty()) {
            ASSERT_EQ(heap.Top(), reference.begin()->second) << op;
        }
    }
}

// Steps are the levels the sifts pass, the one each stops at included: the
// search charges them as work.
TEST(IndexedHeap, StepsCountTheLevelsTheSiftsPass) {
    IndexedHeap heap;
    ASSERT_TRUE(AllocateArrays([&](ArrayTable& t) { heap.AddTo(t, 7); }));
    // Falling keys: each new number rises to the top, past 0, 1, 1, 2, 2, 2
    // and 2 levels.
    for (int32_t x = 0; x < 7; ++x) heap.Set(x, 6.0 - x);
    EXPECT_EQ(heap.Top(), 6);
    EXPECT_EQ(heap.Steps(), 10);
    // The last number (4) takes the top's place and sinks one level, tested
    // at two.
    heap.Remove(6);
    EXPECT_EQ(heap.Top(), 5);
    EXPECT_EQ(heap.Steps(), 12);
    heap.Remove(6);  // no longer in it: nothing
    EXPECT_EQ(heap.Steps(), 12);
}

}  // namespace
