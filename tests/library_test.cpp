// The library's public entry points, as another program calls them: the
// cover of a truth table is the program's own, limits and shortages come
// back as their outcome, and a failed call leaves the result empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"
#include "tarvolin/minimise.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

using tarvolin::Limit;
using tarvolin::Outcome;
using tarvolin::SumOfProducts;

// The products of a sum in the program's pattern notation, the highest
// variable first, one a line.
std::string Patterns(const SumOfProducts& sum) {
    std::string text;
    for (int32_t p = 0; p < sum.Products(); ++p) {
        for (int32_t v = sum.Inputs() - 1; v >= 0; --v) text += sum.Literal(p, v);
        text += '\n';
    }
    return text;
}

// The rows the program's chart selects, in row order, the same way.
std::string ProgramPatterns(int32_t inputs, const std::string& outputs) {
    BoolFunction f;
    MakeFunction(f, inputs, outputs);
    TermArena arena;
    ImplicantList list(arena);
    EXPECT_EQ(BuildGenerationZero(list, f), 1);
    EXPECT_EQ(ReduceChain(list), 1);
    PrimeChart chart;
    EXPECT_EQ(SolveCover(chart, list, f), 1);
    std::string text;
    for (int32_t r = 0; r < chart.count; ++r) {
        if (chart.selection.Get(r) != 1) continue;
        const Implicant* t = chart.RowAt(r)->implicant;
        for (int32_t v = inputs - 1; v >= 0; --v)
            text += ((CubeMask(t) >> v) & 1u) == 0 ? '-' : ((CubeBits(t) >> v) & 1u) != 0 ? '1' : '0';
        text += '\n';
    }
    ReleaseChart(chart);
    ReleaseChain(list);
    ReleaseFunction(&f);
    return text;
}

TEST(Library, TruthTableGivesTheProgramsCover) {
    struct Case { int32_t inputs; std::string outputs; std::string cover; } cases[] = {
        {3, "01x10110", "0-1\n-01\n-10\n"},  // the README's function
        {2, "0000", ""},                     // constant 0: no product
        {2, "1x11", "--\n"},                 // constant 1 with a don't-care
        {0, "1", "\n"},                      // no inputs: the one empty product
        {3, "01-10110", "0-1\n-01\n-10\n"},  // any other character is a don't-care
    };
    for (const Case& c : cases) {
        SumOfProducts sum;
        ASSERT_TRUE(tarvolin::MinimiseTruthTable(c.inputs, c.outputs.c_str(), &sum).IsDone()) << c.outputs;
        EXPECT_EQ(sum.Inputs(), c.inputs);
        EXPECT_EQ(sum.Outputs(), 1);
        EXPECT_EQ(Patterns(sum), c.cover) << c.outputs;
        EXPECT_TRUE(sum.Proven());
        for (int32_t p = 0; p < sum.Products(); ++p) EXPECT_TRUE(sum.Serves(p, 0));
    }
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        int32_t inputs = 4 + static_cast<int32_t>(seed % 5);
        std::string outputs = SeededRandomOutputs(seed, inputs, 0.5, 0.1);
        SumOfProducts sum;
        ASSERT_TRUE(tarvolin::MinimiseTruthTable(inputs, outputs.c_str(), &sum).IsDone());
        EXPECT_EQ(Patterns(sum), ProgramPatterns(inputs, outputs)) << "seed " << seed;
    }
}

TEST(Library, TooManyInputsIsTheLimit) {
    SumOfProducts sum;
    ASSERT_TRUE(tarvolin::MinimiseTruthTable(3, "01x10110", &sum).IsDone());
    for (int32_t inputs : {31, 64, -1}) {
        Outcome outcome = tarvolin::MinimiseTruthTable(inputs, "", &sum);
        EXPECT_EQ(outcome, Outcome::PastLimit(Limit::kInputs, tarvolin::kMaxTruthTableInputs)) << inputs;
        EXPECT_EQ(sum.Products(), 0);  // the earlier sum is gone
        EXPECT_EQ(sum.Inputs(), 0);
    }
}

TEST(Library, EveryShortageEndsShortAndEmpty) {
    const std::string outputs = SeededRandomOutputs(7, 7, 0.5, 0.1);
    const std::string expected = ProgramPatterns(7, outputs);
    SumOfProducts sum;
    long failures = test_alloc::SweepAllocations(
        [] {},
        [&] {
            Outcome outcome = tarvolin::MinimiseTruthTable(7, outputs.c_str(), &sum);
            if (outcome.IsDone())
                EXPECT_EQ(Patterns(sum), expected);
            else
                EXPECT_EQ(sum.Products(), 0);
            EXPECT_TRUE(outcome.IsDone() || outcome.IsShort());
        },
        [](long, bool) {});
    EXPECT_GT(failures, 0);
}

TEST(Library, MovingASumHandsItsProductsOver) {
    SumOfProducts a;
    ASSERT_TRUE(tarvolin::MinimiseTruthTable(3, "01x10110", &a).IsDone());
    SumOfProducts b(std::move(a));
    EXPECT_EQ(b.Products(), 3);
    EXPECT_EQ(a.Products(), 0);
    a = std::move(b);
    EXPECT_EQ(a.Products(), 3);
}

}  // namespace
