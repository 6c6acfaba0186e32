#ifndef TARVOLIN_PLATFORM_MEMORY_HINTS_H
#define TARVOLIN_PLATFORM_MEMORY_HINTS_H

#include <atomic>
#include <cstddef>

#include "platform/worker_pool.h"

// Hints to the system about storage of long life that is used in full.
// They change no byte, report nothing, and where the system takes no such
// hint they do nothing.

// Offers the small pages wholly inside [p, p + bytes) for large pages:
// fewer page faults and fewer misses of the address cache when they are
// first touched and then read.
void AdviseLargePages(void* p, size_t bytes);

// Brings in the pages wholly inside [p, p + bytes) now, as their first
// writes would, but without writing them.
void PrefaultPages(void* p, size_t bytes);

// The pages of one block brought in by a worker of a pool while its owner
// goes on using the block from its start: the first touch of each page of
// fresh storage costs a fault and a page of zeros, a good share of the time
// of filling a large block. One block at a time; only its owner's thread
// calls these. The owner calls Finish before the block is freed and before
// the pool or this goes: nothing here waits on its own (the ticket's wait
// in its destructor is its last resort only).
class BackgroundPrefault {
public:
    BackgroundPrefault() = default;
    BackgroundPrefault(const BackgroundPrefault&) = delete;
    BackgroundPrefault& operator=(const BackgroundPrefault&) = delete;

    // Finishes the block before, then has a worker of pool bring this one
    // in; with no pool nothing is done (the block is brought in by its use).
    void Start(WorkerPool* pool, void* p, size_t bytes);
    // Waits until no worker is bringing the block in; a block no worker has
    // begun by then is left to its use.
    void Finish();

private:
    static void BringIn(void* self);

    WorkerPool* pool_ = nullptr;
    void* start_ = nullptr;
    size_t bytes_ = 0;
    std::atomic<bool> wanted_{false};  // cleared by Finish: a copy run late does nothing
    Ticket ticket_;
};

#endif
