// Two minimisations at once, each on a thread of its own with its own term
// arena, sharing one pool of workers as the program's cycles would: their
// texts are those of the same minimisations done one at a time; and so are
// the covers of the library's entry point called on two threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/chart/prime_chart.h"
#include "engine/listing/chart_listing.h"
#include "engine/listing/growing_listing.h"
#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "engine/terms/term_arena.h"
#include "platform/worker_pool.h"
#include "tarvolin/minimise.h"
#include "tests/support/test_functions.h"

namespace {

// Outputs of n variables: seeded random ones and don't-cares, and 1 on the
// cube whose present variables are mask with the values bits, whose chain
// of sub-cubes is long while its chart stays small.
std::string CubeOverRandom(int32_t n, uint32_t seed, uint32_t mask, uint32_t bits) {
    std::string outputs = SeededRandomOutputs(seed, n, 0.04, 0.08);
    for (uint32_t s = 0; s < outputs.size(); ++s)
        if ((s & mask) == bits) outputs[s] = '1';
    return outputs;
}

// The minimisation of f as the program makes it, its text written to
// memory: generation 0 in an arena of its own, the chain reduced a
// generation at a time while its listing is written (by the workers, once
// it is long enough) and the workers bring in the arena's pages, then the
// prime chart and its cover. "short" when storage ran short.
std::string MinimisationText(BoolFunction* f, WorkerPool* workers) {
    TermArena arena;
    ImplicantList list(arena);
    if (!BuildGenerationZero(list, *f)) return "short";
    FILE* out = std::tmpfile();
    if (out == nullptr) return "no file";
    ChainReducer::Result step;
    {
        TextWriter writer(out);
        GrowingListing listing(writer, workers);
        arena.PrefaultWith(workers);
        ChainReducer reducer(list, workers);
        while ((step = reducer.Step()) == ChainReducer::kCombined) listing.Add(reducer.Combined());
        listing.Finish(list);
        arena.FinishPrefault();
    }
    PrimeChart chart;
    if (step == ChainReducer::kComplete)
        SolveCover(chart, list, *f);
    else
        chart.incomplete = 1;
    {
        TextWriter writer(out);
        PrintChart(chart, writer);
    }
    std::string text = ReadBack(out);
    std::fclose(out);
    return text;
}

// The cover of a truth table by the library, one product a line, the
// highest input first; "short" when it could not be had.
std::string LibraryCover(int32_t inputs, const std::string& values) {
    tarvolin::SumOfProducts sum;
    if (!tarvolin::MinimiseTruthTable(inputs, values.c_str(), &sum).IsDone()) return "short";
    std::string text;
    for (int32_t p = 0; p < sum.Products(); ++p) {
        for (int32_t v = sum.Inputs() - 1; v >= 0; --v) text += sum.Literal(p, v);
        text += '\n';
    }
    return text;
}

TEST(TwoMinimisations, OnTwoThreadsAtOnceEqualOneAtATime) {
    // Two different functions of 12 variables whose chains (some 60,000 and
    // 180,000 terms) are listed in the background, the longer one taking
    // blocks large enough for the workers to bring in; twice at once.
    BoolFunction first, second;
    MakeFunction(first, 12, CubeOverRandom(12, 2, 0x801u, 0x001u));
    MakeFunction(second, 12, CubeOverRandom(12, 3, 0x800u, 0x800u));
    WorkerPool workers(3);
    const std::string firstAlone = MinimisationText(&first, &workers);
    const std::string secondAlone = MinimisationText(&second, &workers);
    ASSERT_GT(firstAlone.size(), size_t(1) << 20);
    ASSERT_GT(secondAlone.size(), size_t(1) << 20);
    ASSERT_NE(firstAlone, secondAlone);
    ASSERT_EQ(firstAlone.find(kOutOfMemoryWarning), std::string::npos);
    ASSERT_EQ(secondAlone.find(kOutOfMemoryWarning), std::string::npos);
    for (int round = 0; round < 2; ++round) {
        std::string firstText, secondText;
        std::thread other([&] { secondText = MinimisationText(&second, &workers); });
        firstText = MinimisationText(&first, &workers);
        other.join();
        EXPECT_TRUE(firstText == firstAlone) << "round " << round;
        EXPECT_TRUE(secondText == secondAlone) << "round " << round;
    }
}

TEST(TwoMinimisations, LibraryCallsOnTwoThreadsAtOnceEqualOneAtATime) {
    // Each call makes and releases the storage of its own minimisation.
    const std::string first = CubeOverRandom(12, 2, 0x801u, 0x001u);
    const std::string second = CubeOverRandom(12, 3, 0x800u, 0x800u);
    const std::string firstAlone = LibraryCover(12, first);
    const std::string secondAlone = LibraryCover(12, second);
    ASSERT_NE(firstAlone, "short");
    ASSERT_NE(secondAlone, "short");
    ASSERT_NE(firstAlone, secondAlone);
    std::string firstText, secondText;
    std::thread other([&] { secondText = LibraryCover(12, second); });
    firstText = LibraryCover(12, first);
    other.join();
    EXPECT_EQ(firstText, firstAlone);
    EXPECT_EQ(secondText, secondAlone);
}

}  // namespace
