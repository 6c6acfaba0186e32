// The library's public entry points, as another program calls them: the
// cover of a truth table is the program's own; the cover of a PLA's cubes
// is the companion's; limits and shortages come back as their outcome, and
// a failed call leaves the result empty.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/chart/prime_chart.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/terms/generation_chain.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "pla/cube_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "tarvolin/minimise.h"
#include "tests/support/outcome_print.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

using tarvolin::Limit;
using tarvolin::Outcome;
using tarvolin::SumOfProducts;

// The products of a sum in the program's pattern notation, the highest
// variable first, one a line.
std::string Patterns(const SumOfProducts& sum) {
    // Each product ends its line even when it has no literals, so constant 1 over no inputs gives
    // a newline while a sum without products gives an empty text.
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
    // The list takes its terms from the arena, so the arena is declared first and destroyed after
    // it.
    TermArena arena;
    ImplicantList list(arena);
    // The program's steps by hand: terms for the single states, combining them generation by
    // generation, then choosing rows of the chart.
    EXPECT_EQ(BuildGenerationZero(list, f), 1);
    EXPECT_EQ(ReduceChain(list), 1);
    PrimeChart chart;
    EXPECT_EQ(SolveCover(chart, list, f), 1);
    std::string text;
    for (int32_t r = 0; r < chart.count; ++r) {
        if (chart.selection.Get(r) != 1) continue;
        const Implicant* t = chart.RowAt(r)->implicant;
        // The cube is read from single words, which is enough for the at most eight inputs used
        // here.
        for (int32_t v = inputs - 1; v >= 0; --v)
            text += ((CubeMask(t) >> v) & 1u) == 0 ? '-' : ((CubeBits(t) >> v) & 1u) != 0 ? '1' : '0';
        text += '\n';
    }
    // The chart's rows point at terms of the chain, so the chart is released first.
    ReleaseChart(chart);
    ReleaseChain(list);
    ReleaseFunction(&f);
    return text;
}

TEST(Library, TruthTableGivesTheProgramsCover) {
    // A character's position in outputs is its state number. In "01x10110" states 1, 3, 5 and 6
    // are ON and 2 is a don't-care: 0-1 covers 1 and 3, -01 covers 1 and 5, and -10 covers 6 with
    // the help of 2.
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
        // The 20 seeds give 4 to 8 inputs, each size four times.
        int32_t inputs = 4 + static_cast<int32_t>(seed % 5);
        std::string outputs = SeededRandomOutputs(seed, inputs, 0.5, 0.1);
        SumOfProducts sum;
        ASSERT_TRUE(tarvolin::MinimiseTruthTable(inputs, outputs.c_str(), &sum).IsDone());
        // The texts are compared whole, so the order of the products has to agree as well as the
        // choice.
        EXPECT_EQ(Patterns(sum), ProgramPatterns(inputs, outputs)) << "seed " << seed;
    }
}

TEST(Library, TooManyInputsIsTheLimit) {
    SumOfProducts sum;
    // The sum is filled first, so that the checks below show a refused call clearing it.
    ASSERT_TRUE(tarvolin::MinimiseTruthTable(3, "01x10110", &sum).IsDone());
    for (int32_t inputs : {31, 64, -1}) {
        Outcome outcome = tarvolin::MinimiseTruthTable(inputs, "", &sum);
        // A negative count is reported with the same outcome as one that is too large.
        EXPECT_EQ(outcome, Outcome::PastLimit(Limit::kInputs, tarvolin::kMaxTruthTableInputs)) << inputs;
        EXPECT_EQ(sum.Products(), 0);  // the earlier sum is gone
        EXPECT_EQ(sum.Inputs(), 0);
    }
}

TEST(Library, EveryShortageEndsShortAndEmpty) {
    const std::string outputs = SeededRandomOutputs(7, 7, 0.5, 0.1);
    // The expected cover is made before the sweep, where no allocation is made to fail.
    const std::string expected = ProgramPatterns(7, outputs);
    // One sum serves all the runs, so a run that falls short must also drop the products an
    // earlier run may have left in it.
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
    // Shows that the sweep made at least one allocation fail.
    EXPECT_GT(failures, 0);
}

TEST(Library, MovingASumHandsItsProductsOver) {
    SumOfProducts a;
    ASSERT_TRUE(tarvolin::MinimiseTruthTable(3, "01x10110", &a).IsDone());
    SumOfProducts b(std::move(a));
    EXPECT_EQ(b.Products(), 3);
    // A sum that was moved from reads as empty and, as the next step shows, can be assigned to
    // again.
    EXPECT_EQ(a.Products(), 0);
    a = std::move(b);
    EXPECT_EQ(a.Products(), 3);
}

using tarvolin::CubeAdded;
using tarvolin::PlaFunction;

// The sum's products as a PLA writes them: input part, blank, output part.
std::string Products(const SumOfProducts& sum) {
    std::string text;
    for (int32_t p = 0; p < sum.Products(); ++p) {
        // Inputs are written from the highest variable down, but outputs from 0 up, the order in
        // which AddCube takes them too.
        for (int32_t v = sum.Inputs() - 1; v >= 0; --v) text += sum.Literal(p, v);
        text += ' ';
        for (int32_t k = 0; k < sum.Outputs(); ++k) text += sum.Serves(p, k) ? '1' : '0';
        text += '\n';
    }
    return text;
}

// The companion's cover of a PLA text, as its whole-file mode makes it.
std::string CompanionProducts(const std::string& text) {
    PlaFile pla;
    // ReadPla returns the error's text, so an empty string means that the PLA was read.
    EXPECT_EQ(ReadPla("t.pla", text, &pla, kMaxPlaInputs), "");
    CubeFunction f;
    EXPECT_TRUE(MakeCubeFunction(pla, false, kMaxComplementCubes, &f).IsDone());
    WholeFileCover cover;
    EXPECT_TRUE(MinimiseWholeFile(f, WholeFileOptions(), &cover).IsDone());
    std::string products;
    const CubeShape& s = cover.products.Shape();
    for (int64_t p = 0; p < cover.products.Count(); ++p) {
        // The code of an input picks its character: 1 is '0', 2 is '1', 3 is '-', and 0 would show
        // as '?'.
        for (int32_t v = s.inputs - 1; v >= 0; --v) products += "?01-"[cube::Input(cover.products.Cube(p), v)];
        products += ' ';
        for (int32_t k = 0; k < s.outputs; ++k) products += cube::Serves(s, cover.products.Cube(p), k) ? '1' : '0';
        products += '\n';
    }
    return products;
}

// A random PLA of the type and its cubes, as text and as input and output
// parts.
struct RandomPla {
    // The same cubes in two forms: the text goes to the companion, the parts to the library
    // through AddCube.
    std::string text;
    std::vector<std::string> inputs, outputs;
};
RandomPla MakeRandomPla(std::mt19937_64& random, const std::string& type, int inputs, int outputs) {
    RandomPla pla;
    pla.text = ".i " + std::to_string(inputs) + "\n.o " + std::to_string(outputs) + "\n.type " + type + "\n";
    int cubes = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < cubes; ++i) {
        std::string in, out;
        // About one input in 40 is '?'; of the others a fifth each are '0', '1' and '2' and two
        // fifths are '-'.
        for (int v = 0; v < inputs; ++v) in += random() % 40 == 0 ? '?' : "01--2"[random() % 5];
        // The nine characters hold '0' and '1' twice, so each of those comes up twice as often as
        // any other.
        for (int k = 0; k < outputs; ++k) out += "0123401~-"[random() % 9];
        pla.text += in + " " + out + "\n";
        pla.inputs.push_back(in);
        pla.outputs.push_back(out);
    }
    return pla;
}

TEST(Library, PlaGivesTheCompanionsCover) {
    const char* const types[] = {"f", "fd", "fr", "fdr", "r", "dr"};
    int compared = 0;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        // The generator depends on the seed alone, so a failing case can be repeated.
        std::mt19937_64 random(seed * 131);
        std::string type = types[seed % 6];
        // From 0 to 6 inputs and 1 to 3 outputs, so functions without inputs are met as well.
        int inputs = static_cast<int>(random() % 7), outputs = 1 + static_cast<int>(random() % 3);
        RandomPla r = MakeRandomPla(random, type, inputs, outputs);
        PlaFile pla;
        ASSERT_EQ(ReadPla("t.pla", r.text, &pla), "");
        // The library accepts such a function and treats the state as a don't-care, as the next
        // test shows, so there would be no companion's cover to compare with.
        if (!CheckNoStateIsOnAndOff("t.pla", pla).empty()) continue;  // the companion refuses those
        PlaFunction function;
        ASSERT_TRUE(function.Start(inputs, outputs, type.c_str()));
        for (size_t i = 0; i < r.inputs.size(); ++i)
            ASSERT_EQ(function.AddCube(r.inputs[i].c_str(), r.outputs[i].c_str()), CubeAdded::kAdded);
        EXPECT_EQ(function.Cubes(), static_cast<int64_t>(r.inputs.size()));
        SumOfProducts sum;
        ASSERT_EQ(tarvolin::MinimisePla(function, &sum), Outcome::Done()) << r.text;
        EXPECT_EQ(sum.Inputs(), inputs);
        EXPECT_EQ(sum.Outputs(), outputs);
        EXPECT_EQ(Products(sum), CompanionProducts(r.text)) << r.text;
        EXPECT_FALSE(sum.MemoryRanShort());
        ++compared;
    }
    // Seeds may be skipped above; this keeps the comparison from resting on a few of the 120.
    EXPECT_GT(compared, 80);
}

TEST(Library, PlaCornersAndWideFunctions) {
    // A state both ON and OFF (state 1, 01) is a don't-care: "0-" or "-0"
    // covers state 0 and not state 3 in one product.
    PlaFunction conflict;
    ASSERT_TRUE(conflict.Start(2, 1, "fr"));
    ASSERT_EQ(conflict.AddCube("0-", "1"), CubeAdded::kAdded);
    // The first cube turns ON states 0 and 1, this one turns OFF 1 and 3. State 2 is in neither,
    // which an fr PLA also leaves as a don't-care, so -0 is as good an answer as 0-.
    ASSERT_EQ(conflict.AddCube("-1", "0"), CubeAdded::kAdded);
    SumOfProducts sum;
    ASSERT_EQ(tarvolin::MinimisePla(conflict, &sum), Outcome::Done());
    ASSERT_EQ(sum.Products(), 1);
    EXPECT_TRUE(Products(sum) == "0- 1\n" || Products(sum) == "-0 1\n") << Products(sum);
    EXPECT_TRUE(sum.Proven());
    // 300 inputs and two outputs, a product shared: x299 x0' serves both.
    PlaFunction wide;
    // A null type is accepted and leaves the choice of type to the library.
    ASSERT_TRUE(wide.Start(300, 2, nullptr));
    // The leftmost character is variable 299. The second cube has its 1 after 150 dashes, so it
    // fixes variable 299 - 150 = 149.
    std::string shared = "1" + std::string(298, '-') + "0", other = std::string(150, '-') + "1" + std::string(149, '-');
    ASSERT_EQ(wide.AddCube(shared.c_str(), "11"), CubeAdded::kAdded);
    ASSERT_EQ(wide.AddCube(other.c_str(), "10"), CubeAdded::kAdded);
    ASSERT_EQ(tarvolin::MinimisePla(wide, &sum), Outcome::Done());
    EXPECT_EQ(Products(sum), shared + " 11\n" + other + " 10\n");
    EXPECT_TRUE(sum.Proven());
    // The bound equals the number of products, so no smaller sum exists.
    EXPECT_EQ(sum.LowerBound(), 2);
    // No cube: no product; never started: an empty sum.
    PlaFunction none;
    ASSERT_TRUE(none.Start(3, 2, "f"));
    ASSERT_EQ(tarvolin::MinimisePla(none, &sum), Outcome::Done());
    EXPECT_EQ(sum.Products(), 0);
    // With no cube the sum still has the function's shape; the function below that was never
    // started has no outputs either.
    EXPECT_EQ(sum.Outputs(), 2);
    ASSERT_EQ(tarvolin::MinimisePla(PlaFunction(), &sum), Outcome::Done());
    EXPECT_EQ(sum.Outputs(), 0);
    // r: the rest is ON, made by a complement.
    PlaFunction r;
    ASSERT_TRUE(r.Start(2, 1, "r"));
    ASSERT_EQ(r.AddCube("11", "0"), CubeAdded::kAdded);
    ASSERT_EQ(tarvolin::MinimisePla(r, &sum), Outcome::Done());
    // Only state 3 is OFF, so states 0, 1 and 2 are ON, and two products are needed: 0- and -0.
    EXPECT_EQ(sum.Products(), 2);
}

TEST(Library, PlaBuilderRefusesWhatIsNoPla) {
    PlaFunction f;
    EXPECT_EQ(f.AddCube("0", "1"), CubeAdded::kMalformed);  // not started
    // Each entry breaks one rule: inputs below 0 or one past the limit, outputs below 1 or one
    // past the limit, or a type that is not known.
    struct Start { int32_t inputs, outputs; const char* type; } refused[] = {
        {-1, 1, "fd"}, {tarvolin::kMaxPlaFunctionInputs + 1, 1, "fd"}, {2, 0, "fd"},
        {2, tarvolin::kMaxPlaFunctionOutputs + 1, "fd"}, {2, 1, "fx"}, {2, 1, ""},
    };
    for (const Start& s : refused) {
        EXPECT_FALSE(f.Start(s.inputs, s.outputs, s.type)) << s.inputs << " " << s.outputs << " " << s.type;
        // A refused Start leaves a function with no inputs and no outputs.
        EXPECT_EQ(f.Inputs(), 0);
        EXPECT_EQ(f.Outputs(), 0);
    }
    // The same object can be started properly after the refusals.
    ASSERT_TRUE(f.Start(2, 2, "fdr"));
    // The first two cubes are good, with '2' and '?' as inputs and '3' and '4' as outputs. Each of
    // the others has one flaw: a part too short or too long for two inputs and two outputs, a
    // character outside the notation, or a null part.
    struct Cube { const char* inputs; const char* outputs; CubeAdded added; } cubes[] = {
        {"01", "1-", CubeAdded::kAdded},    {"2?", "34", CubeAdded::kAdded},  {"0", "10", CubeAdded::kMalformed},
        {"011", "10", CubeAdded::kMalformed}, {"01", "1", CubeAdded::kMalformed}, {"0x", "10", CubeAdded::kMalformed},
        {"01", "15", CubeAdded::kMalformed}, {nullptr, "10", CubeAdded::kMalformed}, {"01", nullptr, CubeAdded::kMalformed},
    };
    for (const Cube& c : cubes)
        EXPECT_EQ(f.AddCube(c.inputs, c.outputs), c.added) << (c.inputs ? c.inputs : "null") << " "
                                                           << (c.outputs ? c.outputs : "null");
    // Malformed cubes are not counted and do not disturb the ones added before or after them.
    EXPECT_EQ(f.Cubes(), 2);
    PlaFunction moved(std::move(f));
    EXPECT_EQ(moved.Cubes(), 2);
    EXPECT_EQ(moved.Inputs(), 2);
    // The function that was moved from is left without a shape.
    EXPECT_EQ(f.Outputs(), 0);
}

// Every shortage in building and minimising a PLA's function ends in
// kShort or Short() with nothing added or an empty sum, or in a sum that
// gives the function.
TEST(Library, EveryPlaShortageEndsShortOrInAValidSum) {
    const char* const cubes[][2] = {{"1-0-1-", "110"}, {"0--1-1", "011"}, {"11--00", "1-1"}, {"--1111", "111"},
                                    {"000---", "1~0"}, {"-1-0-0", "-01"}};
    // The function's classes by truth table, output by output.
    PlaFile pla;
    // The text has no .type line, so it is read with the default type, which has to mean the same
    // as the "fd" given to Start below.
    std::string text = ".i 6\n.o 3\n";
    for (const auto& c : cubes) text += std::string(c[0]) + " " + c[1] + "\n";
    ASSERT_EQ(ReadPla("t.pla", text, &pla), "");
    std::vector<std::string> classes;
    for (int32_t k = 0; k < 3; ++k) {
        BoolFunction f;
        ASSERT_EQ(ExpandOutput("t.pla", pla, k, false, &f), "");
        std::string c;
        // One character a state, at the position of its number: 'x' where the output is free,
        // otherwise the value it must have.
        for (int32_t s = 0; s < f.stateCount; ++s) c += f.careMask.Get(s) != 1 ? 'x' : f.values.Get(s) == 1 ? '1' : '0';
        classes.push_back(c);
        ReleaseFunction(&f);
    }
    int sums = 0;
    long failures = test_alloc::SweepAllocations(
        [] {},
        [&] {
            PlaFunction function;
            bool built = function.Start(6, 3, "fd");
            for (const auto& c : cubes) {
                // The count is taken before each cube, so that a cube that fell short can be shown
                // to have added nothing.
                int64_t before = function.Cubes();
                CubeAdded added = function.AddCube(c[0], c[1]);
                EXPECT_TRUE(added == CubeAdded::kAdded || added == CubeAdded::kShort);
                EXPECT_EQ(function.Cubes(), before + (added == CubeAdded::kAdded ? 1 : 0));
                // One missing cube makes it another function, so such a run stops before
                // minimising, though the remaining cubes are still tried.
                built = built && added == CubeAdded::kAdded;
            }
            if (!built) return;
            SumOfProducts sum;
            Outcome outcome = tarvolin::MinimisePla(function, &sum);
            if (!outcome.IsDone()) {
                EXPECT_EQ(outcome, Outcome::Short());
                EXPECT_EQ(sum.Outputs(), 0);
                return;
            }
            ++sums;
            // Checks the sum by evaluating it for each of the 64 states of six inputs, since a
            // valid sum need not have the same products in every run.
            for (int32_t k = 0; k < 3; ++k)
                for (uint32_t s = 0; s < 64; ++s) {
                    bool given = false;
                    for (int32_t p = 0; p < sum.Products() && !given; ++p) {
                        // A product counts only for the outputs it serves, and then holds while
                        // each literal is '-' or equals the state's bit: in state 6, 110, a '1'
                        // for variable 2 holds and a '1' for variable 0 does not.
                        bool holds = sum.Serves(p, k);
                        for (int32_t v = 0; v < 6 && holds; ++v)
                            holds = sum.Literal(p, v) == '-' || (sum.Literal(p, v) == '1') == (((s >> v) & 1u) != 0);
                        given = holds;
                    }
                    char want = classes[static_cast<size_t>(k)][s];
                    // A don't-care state accepts either value; the others must match.
                    EXPECT_TRUE(want == 'x' || (want == '1') == given) << "output " << k << " state " << s;
                }
        },
        [](long, bool) {});
    EXPECT_GT(failures, 0);
    // At least one run must have reached a finished sum, or the evaluation above was not used at
    // all.
    EXPECT_GT(sums, 0);
}

}  // namespace
