#ifndef TARVOLIN_TESTS_SUPPORT_MULTI_OUTPUT_FAULT_SWEEP_H
#define TARVOLIN_TESTS_SUPPORT_MULTI_OUTPUT_FAULT_SWEEP_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/multi_output/minimise_outputs.h"
#include "engine/terms/bool_function.h"
#include "tests/support/multi_output_check.h"
#include "tests/support/test_allocator.h"

// The signature of MinimiseOutputs and of its fallback.
using MinimiseFunction = tarvolin::Outcome (*)(const BoolFunction*, int32_t, int64_t, MultiOutputCover*);

// Runs minimise on the outputs with the nth nothrow allocation failing (and,
// with onward, every later one), for n = 1, 2, ... until a run sees no
// failure, and expects of every run a valid cover, or a shortage (never a
// limit) with none, and no storage left behind, and of the last a cover.
// For GoogleTest tests only.
inline void SweepFailedAllocations(const BoolFunction* outputs, int32_t count, MinimiseFunction minimise, bool onward,
                                   const std::string& what) {
    int covers = 0;
    for (long nth = 1;; ++nth) {
        long live = test_alloc::Live();
        tarvolin::Outcome result = tarvolin::Outcome::Short();
        bool fired = false;
        {
            MultiOutputCover cover;
            {
                test_alloc::FailGuard guard(nth, onward);
                result = minimise(outputs, count, kMultiOutputWorkBudget, &cover);
                fired = test_alloc::Fired();
            }
            if (result.IsDone()) {
                EXPECT_EQ(CoverMismatch(outputs, count, cover), "") << what << ", allocation " << nth;
                EXPECT_LE(cover.LowerBound(), cover.ProductCount()) << what << ", allocation " << nth;
                ++covers;
            } else {
                EXPECT_TRUE(result.IsShort()) << what << ", allocation " << nth;
                EXPECT_EQ(cover.ProductCount(), 0) << what << ", allocation " << nth;
            }
        }
        EXPECT_EQ(test_alloc::Live(), live) << what << ", allocation " << nth << " leaves storage behind";
        if (!fired) {
            EXPECT_TRUE(result.IsDone()) << what;
            break;
        }
        ASSERT_LT(nth, 100000) << what;
    }
    EXPECT_GT(covers, 0) << what;
}

#endif
