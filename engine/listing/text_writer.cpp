#include "engine/listing/text_writer.h"

#include <new>

#include "engine/listing/background_writer.h"

static_assert(kTextSlack <= BackgroundWriter::kPieceSlack, "a piece has the slack of the writer's buffer");
static_assert(TextWriter::kPieceBytes == BackgroundWriter::kPieceBytes, "the writer's pieces are the background's");

TextWriter::TextWriter(FILE* out, FILE* second) : out_(out), second_(second) {
    own_ = new (std::nothrow) char[kLargeSize + kTextSlack];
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
    piece_ = 0;
    UsePiece();
    return true;
}

void TextWriter::UsePiece() {
    buffer_ = background_->PieceAt(piece_);
    size_ = BackgroundWriter::kPieceBytes;
    used_ = 0;
}

bool TextWriter::ReservePieces(uint64_t count, uint64_t* first) {
    if (background_ == nullptr) return false;
    // The text so far is a piece of its own; the reserved ones follow it.
    if (used_ != 0) {
        background_->Fill(piece_, used_);
        ++piece_;
    }
    *first = piece_;
    piece_ += count;
    // No buffer until the reserved pieces are filled: the next write takes
    // the piece after them.
    size_ = 0;
    used_ = 0;
    return true;
}

char* TextWriter::PieceBuffer(uint64_t k) { return background_->PieceAt(k); }

void TextWriter::FillPiece(uint64_t k, size_t length) { background_->Fill(k, length); }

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
        if (size_ == 0) {
            // After reserved pieces: this piece is the one after them.
            UsePiece();
            return;
        }
        if (used_ == 0) return;
        background_->Fill(piece_, used_);
        ++piece_;
        UsePiece();
        return;
    }
    if (used_ == 0) return;
    Hand(buffer_, used_);
    used_ = 0;
}
