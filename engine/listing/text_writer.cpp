#include "engine/listing/text_writer.h"

#include <new>

#include "engine/listing/background_writer.h"

namespace {
// "00" to "99", two characters each.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kPairs;
}  // namespace

char* FormatDecimal(int32_t v, int minDigits, char* end) {
    char* p = end;
    // Work in unsigned so that the most negative value has a magnitude.
    uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    while (magnitude >= 100) {
        uint32_t pair = magnitude % 100;
        magnitude /= 100;
        p -= 2;
        p[0] = kPairs.text[2 * pair];
        p[1] = kPairs.text[2 * pair + 1];
    }
    if (magnitude >= 10) {
        p -= 2;
        p[0] = kPairs.text[2 * magnitude];
        p[1] = kPairs.text[2 * magnitude + 1];
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    // As in printf, the width counts the sign too.
    while (end - p < minDigits - (v < 0 ? 1 : 0)) *--p = '0';
    if (v < 0) *--p = '-';
    return p;
}

void WriteBytes(FILE* out, const char* bytes, size_t length) {
    if (length != 0) fwrite_unlocked(bytes, 1, length, out);
}

void WriteText(FILE* out, const char* text) { WriteBytes(out, text, std::strlen(text)); }

static void WriteDecimalPadded(FILE* out, int32_t v, int minDigits) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* start = FormatDecimal(v, minDigits, end);
    WriteBytes(out, start, static_cast<size_t>(end - start));
}

void WriteDecimal(FILE* out, int32_t v) { WriteDecimalPadded(out, v, 1); }

void WriteDecimalTwoDigits(FILE* out, int32_t v) { WriteDecimalPadded(out, v, 2); }

void TextWriter::Decimal(int32_t v) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* p = FormatDecimal(v, 1, end);
    size_t length = static_cast<size_t>(end - p);
    if (size_ - used_ < length) Flush();
    for (size_t i = 0; i < length; ++i) buffer_[used_ + i] = p[i];
    used_ += length;
}

TextWriter::TextWriter(FILE* out, FILE* second) : out_(out), second_(second) {
    own_ = new (std::nothrow) char[kLargeSize];
    size_ = kLargeSize;
    if (own_ == nullptr) {
        own_ = small_;
        size_ = kSmallSize;
    }
    buffer_ = own_;
}

TextWriter::~TextWriter() {
    Flush();
    delete background_;  // waits until the streams have every piece
    if (own_ != small_) delete[] own_;
}

bool TextWriter::WriteInBackground() {
    if (background_ != nullptr) return true;
    // What is buffered goes to the streams before their threads have them.
    Flush();
    BackgroundWriter* writer = new (std::nothrow) BackgroundWriter;
    if (writer == nullptr) return false;
    if (!writer->Start(out_, second_)) {
        delete writer;
        return false;
    }
    background_ = writer;
    // The writer's pieces take the place of the buffer.
    if (own_ != small_) delete[] own_;
    own_ = small_;
    size_ = 0;
    Flush();
    return true;
}

BackgroundWriter* TextWriter::Pieces() {
    if (background_ == nullptr) return nullptr;
    if (used_ != 0) background_->Fill(piece_, used_);
    // Empty: the next piece of text resumes after the ones filled meanwhile.
    used_ = 0;
    size_ = 0;
    return background_;
}

void TextWriter::Hand(const char* bytes, size_t length) {
    if (background_ != nullptr) {
        // The pieces are the writer's: a long text is copied into them.
        while (length != 0) {
            if (used_ == size_) Flush();
            size_t part = length < size_ - used_ ? length : size_ - used_;
            std::memcpy(buffer_ + used_, bytes, part);
            used_ += part;
            bytes += part;
            length -= part;
        }
        return;
    }
    if (out_ != nullptr) fwrite_unlocked(bytes, 1, length, out_);
    if (second_ != nullptr) fwrite_unlocked(bytes, 1, length, second_);
}

void TextWriter::Flush() {
    if (background_ != nullptr) {
        if (used_ != 0) {
            background_->Fill(piece_, used_);
            ++piece_;
        } else if (size_ == 0) {
            piece_ = background_->NextPiece();
        } else {
            return;
        }
        buffer_ = background_->PieceAt(piece_);
        size_ = BackgroundWriter::kPieceBytes;
        used_ = 0;
        return;
    }
    if (used_ == 0) return;
    Hand(buffer_, used_);
    used_ = 0;
}
