#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "containers/fixed_pool.h"
#include "platform/worker_pool.h"
#include "tests/support/test_allocator.h"

namespace {

TEST(FixedPool, ReusesCellsAndFreesBlocksWithThePool) {
    long live = test_alloc::Live();
    {
        FixedPool pool(24);
        std::vector<void*> cells;
        cells.reserve(10001);
        for (int i = 0; i < 10000; ++i) {
            void* cell = pool.Allocate();
            ASSERT_NE(cell, nullptr);
            static_cast<char*>(cell)[23] = 1;
            cells.push_back(cell);
        }
        long blocks = test_alloc::Live() - live;
        EXPECT_GT(blocks, 0);
        EXPECT_LT(blocks, 10);
        void* reused = cells.back();
        pool.Release(cells.back());
        cells.pop_back();
        EXPECT_EQ(pool.Allocate(), reused);
        cells.push_back(reused);
        for (void* cell : cells) pool.Release(cell);
        EXPECT_EQ(pool.Live(), 0);
        EXPECT_EQ(test_alloc::Live() - live, blocks);  // kept for the pool's next cells
    }
    EXPECT_EQ(test_alloc::Live(), live);
}

TEST(FixedPool, FailedBlockGivesNull) {
    long live = test_alloc::Live();
    {
        FixedPool pool(64);
        {
            test_alloc::FailGuard fail(1);
            EXPECT_EQ(pool.Allocate(), nullptr);
        }
        EXPECT_EQ(pool.Live(), 0);
        void* cell = pool.Allocate();
        EXPECT_NE(cell, nullptr);
        pool.Release(cell);
    }
    EXPECT_EQ(test_alloc::Live(), live);
}

TEST(FixedPool, ShortOfALargeBlockItTakesASmallOne) {
    long live = test_alloc::Live();
    {
        FixedPool pool(64);
        std::vector<void*> cells;
        cells.reserve(40000);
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
    }
    EXPECT_EQ(test_alloc::Live(), live);
}

TEST(FixedPool, FromThePlainHeapEveryCellIsAnAllocation) {
    FixedPool pool(20, FixedPool::kPlainHeap);
    EXPECT_EQ(pool.CellSize(), 24u);
    long live = test_alloc::Live();
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(test_alloc::Live(), live + 2);
    {
        test_alloc::FailGuard fail(1);
        EXPECT_EQ(pool.Allocate(), nullptr);
    }
    EXPECT_EQ(pool.Live(), 2);
    pool.Release(a);
    EXPECT_EQ(test_alloc::Live(), live + 1);
    pool.Release(b);
    pool.Release(nullptr);
    EXPECT_EQ(test_alloc::Live(), live);
    EXPECT_EQ(pool.Live(), 0);
}

TEST(FixedPool, PrefaultedBlocksKeepTheirCells) {
    // Enough cells for several blocks large enough to be brought in by a
    // worker while the cells are written; every cell keeps what was
    // written, however the workers and the owner's writes meet.
    constexpr size_t kCell = 32;
    constexpr int kCells = 1 << 20;  // 32 MB of cells
    for (int32_t workers : {0, 1, 3}) {
        WorkerPool lent(workers);
        FixedPool pool(kCell);
        pool.PrefaultWith(&lent);
        std::vector<unsigned char*> cells(kCells);
        for (int i = 0; i < kCells; ++i) {
            cells[i] = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_NE(cells[i], nullptr);
            std::memset(cells[i], i & 0xFF, kCell);
        }
        pool.FinishPrefault();
        for (int i = 0; i < kCells; i += 997)
            for (size_t b = 0; b < kCell; ++b) ASSERT_EQ(cells[i][b], i & 0xFF) << workers << " " << i;
    }
}

#if defined(TARVOLIN_SANITIZED)
TEST(FixedPoolDeathTest, AReleasedCellIsPoisonedForTheAddressChecker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A released cell, and the untouched rest of a block, are reported when
    // read, as a freed record of the heap would be.
    EXPECT_DEATH(
        {
            FixedPool pool(16);
            volatile char* cell = static_cast<char*>(pool.Allocate());
            cell[3] = 1;
            pool.Release(const_cast<char*>(cell));
            (void)cell[3];
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            FixedPool pool(16);
            volatile char* cell = static_cast<char*>(pool.Allocate());
            (void)cell[16];
        },
        "use-after-poison");
}
#endif

}  // namespace
