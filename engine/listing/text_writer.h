#ifndef TARVOLIN_ENGINE_LISTING_TEXT_WRITER_H
#define TARVOLIN_ENGINE_LISTING_TEXT_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Writing text to a stream: the few shapes the program prints ("%d",
// "%02d", single characters, fixed texts), either straight to the stream or
// through a TextWriter that gathers a listing in large pieces. Nothing here
// locks or flushes the stream; write errors are left in its error flag. The
// stream is never owned.

// Formats v in decimal as "%d" does (with minDigits 2, zero-padded as "%02d"
// does) into the bytes that end at end, which must have room for 12. Returns
// where the text starts.
char* FormatDecimal(int32_t v, int minDigits, char* end);

// Straight to the stream, for the dialog and the short blocks.
void WriteBytes(FILE* out, const char* bytes, size_t length);
void WriteText(FILE* out, const char* text);  // a NUL-terminated text as it stands
inline void WriteChar(FILE* out, char c) { putc_unlocked(c, out); }
void WriteDecimal(FILE* out, int32_t v);           // as "%d"
void WriteDecimalTwoDigits(FILE* out, int32_t v);  // as "%02d": at least two digits

// Bytes that a padded text (see TextWriter::PaddedBytes) may be read past
// its end, and the longest text copied in pieces of that size (longer ones
// go to memcpy).
constexpr size_t kTextSlack = 32;
constexpr size_t kPaddedCopyLimit = 256;

// Copies length bytes in pieces of kTextSlack: reads and writes up to
// kTextSlack - 1 bytes past the end of both.
inline void CopyPadded(char* to, const char* from, size_t length) {
    for (size_t i = 0; i < length; i += kTextSlack) std::memcpy(to + i, from + i, kTextSlack);
}
// The same for a text of any length: a long one is copied exactly.
inline void CopyWithSlack(char* to, const char* from, size_t length) {
    if (length <= kPaddedCopyLimit)
        CopyPadded(to, from, length);
    else
        std::memcpy(to, from, length);
}
// Writes v in decimal as "%d" does into any sink with Bytes.
template <typename Sink>
void DecimalTo(Sink& out, int32_t v) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* p = FormatDecimal(v, 1, end);
    out.Bytes(p, static_cast<size_t>(end - p));
}

class BackgroundWriter;

// Collects listing text in a buffer of its own and hands it to the stream,
// or to both of two streams, in large pieces; Flush and the destructor hand
// over the rest. A null stream is left out. The buffer is kLargeSize bytes
// from the heap, which lets the streams pass the pieces on without copying
// them, or kSmallSize bytes of its own when the heap has none to give. A
// long text may instead be written in the background (WriteInBackground).
// The text is the same in every case.
class TextWriter {
public:
    explicit TextWriter(FILE* out, FILE* second = nullptr);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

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
    // The same for bytes that may be read up to kTextSlack bytes past
    // their end: short texts are then copied in whole pieces, without a
    // call.
    void PaddedBytes(const char* bytes, size_t length) {
        if (length <= kPaddedCopyLimit && size_ - used_ >= length + kTextSlack) {
            CopyPadded(buffer_ + used_, bytes, length);
            used_ += length;
            return;
        }
        Bytes(bytes, length);
    }
    // Writes v in decimal as "%d" does.
    void Decimal(int32_t v);
    // Writes ", " and then v in decimal.
    void SeparatorAndDecimal(int32_t v) {
        if (size_ - used_ < 2) Flush();
        buffer_[used_] = ',';
        buffer_[used_ + 1] = ' ';
        used_ += 2;
        Decimal(v);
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
    // For making text straight into the background writer's pieces, from
    // any number of threads: hands over what is buffered and returns that
    // writer, or null when there is none. The pieces to fill start at its
    // NextPiece(), and must all be filled, in order of their numbers or
    // not, before this writer is used again; it then goes on after them.
    BackgroundWriter* Pieces();
    // Whether the text is written in the background.
    bool InBackground() const { return background_ != nullptr; }

private:
    static constexpr size_t kLargeSize = size_t(1) << 20;
    static constexpr size_t kSmallSize = size_t(1) << 14;
    void Hand(const char* bytes, size_t length);
    FILE* out_;
    FILE* second_;
    char* own_;        // the heap's buffer, or small_
    char* buffer_;     // own_, or the background writer's piece
    size_t size_;
    BackgroundWriter* background_ = nullptr;  // owned; null when writing directly
    uint64_t piece_ = 0;                      // the background piece buffer_ is
    size_t used_ = 0;
    char small_[kSmallSize];
};

#endif
