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
        unsigned char* block = new (std::nothrow) unsigned char[kBlockBytes];
        if (block == nullptr) return nullptr;
        *reinterpret_cast<void**>(block) = blocks_;
        blocks_ = block;
        unused_ = block + 8;
        unusedBytes_ = kBlockBytes - 8;
    }
    void* cell = unused_;
    unused_ += cellSize_;
    unusedBytes_ -= cellSize_;
    ++live_;
    return cell;
}

void FixedPool::Release(void* cell) {
    if (cell == nullptr) return;
    *static_cast<void**>(cell) = free_;
    free_ = cell;
    if (--live_ != 0) return;
    while (blocks_ != nullptr) {
        void* next = *static_cast<void**>(blocks_);
        delete[] static_cast<unsigned char*>(blocks_);
        blocks_ = next;
    }
    free_ = nullptr;
    unused_ = nullptr;
    unusedBytes_ = 0;
}
