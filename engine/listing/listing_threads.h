#ifndef TARVOLIN_ENGINE_LISTING_LISTING_THREADS_H
#define TARVOLIN_ENGINE_LISTING_LISTING_THREADS_H

#include <cstdint>

// How the listing shares its work with workers of a pool.

// The workers that make a generation's text beside the thread that asks
// for it: the text is made from reads that wait on memory, which a few
// threads overlap well, and two more threads write it.
constexpr int32_t kListingHelpers = 3;
// The terms a thread takes at a time where a generation's terms are gone
// through by several, and the fewest terms for which a generation is: below
// it, handing the work over costs more than the helpers save.
constexpr int32_t kTermsPerRange = 4096;
constexpr int32_t kTermsForHelpers = 16384;

#endif
