#ifndef TARVOLIN_PLATFORM_THREAD_START_H
#define TARVOLIN_PLATFORM_THREAD_START_H

#include <pthread.h>

// Every thread of the program besides its own is started here, so that all
// begin alike: with a small stack, and with the signals sent to the
// process blocked, so that those stay with the program's own thread (the
// signals a thread's own work raises, such as a write to a closed pipe,
// act as they would there). Such a thread allocates nothing. A thread
// that cannot be started is reported, never thrown: the caller then does
// without it.

// Starts run(argument) on a new, joinable thread. Returns false when it
// could not be started.
bool StartThread(pthread_t* thread, void* (*run)(void*), void* argument);

#endif
