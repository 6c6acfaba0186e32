#ifndef TARVOLIN_ENGINE_BACKGROUND_WRITER_H
#define TARVOLIN_ENGINE_BACKGROUND_WRITER_H

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Writes pieces of text to one or two streams from threads of its own, one
// per stream, so that making the next piece overlaps the system's writing of
// the last ones, and the two streams are written side by side. The text is
// the same as when the pieces are written one after another: each stream
// gets every piece, in the order handed over. The pieces live in a ring of
// kPieces buffers of kPieceBytes, all allocated by Start; the threads
// allocate nothing and touch nothing but their stream and the ring. Write
// errors are left in the streams' error flags, as a direct write leaves
// them. The streams are never owned, and must not be used by anyone else
// between Start and Finish. Only the thread that called Start may call the
// other members.
class BackgroundWriter {
public:
    static constexpr size_t kPieceBytes = size_t(1) << 20;
    // Enough pieces in flight for the streams to keep writing while the
    // next ones are made, yet few enough to stay a small share of a run
    // whose listing is worth writing in the background.
    static constexpr int32_t kPieces = 6;

    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Allocates the ring and starts a thread for each stream that is not
    // null. Returns true when writing runs in the background; false when
    // the ring or a thread could not be had, or both streams are null:
    // nothing is then started and nothing held.
    bool Start(FILE* first, FILE* second);
    bool Running() const { return threads_ != 0; }

    // The buffer to fill next, kPieceBytes long: it waits until every
    // stream has written what that buffer held before.
    char* Piece();
    // Hands over the first length bytes of the buffer Piece returned.
    void Hand(size_t length);
    // Waits until every piece handed over is written, and ends the
    // threads; the streams are then free again. Does nothing when not
    // running.
    void Finish();

private:
    // What a thread is started with: its writer and its stream.
    struct Seat {
        BackgroundWriter* owner;
        int32_t stream;
    };
    static void* WriterMain(void* seat);
    void WriteStream(int32_t stream);
    uint64_t Slowest() const;  // the pieces written by every stream

    FILE* streams_[2] = {nullptr, nullptr};
    Seat seats_[2] = {};
    pthread_t thread_[2] = {};
    int32_t threads_ = 0;
    std::unique_ptr<char[]> ring_;
    size_t length_[kPieces] = {};
    // Pieces handed over, and written by each stream, since Start; the
    // piece numbered k is in buffer k % kPieces. Guarded by lock_.
    uint64_t handed_ = 0;
    uint64_t written_[2] = {0, 0};
    bool closing_ = false;
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
};

#endif
