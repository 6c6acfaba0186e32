#include "tests/support/test_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Every figure is atomic: minimisations on several threads allocate at once
// (the failure armed counts the allocations of all of them).
std::atomic<long> g_live{0};
// Bytes the heap holds for live blocks (their usable size and a word of
// bookkeeping each), and the most it held since the last ResetPeak.
std::atomic<int64_t> g_liveBytes{0};
std::atomic<int64_t> g_peakBytes{0};
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{0};      // 0: never
std::atomic<bool> g_failOnward{false};
std::atomic<bool> g_fired{false};
std::atomic<bool> g_abortOnThrowing{false};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) return nullptr;
    ++g_live;
    int64_t bytes = g_liveBytes += static_cast<int64_t>(malloc_usable_size(p)) + 8;
    int64_t peak = g_peakBytes.load(std::memory_order_relaxed);
    while (bytes > peak && !g_peakBytes.compare_exchange_weak(peak, bytes)) {
    }
    return p;
}

void* AllocateNothrow(std::size_t size) {
    long count = ++g_count;
    long failAt = g_failAt.load();
    if (failAt != 0 && (count == failAt || (g_failOnward && count > failAt))) {
        g_fired = true;
        return nullptr;
    }
    return Allocate(size);
}

void* AllocateThrowing(std::size_t size) {
    if (g_abortOnThrowing) std::abort();
    void* p = Allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void Free(void* p) {
    if (p == nullptr) return;
    --g_live;
    g_liveBytes -= static_cast<int64_t>(malloc_usable_size(p)) + 8;
    std::free(p);
}
}  // namespace

namespace test_alloc {
void FailNth(long n) {
    g_count = 0;
    g_failAt = n;
    g_failOnward = false;
    g_fired = false;
}
void FailFrom(long n) {
    FailNth(n);
    g_failOnward = n != 0;
}
void Disarm() { FailNth(0); }
long NothrowCount() { return g_count.load(); }
bool Fired() { return g_fired; }
long Live() { return g_live.load(); }
int64_t LiveBytes() { return g_liveBytes.load(); }
int64_t PeakBytes() { return g_peakBytes.load(); }
void ResetPeak() { g_peakBytes = g_liveBytes.load(); }
void SetAbortOnThrowingNew(bool on) { g_abortOnThrowing = on; }
}  // namespace test_alloc

void* operator new(std::size_t size) { return AllocateThrowing(size); }
void* operator new[](std::size_t size) { return AllocateThrowing(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNothrow(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
