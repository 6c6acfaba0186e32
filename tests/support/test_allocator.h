#ifndef TARVOLIN_TESTS_TEST_ALLOCATOR_H
#define TARVOLIN_TESTS_TEST_ALLOCATOR_H

#include <cstdint>

// A test-only replacement of the global operator new and delete, linked into
// the tests and the benchmarks. It counts live allocations and their bytes,
// and can make the nothrow allocations fail on request, so tests reach the
// program's allocation-failure paths on real runs.
namespace test_alloc {

// The n-th nothrow allocation from now (1-based) fails; 0 disarms.
void FailNth(long n);
// The n-th nothrow allocation from now and every later one fail.
void FailFrom(long n);
// Stops failing allocations and clears the fired flag and the counter.
void Disarm();
// Nothrow allocations made since the last FailNth, FailFrom or Disarm.
long NothrowCount();
// True when a requested failure has happened since it was armed.
bool Fired();
// Allocations made and not yet freed, of every kind.
long Live();
// Heap bytes held for live allocations (usable size plus one word each),
// and the most held since the last ResetPeak.
int64_t LiveBytes();
int64_t PeakBytes();
void ResetPeak();
// While set, a throwing allocation ends the process with abort(): the
// program under test must allocate only with nothrow new.
void SetAbortOnThrowingNew(bool on);

// Arms a failure for the lifetime of the guard.
class FailGuard {
public:
    explicit FailGuard(long nth, bool fromThenOn = false) {
        if (fromThenOn) FailFrom(nth); else FailNth(nth);
    }
    ~FailGuard() { Disarm(); }
    FailGuard(const FailGuard&) = delete;
    FailGuard& operator=(const FailGuard&) = delete;
};

// Fails each nothrow allocation of a step in turn: for nth = 1, 2, ... runs
// prepare() and then step() with the nth allocation from the start of step
// failing, and calls check(nth, fired) after each run, fired being whether
// the run met its failure. The sweep ends with the first run that meets
// none (checked too, with fired false), and returns how many runs met one.
template <typename Prepare, typename Step, typename Check>
long SweepAllocations(Prepare prepare, Step step, Check check) {
    for (long nth = 1;; ++nth) {
        prepare();
        bool fired = false;
        {
            FailGuard fail(nth);
            step();
            fired = Fired();
        }
        check(nth, fired);
        if (!fired) return nth - 1;
    }
}

}  // namespace test_alloc

#endif
