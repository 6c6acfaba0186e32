#ifndef TARVOLIN_BENCH_SCRATCH_FILE_H
#define TARVOLIN_BENCH_SCRATCH_FILE_H

#include <cstdint>
#include <cstdio>
#include <memory>

// A file for the listing benchmarks to write to, as the program writes its
// report: a new file in /tmp, so in the page cache, with a stream buffer of
// the report's size (kBufferBytes). Its name is removed as soon as it is
// open, so nothing is left behind; the file goes with the object.
class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Makes the file; false when it or its buffer cannot be had.
    bool Open();
    // Empties the file and returns its stream, at the start; the stream
    // stays this object's.
    FILE* Restart();
    // The bytes written since Restart, with the stream flushed.
    int64_t Bytes();

    static constexpr size_t kBufferBytes = size_t(1) << 20;

private:
    FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
};

#endif
