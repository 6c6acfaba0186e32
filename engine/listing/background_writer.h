#ifndef TARVOLIN_ENGINE_LISTING_BACKGROUND_WRITER_H
#define TARVOLIN_ENGINE_LISTING_BACKGROUND_WRITER_H

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Writes numbered pieces of text to one or two streams from threads of its
// own, one per stream, so that making the next pieces overlaps the
// system's writing of the last ones, and the two streams are written side
// by side. Each stream gets every piece, in the order of their numbers, so
// the text is the same as when the pieces are written one after another.
// Pieces may be filled out of order, by several threads at once: piece k
// is written once it and every piece before it are filled.
//
// The pieces live in a ring of kPieces buffers, allocated by Start, each
// kPieceBytes long with kPieceSlack more bytes after it that may be
// written but are never written out. The threads allocate nothing and
// touch nothing but their stream and the ring. Write errors are left in
// the streams' error flags, as a direct write leaves them. The streams
// are never owned, and must not be used by anyone else between Start and
// Finish. Start and Finish belong to the thread that owns the writer;
// PieceAt and Fill may be called from any thread.
class BackgroundWriter {
public:
    static constexpr size_t kPieceBytes = size_t(1) << 20;
    static constexpr size_t kPieceSlack = 64;
    // Enough pieces in flight for the makers to keep working while the
    // streams write, yet few enough to stay a small share of a run whose
    // listing is worth writing in the background.
    static constexpr int32_t kPieces = 8;

    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Allocates the ring and starts a thread for each stream that is not
    // null. Returns true when writing runs in the background; false when
    // the ring or a thread could not be had, or both streams are null:
    // nothing is then started and nothing held.
    bool Start(FILE* first, FILE* second);

    // The buffer of piece k: it waits until every stream has written the
    // piece that held the buffer before.
    char* PieceAt(uint64_t k);
    // Says that piece k holds its first length bytes (at most kPieceBytes).
    // Each piece is filled once.
    void Fill(uint64_t k, size_t length);
    // Waits until every piece filled in order is written, and ends the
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
    char* Buffer(uint64_t k) const { return ring_.get() + static_cast<size_t>(k % kPieces) * (kPieceBytes + kPieceSlack); }

    FILE* streams_[2] = {nullptr, nullptr};
    Seat seats_[2] = {};
    pthread_t thread_[2] = {};
    int32_t threads_ = 0;
    std::unique_ptr<char[]> ring_;
    // Guarded by lock_: for each buffer, the length of its piece and the
    // number of that piece plus one once it is filled (0 before); the
    // pieces filled in order, and written by each stream, since Start.
    size_t length_[kPieces] = {};
    uint64_t filled_[kPieces] = {};
    uint64_t handed_ = 0;
    uint64_t written_[2] = {0, 0};
    bool closing_ = false;
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
};

#endif
