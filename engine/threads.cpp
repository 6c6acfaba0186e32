#include "engine/threads.h"

#include <pthread.h>

#include "containers/background_thread.h"

namespace {

struct Task {
    void (*work)(void*);
    void* argument;
};

void* RunTask(void* task) {
    Task* t = static_cast<Task*>(task);
    t->work(t->argument);
    return nullptr;
}

}  // namespace

int32_t RunTogether(int32_t helpers, void (*work)(void*), void* argument) {
    pthread_t threads[kListingHelpers];
    if (helpers > kListingHelpers) helpers = kListingHelpers;
    Task task{work, argument};
    int32_t started = 0;
    while (started < helpers && StartThread(&threads[started], &RunTask, &task)) ++started;
    work(argument);
    for (int32_t i = 0; i < started; ++i) pthread_join(threads[i], nullptr);
    return started;
}
