#include <gtest/gtest.h>

#include <vector>

#include "containers/fixed_pool.h"
#include "tests/support/test_allocator.h"

namespace {

TEST(FixedPool, ReusesCellsAndFreesBlocksWithTheLastCell) {
    FixedPool pool(24);
    std::vector<void*> cells;
    cells.reserve(10001);
    long live = test_alloc::Live();
    for (int i = 0; i < 10000; ++i) {
        void* cell = pool.Allocate();
        ASSERT_NE(cell, nullptr);
        static_cast<char*>(cell)[23] = 1;
        cells.push_back(cell);
    }
    EXPECT_GT(test_alloc::Live(), live);
    void* reused = cells.back();
    pool.Release(cells.back());
    cells.pop_back();
    EXPECT_EQ(pool.Allocate(), reused);
    cells.push_back(reused);
    for (void* cell : cells) pool.Release(cell);
    EXPECT_EQ(test_alloc::Live(), live);
}

TEST(FixedPool, FailedBlockGivesNull) {
    FixedPool pool(64);
    long live = test_alloc::Live();
    {
        test_alloc::FailGuard fail(1);
        EXPECT_EQ(pool.Allocate(), nullptr);
    }
    void* cell = pool.Allocate();
    EXPECT_NE(cell, nullptr);
    pool.Release(cell);
    EXPECT_EQ(test_alloc::Live(), live);
}

TEST(FixedPool, ShortOfALargeBlockItTakesASmallOne) {
    FixedPool pool(64);
    std::vector<void*> cells;
    cells.reserve(40000);
    long live = test_alloc::Live();
    // Past the first blocks, a new block is larger than the smallest.
    for (int i = 0; i < 20000; ++i) {
        cells.push_back(pool.Allocate());
        ASSERT_NE(cells.back(), nullptr);
    }
    {
        // The next block fails once: the smallest one is taken instead.
        test_alloc::FailGuard fail(1);
        while (!test_alloc::Fired()) {
            cells.push_back(pool.Allocate());
            ASSERT_NE(cells.back(), nullptr);
        }
        EXPECT_EQ(test_alloc::NothrowCount(), 2);
    }
    {
        // Both fail: no cell.
        test_alloc::FailGuard fail(1, true);
        for (void* cell = pool.Allocate(); cell != nullptr; cell = pool.Allocate()) cells.push_back(cell);
        EXPECT_TRUE(test_alloc::Fired());
    }
    for (void* cell : cells) pool.Release(cell);
    EXPECT_EQ(test_alloc::Live(), live);
}

}  // namespace
