#ifndef TARVOLIN_CONTAINERS_FIXED_POOL_H
#define TARVOLIN_CONTAINERS_FIXED_POOL_H

#include <cstddef>

#include "platform/memory_hints.h"

// A store of equal-sized cells for records that are made by the million.
// It belongs to whoever makes the records (it is no one else's, and is used
// by one thread at a time), and where its cells come from is chosen when it
// is made:
//
//   kBlocks     cells carved from larger blocks (nothrow new[]); a released
//               cell is kept for the next Allocate; every block is freed
//               when the pool goes, so nothing outlives the pool.
//   kPlainHeap  every cell one nothrow new[] of its own, freed when it is
//               released: a test can fail the allocation of any single
//               cell, and the heap's checkers see every cell.
//
// Blocks grow with the pool: each new one is a kGrowthShare-th of what the
// pool holds, from kBlockBytes up to kLargestBlockBytes, so that millions
// of cells take a few large blocks, which the system may back with large
// pages. Cells are carved in order; while the pool's owner lets it prefault
// with a pool of workers (PrefaultWith), a large block's pages are brought
// in by one of them ahead of the cells, so a pool's memory is its blocks,
// the newest in full. When a large block cannot be had, one of kBlockBytes
// is tried before Allocate gives up.
//
// Under AddressSanitizer the bytes of a block that are not in a cell handed
// out are poisoned, so that a released record read or written is reported
// as one of the heap's would be.
class FixedPool {
public:
    enum Source {
        kBlocks,     // cells from blocks, freed with the pool
        kPlainHeap,  // every cell from the heap on its own
    };

    // cellSize is rounded up to a multiple of 8 bytes.
    explicit FixedPool(size_t cellSize, Source source = kBlocks)
        : source_(source), cellSize_((cellSize + 7) / 8 * 8) {}
    // Frees every block, with the cells still out in it (those of the plain
    // heap must all have been released). The owner has finished any
    // prefault first (FinishPrefault).
    ~FixedPool();
    FixedPool(const FixedPool&) = delete;
    FixedPool& operator=(const FixedPool&) = delete;

    // A cell of CellSize() bytes, or null when it (or a new block) could not
    // be allocated.
    void* Allocate();
    // Returns a cell made by Allocate; null is ignored.
    void Release(void* cell);

    size_t CellSize() const { return cellSize_; }
    Source From() const { return source_; }
    // Cells allocated and not yet released.
    long Live() const { return live_; }

    // From now on the pages of each new large block are brought in by a
    // worker of workers (not owned; null for none). The owner calls
    // FinishPrefault before the workers or the pool go.
    void PrefaultWith(WorkerPool* workers);
    // Waits until no worker is bringing in a block of the pool, and brings
    // in no more pages (as PrefaultWith(nullptr)); returns at once when no
    // worker was lent.
    void FinishPrefault();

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
    // The bytes at the start of a block that link it to the one before.
    static constexpr size_t kBlockHeaderBytes = 8;

    // The slow path of Allocate: a cell of the plain heap, or one from a new
    // block; null when it cannot be had.
    void* AllocateFallback();
    // Allocates a block of the given size and makes it the newest; false
    // when it cannot be had.
    bool AddBlock(size_t bytes);

    Source source_;
    size_t cellSize_;
    void* free_ = nullptr;             // released cells, linked through their first bytes
    void* blocks_ = nullptr;           // blocks, linked through their first bytes
    unsigned char* unused_ = nullptr;  // the untouched rest of the newest block
    size_t unusedBytes_ = 0;
    long live_ = 0;
    size_t held_ = 0;                  // bytes in all blocks
    WorkerPool* workers_ = nullptr;    // lent by the owner; null when none
    BackgroundPrefault prefault_;      // the newest block's pages, being brought in
};

#endif
