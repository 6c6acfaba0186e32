#include "containers/fixed_pool.h"

#include <new>

// The address checker is told which bytes of a block are not handed out.
#if defined(__SANITIZE_ADDRESS__)
#define TARVOLIN_POISON_CELLS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVOLIN_POISON_CELLS 1
#endif
#endif

#if defined(TARVOLIN_POISON_CELLS)
#include <sanitizer/asan_interface.h>
#define POISON_BYTES(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define UNPOISON_BYTES(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POISON_BYTES(p, n) ((void)(p), (void)(n))
#define UNPOISON_BYTES(p, n) ((void)(p), (void)(n))
#endif

FixedPool::~FixedPool() {
    while (blocks_ != nullptr) {
        void* next = *static_cast<void**>(blocks_);
        delete[] static_cast<unsigned char*>(blocks_);
        blocks_ = next;
    }
}

void* FixedPool::Allocate() {
    void* cell = free_;
    if (cell != nullptr) {
        UNPOISON_BYTES(cell, cellSize_);
        free_ = *static_cast<void**>(cell);
    } else if (unusedBytes_ >= cellSize_) {
        cell = unused_;
        unused_ += cellSize_;
        unusedBytes_ -= cellSize_;
        UNPOISON_BYTES(cell, cellSize_);
    } else {
        cell = AllocateFallback();
        if (cell == nullptr) return nullptr;
    }
    ++live_;
    return cell;
}

void* FixedPool::AllocateFallback() {
    if (source_ == kPlainHeap) return new (std::nothrow) unsigned char[cellSize_];
    size_t bytes = held_ / kGrowthShare;
    if (bytes < kBlockBytes) bytes = kBlockBytes;
    if (bytes > kLargestBlockBytes) bytes = kLargestBlockBytes;
    if (!AddBlock(bytes) && (bytes == kBlockBytes || !AddBlock(kBlockBytes))) return nullptr;
    void* cell = unused_;
    unused_ += cellSize_;
    unusedBytes_ -= cellSize_;
    UNPOISON_BYTES(cell, cellSize_);
    return cell;
}

bool FixedPool::AddBlock(size_t bytes) {
    unsigned char* block = new (std::nothrow) unsigned char[bytes];
    if (block == nullptr) return false;
    if (bytes >= kLargePageBlockBytes) AdviseLargePages(block, bytes);
    if (bytes >= kPrefaultBlockBytes) prefault_.Start(workers_, block, bytes);
    *reinterpret_cast<void**>(block) = blocks_;
    blocks_ = block;
    unused_ = block + kBlockHeaderBytes;
    unusedBytes_ = bytes - kBlockHeaderBytes;
    held_ += bytes;
    POISON_BYTES(unused_, unusedBytes_);
    return true;
}

void FixedPool::Release(void* cell) {
    if (cell == nullptr) return;
    --live_;
    if (source_ == kPlainHeap) {
        delete[] static_cast<unsigned char*>(cell);
        return;
    }
    *static_cast<void**>(cell) = free_;
    free_ = cell;
    POISON_BYTES(cell, cellSize_);
}

void FixedPool::PrefaultWith(WorkerPool* workers) {
    if (workers != workers_) prefault_.Finish();
    workers_ = workers;
}

void FixedPool::FinishPrefault() {
    prefault_.Finish();
    workers_ = nullptr;
}
