// Small shared PLA files minimised whole with every allocation failed in
// turn, once and from then on: each run ends in a valid cover or in 0 with
// none, and leaves no storage behind. The files are read at run time from
// ../shared/bench/pla beside the source tree (skipped where it is absent);
// this program links the PLA reader, and with it the pooled core, as the
// companion does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/multi_output/minimise_outputs.h"
#include "tests/support/multi_output_fault_sweep.h"
#include "tests/support/pla_functions.h"

namespace {

TEST(MultiOutputFiles, EveryFailedAllocationEndsInAValidCoverOrNone) {
    std::string dir = std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench/pla";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no benchmark PLAs beside the project";
    // wim: 4 inputs, 7 outputs with don't-cares; bw: 5 inputs, 28 outputs.
    for (const char* file : {"wim.pla", "bw.pla"}) {
        PlaFunctions e = ReadPlaFunctions(dir + "/" + file);
        ASSERT_TRUE(e.error.empty()) << e.error;
        for (bool onward : {false, true}) SweepFailedAllocations(e.outputs.get(), e.count, &MinimiseOutputs, onward, file);
    }
}

}  // namespace
