#ifndef TARVOLIN_CONTAINERS_FIXED_POOL_H
#define TARVOLIN_CONTAINERS_FIXED_POOL_H

#include <cstddef>

#include "platform/memory_hints.h"

// A store of equal-sized cells carved from larger blocks, for records that
// are made by the million. Blocks are allocated with nothrow new[]; when the
// last live cell is released every block is freed, so nothing outlives the
// records. Single-threaded.
//
// Blocks grow with the pool: each new one is a kGrowthShare-th of what the
// pool holds, from kBlockBytes up to kLargestBlockBytes, so that millions
// of cells take a few large blocks, which the system may back with large
// pages. Cells are carved in order; while workers are lent to the pool, a
// large block's pages are brought in by one of them ahead of the cells, so
// a pool's memory is its blocks, the newest in full. When a large block cannot be had, one of kBlockBytes is tried before
// Allocate gives up.
class FixedPool {
public:
    // cellSize is rounded up to a multiple of 8 bytes.
    constexpr explicit FixedPool(size_t cellSize) : cellSize_((cellSize + 7) / 8 * 8) {}
    FixedPool(const FixedPool&) = delete;
    FixedPool& operator=(const FixedPool&) = delete;

    // A cell of cellSize bytes, or null when a new block could not be
    // allocated.
    void* Allocate();
    // Returns a cell made by Allocate; null is ignored.
    void Release(void* cell);

    // Lends the pool a worker pool (not owned) for bringing in the pages of
    // its new large blocks, or takes it back (null). A change of lender
    // first waits until no worker of the one before is bringing a block in.
    // Returns the lender before, for the borrower to put back; whoever lends
    // the workers takes them back before they go.
    WorkerPool* LendWorkers(WorkerPool* workers);

private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr size_t kGrowthShare = 16;
    static constexpr size_t kLargestBlockBytes = size_t(16) << 20;
    // Blocks from this size on are offered to the system for large pages
    // (two of 2 MB fit in one wherever it starts).
    static constexpr size_t kLargePageBlockBytes = size_t(4) << 20;
    // Blocks from this size on have their pages brought in by a worker
    // while the first cells are used: below it the block is used up before
    // a worker would be under way.
    static constexpr size_t kPrefaultBlockBytes = size_t(256) << 10;

    // Allocates a block of the given size and makes it the newest; false
    // when it cannot be had.
    bool AddBlock(size_t bytes);

    size_t cellSize_;
    void* free_ = nullptr;           // released cells, linked through their first bytes
    void* blocks_ = nullptr;         // blocks, linked through their first bytes
    unsigned char* unused_ = nullptr;  // the untouched rest of the newest block
    size_t unusedBytes_ = 0;
    long live_ = 0;
    size_t held_ = 0;                // bytes in all blocks
    WorkerPool* workers_ = nullptr;  // lent; null when none
    BackgroundPrefault prefault_;    // the newest block's pages, being brought in
};

#endif
