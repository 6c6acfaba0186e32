/*
 * Shrinks a block inward to 4096-byte boundaries and advises the system on what is left, ignoring
 * the result.
 */
#include "platform/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseLargePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The advice takes whole pages: the small pages wholly inside.
    constexpr uintptr_t kPage = 4096;
    // For p = 5000 and 10000 bytes, this gives 8192 and end gives 12288.
    uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}
