#ifndef TARVOLIN_PLA_STORAGE_SHORTAGE_H
#define TARVOLIN_PLA_STORAGE_SHORTAGE_H

#include <new>

// How the companion ends when storage runs out where nothing can report it.
// Its small texts and lists (the command line, lines, words, messages, the
// written PLA) are standard strings and vectors, whose allocations cannot
// report a failure; while a ShortageLine lives, every failed allocation
// writes one line to standard error, "tarvolin-pla: NAME: not enough
// memory", and ends the process with status 1, before any exception could
// be thrown. Nothing has been written to standard output by then: each mode
// builds or checks all of its output before writing any of it.
//
// A ShortageLine is held only around the companion's own code (reading the
// command line, reading and expanding the PLA file, the messages and the
// text written), where no engine code runs. The engine allocates with
// nothrow new and reports a shortage by its results, falling back to
// plainer ways where it can: it runs with no handler at all.
//
// Within a ShortageLine, the reader's large arrays, taken with nothrow new
// and reported with their sizes, must not end the process: a NullOnShortage
// lifts the handler for its lifetime and puts back the one it found. Its
// scope must hold nothing that allocates with the throwing new (no string,
// no message): without the handler, such a failure would throw.
class ShortageLine {
public:
    // name: the PLA file the line names, or null for none; kept by pointer,
    // so the text must outlive the guard.
    explicit ShortageLine(const char* name = nullptr);
    // Puts back the handler and the name it found.
    ~ShortageLine();
    ShortageLine(const ShortageLine&) = delete;
    ShortageLine& operator=(const ShortageLine&) = delete;

private:
    std::new_handler keptHandler_;
    const char* keptName_;
};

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
