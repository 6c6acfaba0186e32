// The worker pool and its loop: every item once, whatever the workers, the
// ranges and the blocks; the copies no worker takes run on the waiter; work
// goes on beside its submitter until waited for; and the page hints leave
// the bytes as they were.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/memory_hints.h"
#include "platform/worker_pool.h"

namespace {

// Counts the visits of each item and the threads that made them.
struct Visits {
    std::vector<std::atomic<int>> count;
    std::atomic<int> blocks{0};
    std::atomic<int> offCaller{0};  // blocks done on a thread other than the caller's
    pthread_t caller = pthread_self();
    explicit Visits(int64_t n) : count(static_cast<size_t>(n)) {}
    void operator()(int64_t first, int64_t end) {
        for (int64_t i = first; i < end; ++i) count[static_cast<size_t>(i)].fetch_add(1);
        blocks.fetch_add(1);
        if (!pthread_equal(pthread_self(), caller)) offCaller.fetch_add(1);
    }
};

TEST(WorkerPool, EveryItemOnceWhateverTheWorkersAndBlocks) {
    struct Case { int32_t workers, helpers; int64_t count, block; } cases[] = {
        {0, 3, 1000, 10},    // no worker: all on the caller
        {1, 3, 1000, 10},    // fewer workers than helpers asked for
        {4, 3, 1000, 10},    // many
        {4, 3, 5, 10},       // a range smaller than a block
        {4, 3, 10, 10},      // exactly one block
        {4, 3, 11, 10},      // one block and one item
        {4, 0, 1000, 10},    // no helpers asked for
        {4, 3, 0, 10},       // nothing to do
        {8, 7, 100000, 1},   // blocks of one item
    };
    for (const Case& c : cases) {
        WorkerPool pool(c.workers);
        Visits visits(c.count);
        ForEachBlock(&pool, c.helpers, c.count, c.block, visits);
        for (int64_t i = 0; i < c.count; ++i) ASSERT_EQ(visits.count[static_cast<size_t>(i)].load(), 1) << i;
        EXPECT_EQ(visits.blocks.load(), (c.count + c.block - 1) / c.block);
        EXPECT_LE(pool.Started(), c.workers);
        if (c.workers == 0 || c.helpers == 0 || c.count <= c.block) {
            EXPECT_EQ(visits.offCaller.load(), 0);
        }
    }
}

TEST(WorkerPool, WithoutAPoolTheCallerDoesItAll) {
    Visits visits(500);
    ForEachBlock(nullptr, 3, 500, 7, visits);
    for (auto& v : visits.count) ASSERT_EQ(v.load(), 1);
    EXPECT_EQ(visits.offCaller.load(), 0);
}

// A task that waits until its submitter lets it go: it runs beside the
// submitter, and Wait returns only after it.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> started{0}, finished{0};
    static void Task(void* self) {
        Gate* g = static_cast<Gate*>(self);
        g->started.fetch_add(1);
        while (!g->open.load()) sched_yield();
        g->finished.fetch_add(1);
    }
};

TEST(WorkerPool, ATaskRunsBesideItsSubmitterUntilWaitedFor) {
    WorkerPool pool(2);
    Gate gate;
    Ticket ticket;
    pool.Submit(&ticket, &Gate::Task, &gate, 2);
    EXPECT_TRUE(ticket.Pending());
    // Both copies get a worker of their own and wait at the gate.
    while (gate.started.load() < 2) sched_yield();
    EXPECT_EQ(gate.finished.load(), 0);
    gate.open.store(true);
    pool.Wait(&ticket);
    EXPECT_EQ(gate.finished.load(), 2);
    EXPECT_FALSE(ticket.Pending());
    EXPECT_EQ(pool.Started(), 2);
}

TEST(WorkerPool, CopiesNoWorkerTookRunOnTheWaiter) {
    // The one worker is held at a gate; the second ticket's copies are run
    // by Wait itself.
    WorkerPool pool(1);
    Gate gate;
    Ticket held, queued;
    pool.Submit(&held, &Gate::Task, &gate, 1);
    while (gate.started.load() < 1) sched_yield();
    Visits visits(3);
    struct Three {
        Visits* v;
        std::atomic<int> next{0};
        static void Task(void* self) {
            Three* t = static_cast<Three*>(self);
            int i = t->next.fetch_add(1);
            (*t->v)(i, i + 1);
        }
    } three{&visits};
    pool.Submit(&queued, &Three::Task, &three, 3);
    pool.Wait(&queued);
    EXPECT_EQ(visits.offCaller.load(), 0);
    for (auto& v : visits.count) EXPECT_EQ(v.load(), 1);
    gate.open.store(true);
    pool.Wait(&held);
}

TEST(WorkerPool, ALoopStartsAgainAndWorkersStayForTheNext) {
    WorkerPool pool(3);
    Visits visits(3000);
    BlockLoop<Visits> loop(visits);
    for (int round = 0; round < 3; ++round) {
        loop.Start(&pool, 3, round * 1000, (round + 1) * 1000, 16);
        loop.Wait();
    }
    for (auto& v : visits.count) ASSERT_EQ(v.load(), 1);
    EXPECT_LE(pool.Started(), 3);
}

TEST(BackgroundPrefault, BringsPagesInWithoutChangingThem) {
    const size_t bytes = size_t(8) << 20;
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
    for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 7);
    for (int32_t workers : {0, 1, 4}) {
        WorkerPool pool(workers);
        {
            BackgroundPrefault prefault;
            prefault.Start(&pool, block.get(), bytes);
            prefault.Start(&pool, block.get() + 1, bytes - 1);  // the one before is finished first
            prefault.Finish();
            prefault.Start(nullptr, block.get(), bytes);        // no pool: nothing
        }
        PrefaultPages(block.get(), bytes);
        AdviseLargePages(block.get(), bytes);
        for (size_t i = 0; i < bytes; i += 4093) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
    }
}

}  // namespace
