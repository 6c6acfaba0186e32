#ifndef TARVOLIN_CONTAINERS_FIXED_POOL_H
#define TARVOLIN_CONTAINERS_FIXED_POOL_H

#include <cstddef>

// A store of equal-sized cells carved from larger blocks, for records that
// are made by the million. Blocks are allocated with nothrow new[]; when the
// last live cell is released every block is freed, so nothing outlives the
// records. Single-threaded.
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

private:
    static constexpr size_t kBlockBytes = 64 * 1024;

    size_t cellSize_;
    void* free_ = nullptr;           // released cells, linked through their first bytes
    void* blocks_ = nullptr;         // blocks, linked through their first bytes
    unsigned char* unused_ = nullptr;  // the untouched rest of the newest block
    size_t unusedBytes_ = 0;
    long live_ = 0;
};

#endif
