#include "engine/listing/background_writer.h"

#include <new>

#include "platform/thread_start.h"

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
    ring_.reset(new (std::nothrow) char[kPieces * (kPieceBytes + kPieceSlack)]);
    if (!ring_) return false;
    handed_ = 0;
    written_[0] = written_[1] = 0;
    for (uint64_t& f : filled_) f = 0;
    closing_ = false;
    for (int32_t s = 0; s < count; ++s) {
        seats_[s] = {this, s};
        if (!StartThread(&thread_[s], &BackgroundWriter::WriterMain, &seats_[s])) break;
        ++threads_;
    }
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
        size_t length = length_[piece % kPieces];
        pthread_mutex_unlock(&lock_);
        if (length != 0) fwrite_unlocked(Buffer(piece), 1, length, streams_[stream]);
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

char* BackgroundWriter::PieceAt(uint64_t k) {
    pthread_mutex_lock(&lock_);
    while (k >= Slowest() + kPieces) pthread_cond_wait(&changed_, &lock_);
    pthread_mutex_unlock(&lock_);
    return Buffer(k);
}

void BackgroundWriter::Fill(uint64_t k, size_t length) {
    pthread_mutex_lock(&lock_);
    length_[k % kPieces] = length;
    filled_[k % kPieces] = k + 1;
    uint64_t before = handed_;
    while (filled_[handed_ % kPieces] == handed_ + 1) ++handed_;
    if (handed_ != before) pthread_cond_broadcast(&changed_);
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
