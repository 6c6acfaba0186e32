#ifndef TARVOLIN_ENGINE_LISTING_TEXT_WRITER_H
#define TARVOLIN_ENGINE_LISTING_TEXT_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/listing/text_sink.h"

class BackgroundWriter;

// Collects listing text in a buffer of its own and hands it to the stream,
// or to both of two streams, in large pieces; Flush and the destructor hand
// over the rest. A null stream is left out; the streams are never owned,
// never locked and never flushed here, and write errors are left in their
// error flags. The buffer is kLargeSize bytes from the heap, which lets the
// streams pass the pieces on without copying them, or kSmallSize bytes of
// its own when the heap has none to give. A long text may instead be
// written in the background (WriteInBackground). The text is the same in
// every case.
class TextWriter : public TextSink<TextWriter> {
public:
    explicit TextWriter(FILE* out, FILE* second = nullptr);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // The sink (engine/listing/text_sink.h). Room serves short texts only
    // (the decimals and patterns, at most kTextSlack bytes); Bytes and
    // PaddedBytes take texts of any length.
    char* Room(size_t length) {
        if (size_ - used_ < length) Flush();
        return buffer_ + used_;
    }
    void Took(size_t length) { used_ += length; }
    void Char(char c) {
        if (used_ == size_) Flush();
        buffer_[used_++] = c;
    }
    void Bytes(const char* bytes, size_t length) {
        if (length <= 16 && length <= size_ - used_) {
            // Short pieces are the common case; copy them without a call.
            for (size_t i = 0; i < length; ++i) buffer_[used_ + i] = bytes[i];
            used_ += length;
            return;
        }
        if (length > size_ - used_) {
            Flush();
            if (length > size_) {
                Hand(bytes, length);
                return;
            }
        }
        std::memcpy(buffer_ + used_, bytes, length);
        used_ += length;
    }
    void PaddedBytes(const char* bytes, size_t length) {
        if (length <= kPaddedCopyLimit && size_ - used_ >= length) {
            CopyPadded(buffer_ + used_, bytes, length);
            used_ += length;
            return;
        }
        Bytes(bytes, length);
    }

    // Hands the buffered text on: to the streams, or to the background
    // writer.
    void Flush();

    // From now on until destruction the pieces are written by a
    // BackgroundWriter, a thread per stream, while the next ones are made;
    // the streams must then be left to this writer. Returns true when that
    // runs; false when its storage or threads cannot be had, and the text
    // is then written as before.
    bool WriteInBackground();
    // Whether the text is written in the background.
    bool InBackground() const { return background_ != nullptr; }

    // Pieces of text made by several threads at once, in the background
    // only. ReservePieces hands over what is buffered and reserves count
    // pieces that follow it, numbered from *first on; false when the text
    // is not written in the background. From any thread then, PieceBuffer
    // gives the buffer of a reserved piece (kPieceBytes long, and
    // kTextSlack more that may be written but is never written out; it
    // waits until the streams have room for it) and FillPiece says how many
    // bytes of it are text. Every reserved piece is filled, in any order,
    // before the writer is used again; its text then goes on after them.
    static constexpr size_t kPieceBytes = size_t(1) << 20;
    bool ReservePieces(uint64_t count, uint64_t* first);
    char* PieceBuffer(uint64_t k);
    void FillPiece(uint64_t k, size_t length);

private:
    static constexpr size_t kLargeSize = size_t(1) << 20;
    static constexpr size_t kSmallSize = size_t(1) << 14;
    void Hand(const char* bytes, size_t length);
    // Makes buffer_ the background writer's piece piece_.
    void UsePiece();
    FILE* out_;
    FILE* second_;
    char* own_;        // the heap's buffer, or small_; kTextSlack bytes past its size
    char* buffer_;     // own_, or the background writer's piece
    size_t size_;
    BackgroundWriter* background_ = nullptr;  // owned; null when writing directly
    uint64_t piece_ = 0;                      // the background piece buffer_ is, or is to be
    size_t used_ = 0;
    char small_[kSmallSize + kTextSlack];
};

#endif
