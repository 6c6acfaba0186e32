#ifndef TARVOLIN_PLATFORM_PREFAULT_H
#define TARVOLIN_PLATFORM_PREFAULT_H

#include <cstddef>

// Bringing a new block's memory in ahead of its use. The first touch of
// each page of fresh storage costs the system a fault and a page of zeros,
// a good share of the time of building a long chain; a block handed to
// PrefaultInBackground has its pages brought in by a thread of its own
// while its owner goes on using the block from its start. Only a help:
// the bytes stay as they are, nothing is reported, and where the system
// has no such thread or request nothing happens. One block at a time is
// brought in, and only by the owner's thread may these be called.

// Brings in the pages wholly inside [p, p + bytes), after waiting for the
// block before, if any.
void PrefaultInBackground(void* p, size_t bytes);
// Waits until no block is being brought in: to be called before storage
// handed over is freed.
void FinishPrefault();

#endif
