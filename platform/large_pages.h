#ifndef TARVOLIN_PLATFORM_LARGE_PAGES_H
#define TARVOLIN_PLATFORM_LARGE_PAGES_H

#include <cstddef>

// Tells the system that the bytes from p on are storage of long life used
// in full, so that it may back them with large pages: fewer page faults and
// fewer misses of the address cache when they are first touched and then
// read. Only a hint: the bytes stay as they are, nothing is reported, and
// where the system takes no such hint nothing happens.
void AdviseLargePages(void* p, size_t bytes);

#endif
