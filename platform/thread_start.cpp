#include "platform/thread_start.h"

#include <csignal>
#include <cstddef>
#include <initializer_list>

namespace {
// A helper needs little more than a system call or a copy loop: this much
// stack keeps the address space of a run small.
constexpr size_t kThreadStackBytes = size_t(256) << 10;
}  // namespace

bool StartThread(pthread_t* thread, void* (*run)(void*), void* argument) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kThreadStackBytes);
    // The new thread inherits the mask; the caller's is put back after.
    sigset_t blocked, before;
    sigfillset(&blocked);
    for (int own : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&blocked, own);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    bool started = pthread_create(thread, &attributes, run, argument) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    return started;
}
