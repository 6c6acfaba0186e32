// PLA files minimised whole with every allocation failed in turn, once and
// from then on: small shared files end in a valid cover or in a shortage
// with none, and leave no storage behind; and the status line of the PLA
// written tells a cover that a shortage made weaker. The shared files are
// read at run time from ../shared/bench/pla beside the source tree (skipped
// where it is absent); this program links the PLA reader and writer, and
// with them the pooled core, as the companion does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/multi_output/minimise_outputs.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "pla/pla_writer.h"
#include "tests/support/multi_output_fault_sweep.h"
#include "tests/support/pla_functions.h"
#include "tests/support/shared_data.h"
#include "tests/support/test_allocator.h"

namespace {

TEST(MultiOutputFiles, EveryFailedAllocationEndsInAValidCoverOrNone) {
    std::string dir = SharedDataPath("pla");
    // wim: 4 inputs, 7 outputs with don't-cares; bw: 5 inputs, 28 outputs.
    for (const char* file : {"wim.pla", "bw.pla"}) SKIP_WITHOUT_SHARED_DATA(dir + "/" + file);
    for (const char* file : {"wim.pla", "bw.pla"}) {
        PlaFunctions e = ReadPlaFunctions(dir + "/" + file);
        ASSERT_TRUE(e.error.empty()) << e.error;
        for (bool onward : {false, true}) SweepFailedAllocations(e.outputs.get(), e.count, &MinimiseOutputs, onward, file);
    }
}

// Every allocation of the engine failed in turn, once and from then on:
// each cover written has the status line of the engine's own way, or that
// of the union of the outputs' own covers (reached when one allocation of
// the joint way fails), which says "; memory ran short" when it is not
// proven and a shortage (not a limit) made it the union.
TEST(MultiOutputFiles, AStatusLineTellsACoverWeakenedByAShortage) {
    struct Case {
        const char* name;
        std::string pla;
        std::set<std::string> lines;  // the status lines a run may write
        bool weakens;                 // whether some run takes a weaker way for a shortage
    } cases[] = {
        {"one product for each output", ".i 2\n.o 2\n1- 10\n-1 01\n",
         {"# 2 products, the fewest", "# 2 products, at least 1; memory ran short"}, true},
        {"one product for both: the union is the fewest too", ".i 2\n.o 2\n1- 11\n",
         {"# 1 product, the fewest"}, true},
        {"wider than the joint way: the union for a limit", ".i 21\n.o 2\n000000000000000000000 10\n111111111111111111111 01\n",
         {"# 2 products, at least 1"}, false},
    };
    for (const Case& c : cases) {
        PlaFile pla;
        ASSERT_EQ(ReadPla("t.pla", c.pla, &pla), "") << c.name;
        std::unique_ptr<BoolFunction[]> outputs(new BoolFunction[pla.outputs]);
        for (int32_t k = 0; k < pla.outputs; ++k) ASSERT_EQ(ExpandOutput("t.pla", pla, k, false, &outputs[k]), "");
        int weakened = 0;
        for (bool onward : {false, true}) {
            for (long nth = 1;; ++nth) {
                MultiOutputCover cover;
                tarvolin::Outcome made = tarvolin::Outcome::Short();
                bool fired = false;
                {
                    test_alloc::FailGuard fail(nth, onward);
                    made = MinimiseOutputs(outputs.get(), pla.outputs, kMultiOutputWorkBudget, &cover);
                    fired = test_alloc::Fired();
                }
                std::string what = std::string(c.name) + ", allocation " + std::to_string(nth) +
                                   (onward ? " and on" : "") + " failed";
                if (made.IsDone()) {
                    WholeFileCover written;
                    ASSERT_TRUE(TakeTabularCover(cover, &written));
                    std::string text = FormatMinimisedPla(written, pla, -1);
                    std::string line = text.substr(0, text.find('\n'));
                    EXPECT_EQ(c.lines.count(line), 1u) << what << ": " << line;
                    weakened += cover.WeakenedBy().IsShort();
                } else {
                    EXPECT_TRUE(made.IsShort()) << what;
                }
                if (!fired) break;
            }
        }
        EXPECT_EQ(weakened > 0, c.weakens) << c.name;
    }
}

}  // namespace
