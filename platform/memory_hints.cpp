/*
 * Turns memory hints into madvise calls on the whole pages of a block, either directly or through
 * one pool worker. Start records the block and submits a single copy of BringIn; Finish withdraws
 * the wish and then waits on the ticket. The block's fields may change only while no copy is
 * pending, which is why Start finishes the previous block first.
 */
#include "platform/memory_hints.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Gives the advice for the whole pages inside [p, p + bytes), if any.
void AdviseWholePages(void* p, size_t bytes, int advice) {
#if defined(__linux__)
    constexpr uintptr_t kPage = 4096;
    uintptr_t first = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
    // Without a whole page inside, the unsigned difference could wrap to a huge length.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, advice);
#else
    (void)p;
    (void)bytes;
    (void)advice;
#endif
}

}  // namespace

void AdviseLargePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    AdviseWholePages(p, bytes, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void PrefaultPages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    AdviseWholePages(p, bytes, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void BackgroundPrefault::Start(WorkerPool* pool, void* p, size_t bytes) {
    Finish();
#if !defined(__linux__) || !defined(MADV_POPULATE_WRITE)
    pool = nullptr;  // nothing a worker could do
#endif
    if (pool == nullptr) return;
    pool_ = pool;
    start_ = p;
    bytes_ = bytes;
    wanted_.store(true, std::memory_order_relaxed);
    pool->Submit(&ticket_, &BackgroundPrefault::BringIn, this, 1);
}

void BackgroundPrefault::Finish() {
    if (pool_ == nullptr) return;
    // Cleared before the wait, because Wait runs an untaken copy on this very thread, where
    // BringIn then returns without touching the pages.
    wanted_.store(false, std::memory_order_relaxed);
    pool_->Wait(&ticket_);
    pool_ = nullptr;
}

void BackgroundPrefault::BringIn(void* self) {
    BackgroundPrefault* prefault = static_cast<BackgroundPrefault*>(self);
    if (prefault->wanted_.load(std::memory_order_relaxed)) PrefaultPages(prefault->start_, prefault->bytes_);
}
