#include "engine/background_writer.h"

#include <csignal>
#include <initializer_list>
#include <new>

namespace {

// A writer thread needs little more than the system's write: this much
// stack keeps the address space of a run small.
constexpr size_t kThreadStackBytes = size_t(256) << 10;

}  // namespace

BackgroundWriter::~BackgroundWriter() {
    Finish();
    pthread_cond_destroy(&changed_);
    pthread_mutex_destroy(&lock_);
}

bool BackgroundWriter::Start(FILE* first, FILE* second) {
    Finish();
    FILE* given[2] = {first, second};
    int32_t count = 0;
    for (FILE* stream : given)
        if (stream != nullptr) streams_[count++] = stream;
    if (count == 0) return false;
    ring_.reset(new (std::nothrow) char[kPieces * kPieceBytes]);
    if (!ring_) return false;
    handed_ = 0;
    written_[0] = written_[1] = 0;
    closing_ = false;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        ring_.reset();
        return false;
    }
    pthread_attr_setstacksize(&attributes, kThreadStackBytes);
    // Signals sent to the process stay with the thread that runs the
    // program: the threads start with them blocked, and the caller's mask
    // is put back after. The signals a write itself raises (a closed pipe,
    // an oversized file) and those of faults act as they would in the
    // program's own thread.
    sigset_t blocked, before;
    sigfillset(&blocked);
    for (int own : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&blocked, own);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    for (int32_t s = 0; s < count; ++s) {
        seats_[s] = {this, s};
        if (pthread_create(&thread_[s], &attributes, &BackgroundWriter::WriterMain, &seats_[s]) != 0) break;
        ++threads_;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (threads_ == count) return true;
    // A stream without its thread: the others end, having written nothing.
    Finish();
    return false;
}

void* BackgroundWriter::WriterMain(void* seat) {
    Seat* s = static_cast<Seat*>(seat);
    s->owner->WriteStream(s->stream);
    return nullptr;
}

void BackgroundWriter::WriteStream(int32_t stream) {
    pthread_mutex_lock(&lock_);
    for (;;) {
        while (written_[stream] == handed_ && !closing_) pthread_cond_wait(&changed_, &lock_);
        if (written_[stream] == handed_) break;  // closing, and all written
        uint64_t piece = written_[stream];
        pthread_mutex_unlock(&lock_);
        size_t slot = static_cast<size_t>(piece % kPieces);
        if (length_[slot] != 0) fwrite_unlocked(ring_.get() + slot * kPieceBytes, 1, length_[slot], streams_[stream]);
        pthread_mutex_lock(&lock_);
        written_[stream] = piece + 1;
        pthread_cond_broadcast(&changed_);
    }
    pthread_mutex_unlock(&lock_);
}

uint64_t BackgroundWriter::Slowest() const {
    uint64_t slowest = written_[0];
    for (int32_t s = 1; s < threads_; ++s)
        if (written_[s] < slowest) slowest = written_[s];
    return slowest;
}

char* BackgroundWriter::Piece() {
    pthread_mutex_lock(&lock_);
    while (handed_ - Slowest() >= static_cast<uint64_t>(kPieces)) pthread_cond_wait(&changed_, &lock_);
    uint64_t piece = handed_;
    pthread_mutex_unlock(&lock_);
    return ring_.get() + static_cast<size_t>(piece % kPieces) * kPieceBytes;
}

void BackgroundWriter::Hand(size_t length) {
    length_[static_cast<size_t>(handed_ % kPieces)] = length;
    pthread_mutex_lock(&lock_);
    ++handed_;
    pthread_cond_broadcast(&changed_);
    pthread_mutex_unlock(&lock_);
}

void BackgroundWriter::Finish() {
    if (threads_ != 0) {
        pthread_mutex_lock(&lock_);
        closing_ = true;
        pthread_cond_broadcast(&changed_);
        pthread_mutex_unlock(&lock_);
        for (int32_t s = 0; s < threads_; ++s) pthread_join(thread_[s], nullptr);
        threads_ = 0;
    }
    ring_.reset();
    streams_[0] = streams_[1] = nullptr;
}
