#ifndef TARVOLIN_PLATFORM_THREADS_H
#define TARVOLIN_PLATFORM_THREADS_H

#include <pthread.h>

#include <atomic>
#include <cstdint>

// Up to helpers threads running work(argument) while their starter goes
// on (see platform/thread_start.h), and no more than there are
// other processors: Start starts them, Join waits until every one has
// returned. When none can be started, Start does the work itself before
// it returns. work must share itself out (each call takes what is left to
// do) and allocate nothing. Only the starter calls the members; a crew is
// joined before it is started again or destroyed.
class Crew {
public:
    Crew() = default;
    ~Crew() { Join(); }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Returns how many threads were started.
    int32_t Start(int32_t helpers, void (*work)(void*), void* argument);
    void Join();

private:
    static void* Run(void* self);
    void (*work_)(void*) = nullptr;
    void* argument_ = nullptr;
    pthread_t threads_[8];
    int32_t started_ = 0;
};

// Runs work(argument) on the calling thread and on up to helpers more
// threads at once (see platform/thread_start.h), and returns when
// every one has returned; threads that cannot be started are left out.
// work must share itself out (each call takes what is left to do) and
// allocate nothing. Returns how many helper threads ran.
int32_t RunTogether(int32_t helpers, void (*work)(void*), void* argument);

// Calls body(first, end) for consecutive ranges of at most block items
// that together make [0, count), on the calling thread and up to helpers
// more at once, as RunTogether does; returns when every range is done.
// body may be called for any ranges in any order, and must allocate
// nothing.
template <typename Body>
void ForRangesTogether(int32_t helpers, int32_t count, int32_t block, Body& body) {
    struct Ranges {
        Body* body;
        int32_t count, block;
        // Wide enough that the takes past the end cannot wrap around.
        std::atomic<int64_t> next{0};
        static void Work(void* self) {
            Ranges* r = static_cast<Ranges*>(self);
            for (;;) {
                int64_t first = r->next.fetch_add(r->block, std::memory_order_relaxed);
                if (first >= r->count) return;
                int64_t end = r->count - first < r->block ? r->count : first + r->block;
                (*r->body)(static_cast<int32_t>(first), static_cast<int32_t>(end));
            }
        }
    } ranges;
    ranges.body = &body;
    ranges.count = count;
    ranges.block = block;
    RunTogether(helpers, &Ranges::Work, &ranges);
}

// The most helpers RunTogether is asked for: the listing's text is made
// from reads that wait on memory, which a few threads overlap well, and
// two more threads write it.
constexpr int32_t kListingHelpers = 3;

#endif
