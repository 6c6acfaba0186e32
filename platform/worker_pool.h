#ifndef TARVOLIN_PLATFORM_WORKER_POOL_H
#define TARVOLIN_PLATFORM_WORKER_POOL_H

// platform/: what the program asks of the system beyond plain storage: the
// start of every thread (thread_start.h), the one pool of worker threads
// through which all parallel work of the engine runs (this file), and the
// hints about memory (memory_hints.h). It includes nothing of the project.
//
// The model, in one paragraph. A WorkerPool is owned by whoever drives the
// work (the program's main, a test, a benchmark) and handed down by
// pointer; a null pool means "no helpers". Its workers are started the
// first time work is submitted that asks for them, never more than the
// pool's limit (by default the processors less one), and they live until
// the pool goes. Work is handed over as a task with a Ticket: Submit, then
// Wait in the same scope. Copies of the task that no worker has taken when
// Wait is called run on the waiting thread, so the result never depends on
// how many workers there are, or whether any could be started. Tasks
// allocate nothing (their storage is allocated by the submitter first) and
// share their work out themselves; ForEachBlock and BlockLoop below do
// that for a loop over a range.

#include <pthread.h>

#include <atomic>
#include <cstdint>

class WorkerPool;

// One submission: copies of one task, from Submit until Wait returns. The
// ticket is the submitter's and must outlive the work, so it lives in the
// submitter's scope; it is waited for before it goes (its destructor waits
// as a last resort, but callers wait where a reader sees it).
class Ticket {
public:
    Ticket() = default;
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    // Whether work was submitted and not yet waited for.
    bool Pending() const { return pool_ != nullptr; }

private:
    friend class WorkerPool;
    WorkerPool* pool_ = nullptr;     // the pool it was submitted to, until waited for
    void (*task_)(void*) = nullptr;
    void* argument_ = nullptr;
    // Guarded by the pool's lock: copies not yet taken, copies running.
    int32_t waiting_ = 0;
    int32_t running_ = 0;
    Ticket* next_ = nullptr;         // in the pool's queue while copies wait
};

class WorkerPool {
public:
    // Limits the pool to workers threads (no more than processors less one
    // make sense; 0 runs everything on the waiting threads). No thread is
    // started here.
    explicit WorkerPool(int32_t workers = ProcessorsLessOne());
    // Ends the workers. Every ticket must have been waited for.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The processors of this machine less one (the caller's), at least 0.
    static int32_t ProcessorsLessOne();

    // Hands copies of task(argument) to the workers, starting more of them
    // (up to the limit) when too few are idle, and returns at once. The
    // ticket must not be pending. task must allocate nothing, and each copy
    // must take its share of the work itself (every copy may find none
    // left).
    void Submit(Ticket* ticket, void (*task)(void*), void* argument, int32_t copies);
    // Returns once every copy of the ticket's task has run: the copies no
    // worker took are run here first. Does nothing for a ticket not
    // pending.
    void Wait(Ticket* ticket);

    // The most workers, and how many have been started so far.
    int32_t Limit() const { return limit_; }
    int32_t Started() const;

private:
    static void* WorkerMain(void* pool);
    void Work();
    // Takes a copy of the first queued ticket, unlinking the ticket when it
    // has no more; null when none. With lock_ held.
    Ticket* TakeCopy();
    // Runs one copy of the ticket's task, and tells its waiter when it was
    // the last. Called without lock_, returns with it held.
    void RunCopy(Ticket* ticket);

    static constexpr int32_t kMostWorkers = 64;
    int32_t limit_;
    pthread_t threads_[kMostWorkers];
    // Guarded by lock_: threads started, of them idle, the queue of tickets
    // with copies waiting, and whether the pool is ending.
    int32_t started_ = 0;
    int32_t idle_ = 0;
    Ticket* head_ = nullptr;
    Ticket* tail_ = nullptr;
    bool ending_ = false;
    mutable pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t work_ = PTHREAD_COND_INITIALIZER;  // a ticket was queued, or the pool ends
    pthread_cond_t done_ = PTHREAD_COND_INITIALIZER;  // a ticket's last copy ended
};

// A loop over a range in blocks, body(first, end) called once for each
// block, the blocks taken in ascending order by whichever thread is free:
// Start hands the loop to up to helpers workers of a pool while the caller
// goes on, Wait does the blocks left on the calling thread and returns once
// every block is done. body may be called from any thread, for any blocks
// at once, and must allocate nothing; body and loop stay until Wait
// returns. A loop is started again only after it was waited for (Start
// waits for it first).
template <typename Body>
class BlockLoop {
public:
    explicit BlockLoop(Body& body) : body_(body) {}
    ~BlockLoop() { Wait(); }
    BlockLoop(const BlockLoop&) = delete;
    BlockLoop& operator=(const BlockLoop&) = delete;

    // Begins the loop over [first, end) in blocks of at most block items,
    // with up to helpers workers of pool (null: none; a range of one block
    // gets none).
    void Start(WorkerPool* pool, int32_t helpers, int64_t first, int64_t end, int64_t block) {
        Wait();
        block_ = block > 0 ? block : 1;
        end_ = end;
        next_.store(first, std::memory_order_relaxed);
        if (pool == nullptr || helpers <= 0 || end - first <= block_) return;
        pool_ = pool;
        pool->Submit(&ticket_, &BlockLoop::Task, this, helpers);
    }
    void Wait() {
        Task(this);
        if (pool_ != nullptr) pool_->Wait(&ticket_);
        pool_ = nullptr;
    }

private:
    static void Task(void* self) {
        BlockLoop* loop = static_cast<BlockLoop*>(self);
        for (;;) {
            int64_t first = loop->next_.fetch_add(loop->block_, std::memory_order_relaxed);
            if (first >= loop->end_) return;
            loop->body_(first, loop->end_ - first < loop->block_ ? loop->end_ : first + loop->block_);
        }
    }

    Body& body_;
    int64_t end_ = 0;
    int64_t block_ = 1;
    // The first item not yet taken; 64 bits wide, so that the takes past
    // the end cannot wrap around.
    std::atomic<int64_t> next_{0};
    WorkerPool* pool_ = nullptr;
    Ticket ticket_;
};

// Runs body over [0, count) in blocks of at most block items, as BlockLoop
// does, on the calling thread and up to helpers workers at once, and
// returns when every block is done.
template <typename Body>
void ForEachBlock(WorkerPool* pool, int32_t helpers, int64_t count, int64_t block, Body& body) {
    BlockLoop<Body> loop(body);
    loop.Start(pool, helpers, 0, count, block);
    loop.Wait();
}

#endif
