/*
 * Populates a block's whole pages on one helper thread, with the block and the thread kept in
 * file-wide state. Starting joins the previous helper first, since that thread reads g_block
 * through a pointer.
 */
#include "platform/prefault.h"

#include <cstdint>

#if defined(__linux__)
#include <pthread.h>
#include <sys/mman.h>

#include "platform/thread_start.h"
#endif

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
namespace {

struct Block {
    void* start;
    size_t bytes;
};

// The block being brought in, and its thread, while running is set.
Block g_block;
pthread_t g_thread;
bool g_running = false;

void* BringIn(void* block) {
    const Block* b = static_cast<const Block*>(block);
    madvise(b->start, b->bytes, MADV_POPULATE_WRITE);
    return nullptr;
}

}  // namespace

void PrefaultInBackground(void* p, size_t bytes) {
    FinishPrefault();
    constexpr uintptr_t kPage = 4096;
    uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
    // g_running is already false here, so a block without a whole page leaves nothing to join.
    if (end <= start) return;
    g_block = {reinterpret_cast<void*>(start), end - start};
    // A failed start leaves g_running false, which keeps FinishPrefault from joining a thread that
    // never existed.
    g_running = StartThread(&g_thread, &BringIn, &g_block);
}

void FinishPrefault() {
    if (!g_running) return;
    pthread_join(g_thread, nullptr);
    g_running = false;
}
#else
void PrefaultInBackground(void*, size_t) {}
void FinishPrefault() {}
#endif
