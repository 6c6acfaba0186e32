/*
 * Keeps an unlinked temporary file behind a stdio stream; Open must succeed before Restart or
 * Bytes.
 */
#include "bench/scratch_file.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

ScratchFile::~ScratchFile() {
    // buffer_ is freed only after this body, so fclose can still flush it.
    if (file_ != nullptr) std::fclose(file_);
}

bool ScratchFile::Open() {
    char path[] = "/tmp/tarvolin-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    unlink(path);
    buffer_.reset(new (std::nothrow) char[kBufferBytes]);
    file_ = buffer_ ? fdopen(fd, "w") : nullptr;
    if (file_ == nullptr) {
        // No stream took over the descriptor, so fclose will never close it.
        close(fd);
        return false;
    }
    setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
    return true;
}

FILE* ScratchFile::Restart() {
    std::fflush(file_);
    std::rewind(file_);
    if (ftruncate(fileno(file_), 0) != 0) std::clearerr(file_);
    return file_;
}

int64_t ScratchFile::Bytes() {
    std::fflush(file_);
    return static_cast<int64_t>(std::ftell(file_));
}
