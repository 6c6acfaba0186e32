// The main loop run in this process, where allocations can be made to fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_io.h"
#include "console/function_entry.h"
#include "console/main_loop.h"
#include "engine/terms/generation_chain.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_allocator.h"

namespace {

// The allocations that a step of the typical run makes, counted on its own.
long AllocationsOf(void (*step)()) {
    test_alloc::Disarm();
    step();
    return test_alloc::NothrowCount();
}

TEST(MainLoopDeathTest, FailedGenerationZeroTermEndsThroughFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A run allocates the function (while it is entered) and then
    // generation 0: each of the latter fails in turn.
    static BoolFunction* f = nullptr;
    long entry = AllocationsOf([] {
        FILE* out = fopen("/dev/null", "w");
        Console console(kTypicalInput, sizeof kTypicalInput - 1, out);
        f = ReadFunction(console);
        fclose(out);
    });
    ASSERT_NE(f, nullptr);
    long generationZero = AllocationsOf([] {
        TermArena arena;
        ImplicantList list(arena);
        BuildGenerationZero(list, *f);
    });
    ReleaseFunction(f);
    delete f;
    ASSERT_GT(generationZero, 0);
    for (long nth = entry + 1; nth <= entry + generationZero; ++nth) {
        EXPECT_EXIT(
            {
                Console console(kTypicalInput, sizeof kTypicalInput - 1, stderr);
                test_alloc::FailNth(nth);
                RunMainLoop(console);
            },
            testing::ExitedWithCode(255), "chyba pri vytvareni vetve reseni\n$")
            << "allocation " << nth;
    }
}

TEST(MainLoop, FailedFunctionStorageIsAnEntryError) {
    // The outputs are not all given, so the run never gets past the entry:
    // every allocation it makes is the function's, and each fails in turn.
    static const char input[] = "3\n\nn\n";
    std::string text;
    int status = -1;
    long leaked = 0;
    long failures = test_alloc::SweepAllocations(
        [] {},
        [&] {
            char* buffer = nullptr;
            size_t size = 0;
            FILE* out = open_memstream(&buffer, &size);
            Console console(input, sizeof input - 1, out);
            long live = test_alloc::Live();
            status = RunMainLoop(console);
            leaked = test_alloc::Live() - live;
            fclose(out);
            text.assign(buffer, size);
            free(buffer);
        },
        [&](long nth, bool) {
            EXPECT_EQ(status, 0) << nth;
            EXPECT_EQ(leaked, 0) << nth;
            EXPECT_NE(text.find(kEntryError), std::string::npos) << nth;
        });
    EXPECT_GT(failures, 0);
}

}  // namespace
