#include "platform/threads.h"

#include <unistd.h>

#include "platform/thread_start.h"

namespace {

// Helpers beyond the processors there are would only take turns with the
// thread that starts them.
int32_t HelpersThatFit(int32_t helpers) {
    static const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0 && helpers > processors - 1) helpers = static_cast<int32_t>(processors - 1);
    return helpers;
}

}  // namespace

int32_t Crew::Start(int32_t helpers, void (*work)(void*), void* argument) {
    Join();
    work_ = work;
    argument_ = argument;
    int32_t most = static_cast<int32_t>(sizeof threads_ / sizeof threads_[0]);
    helpers = HelpersThatFit(helpers);
    if (helpers > most) helpers = most;
    while (started_ < helpers && StartThread(&threads_[started_], &Crew::Run, this)) ++started_;
    if (started_ == 0) work(argument);
    return started_;
}

void* Crew::Run(void* self) {
    Crew* crew = static_cast<Crew*>(self);
    crew->work_(crew->argument_);
    return nullptr;
}

void Crew::Join() {
    for (int32_t i = 0; i < started_; ++i) pthread_join(threads_[i], nullptr);
    started_ = 0;
}

int32_t RunTogether(int32_t helpers, void (*work)(void*), void* argument) {
    Crew crew;
    int32_t started = helpers > 0 ? crew.Start(helpers, work, argument) : 0;
    // With no helper started, the crew has done the work already.
    if (started > 0 || helpers <= 0) work(argument);
    crew.Join();
    return started;
}
