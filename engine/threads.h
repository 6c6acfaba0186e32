#ifndef TARVOLIN_ENGINE_THREADS_H
#define TARVOLIN_ENGINE_THREADS_H

#include <cstdint>

// Runs work(argument) on the calling thread and on up to helpers more
// threads at once (see containers/background_thread.h), and returns when
// every one has returned; threads that cannot be started are left out.
// work must share itself out (each call takes what is left to do) and
// allocate nothing. Returns how many helper threads ran.
int32_t RunTogether(int32_t helpers, void (*work)(void*), void* argument);

// The most helpers RunTogether is asked for: the listing's text is made
// from reads that wait on memory, which a few threads overlap well, and
// two more threads write it.
constexpr int32_t kListingHelpers = 3;

#endif
