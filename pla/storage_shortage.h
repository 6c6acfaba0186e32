#ifndef TARVOLIN_PLA_STORAGE_SHORTAGE_H
#define TARVOLIN_PLA_STORAGE_SHORTAGE_H

#include <new>

// How the companion ends when storage runs out. Its small texts and lists
// (lines, words, messages, the written PLA) are standard strings and
// vectors, whose allocations cannot report a failure; InstallShortageLine
// makes every failed allocation write one line to standard error,
// "tarvolin-pla: NAME: not enough memory", and end the process with status
// 1, before any exception could be thrown. Nothing has been written to
// standard output by then: each mode builds or checks all of its output
// before writing any of it.
//
// Allocations made with nothrow new that report their failure themselves
// (the engine's, and the companion's large arrays of states and cubes) must
// not be ended that way: a NullOnShortage lifts the handler for its lifetime
// and puts back the one it found. Its scope must hold nothing that
// allocates with the throwing new (no string, no message): without the
// handler, such a failure would throw.
void InstallShortageLine();
// The name the line gives (the PLA file being read); kept by pointer, so
// the text must outlive the process's use of it. Null gives no name.
void SetShortageName(const char* name);

class NullOnShortage {
public:
    NullOnShortage() : kept_(std::set_new_handler(nullptr)) {}
    ~NullOnShortage() { std::set_new_handler(kept_); }
    NullOnShortage(const NullOnShortage&) = delete;
    NullOnShortage& operator=(const NullOnShortage&) = delete;

private:
    std::new_handler kept_;  // put back by the destructor
};

#endif
