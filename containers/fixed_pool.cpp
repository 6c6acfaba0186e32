#include "containers/fixed_pool.h"

#include <new>


void* FixedPool::Allocate() {
    if (free_ != nullptr) {
        void* cell = free_;
        free_ = *static_cast<void**>(cell);
        ++live_;
        return cell;
    }
    if (unusedBytes_ < cellSize_) {
        size_t bytes = held_ / kGrowthShare;
        if (bytes < kBlockBytes) bytes = kBlockBytes;
        if (bytes > kLargestBlockBytes) bytes = kLargestBlockBytes;
        if (!AddBlock(bytes) && (bytes == kBlockBytes || !AddBlock(kBlockBytes))) return nullptr;
    }
    void* cell = unused_;
    unused_ += cellSize_;
    unusedBytes_ -= cellSize_;
    ++live_;
    return cell;
}

bool FixedPool::AddBlock(size_t bytes) {
    unsigned char* block = new (std::nothrow) unsigned char[bytes];
    if (block == nullptr) return false;
    if (bytes >= kLargePageBlockBytes) AdviseLargePages(block, bytes);
    if (bytes >= kPrefaultBlockBytes) prefault_.Start(workers_, block, bytes);
    *reinterpret_cast<void**>(block) = blocks_;
    blocks_ = block;
    unused_ = block + 8;
    unusedBytes_ = bytes - 8;
    held_ += bytes;
    return true;
}

void FixedPool::Release(void* cell) {
    if (cell == nullptr) return;
    *static_cast<void**>(cell) = free_;
    free_ = cell;
    if (--live_ != 0) return;
    // No worker may be at a block's pages once it is freed.
    prefault_.Finish();
    while (blocks_ != nullptr) {
        void* next = *static_cast<void**>(blocks_);
        delete[] static_cast<unsigned char*>(blocks_);
        blocks_ = next;
    }
    free_ = nullptr;
    held_ = 0;
    unused_ = nullptr;
    unusedBytes_ = 0;
}

WorkerPool* FixedPool::LendWorkers(WorkerPool* workers) {
    WorkerPool* before = workers_;
    if (workers != before) prefault_.Finish();
    workers_ = workers;
    return before;
}
