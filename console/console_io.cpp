/*
 * Feeds the dialog from a descriptor or a text in memory through two buffers. SourceGet takes
 * characters from the input at hand and calls ReadMore when it runs out; Refill gathers them into
 * one line, or one part of a line longer than line_; Peek, ReadKey and ReadInt consume that line.
 * Callers use DiscardLine between answers so that leftovers are not taken as the next answer.
 */
#include "console/console_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "console/console_text.h"

namespace {
// Lies outside both the character codes and kEndOfInput, since either can be pushed back. The
// header starts pushedBack_ at the same value, so the two must change together.
constexpr int kNothingPushed = Console::kEndOfInput - 1;
}  // namespace

Console::Console(int in, FILE* out) : in_(in), input_(buffer_), out_(out) {}

Console::Console(const char* text, size_t length, FILE* out)
    : input_(text), inputEnd_(length), out_(out) {}

int Console::ReadMore() {
    if (in_ < 0 || ended_) return 0;
    // The one place that can wait for the user: what was printed must be
    // on the screen first.
    fflush(out_);
    ssize_t got;
    // A signal that arrives before any byte makes read fail with EINTR, which must not count as
    // the end of input.
    do {
        got = read(in_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        ended_ = true;
        return 0;
    }
    inputPos_ = 0;
    inputEnd_ = static_cast<size_t>(got);
    return 1;
}

int Console::SourceGet() {
    if (pushedBack_ != kNothingPushed) {
        int c = pushedBack_;
        pushedBack_ = kNothingPushed;
        return c;
    }
    if (inputPos_ == inputEnd_ && !ReadMore()) return kEndOfInput;
    // Without the cast a byte of 255 could come out as -1 and look like kEndOfInput.
    return static_cast<unsigned char>(input_[inputPos_++]);
}

int Console::Refill() {
    lineLength_ = 0;
    linePos_ = 0;
    lineComplete_ = false;
    while (lineLength_ < kLineCapacity) {
        int c = SourceGet();
        if (c == kEndOfInput) break;
        if (c == '\r') {
            int after = SourceGet();
            if (after == '\n') {
                c = '\n';
            } else {
                // The character after a lone carriage return is kept for the next SourceGet, even
                // across a Refill. So "\r\r\n" becomes "\r\n": the first return is stored, the
                // second is dropped.
                pushedBack_ = after;
            }
        }
        line_[lineLength_++] = static_cast<char>(c);
        if (c == '\n') {
            lineComplete_ = true;
            break;
        }
    }
    return lineLength_ != 0;
}

int Console::Peek() {
    if (linePos_ == lineLength_ && !Refill()) return kEndOfInput;
    return static_cast<unsigned char>(line_[linePos_]);
}

int Console::ReadKey() {
    int c = Peek();
    if (c != kEndOfInput) ++linePos_;
    return c;
}

void Console::DiscardLine() {
    // Saved before the line is marked complete below; that mark makes a second call return at once
    // instead of eating the next line.
    bool complete = lineComplete_;
    linePos_ = lineLength_ = 0;
    lineComplete_ = true;
    if (complete) return;
    // Only part of a long line was buffered: the rest of it has already
    // been delivered, so drop it too.
    for (;;) {
        int c = SourceGet();
        if (c == kEndOfInput || c == '\n') return;
    }
}

static bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

Console::Number Console::ReadInt(int32_t* value) {
    int c = Peek();
    while (c != kEndOfInput && IsBlank(c)) {
        ++linePos_;
        c = Peek();
    }
    if (c == kEndOfInput) return Number::kEndOfInput;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++linePos_;
        c = Peek();
    }
    if (c < '0' || c > '9') return Number::kNotANumber;
    int64_t magnitude = 0;
    while (c >= '0' && c <= '9') {
        // Growth stops once the value passes 2^40, so the product cannot overflow 64 bits. Later
        // digits are still consumed, and the result is far beyond 32 bits already, so the limits
        // below give the same answer.
        if (magnitude <= INT64_C(1) << 40) magnitude = magnitude * 10 + (c - '0');
        ++linePos_;
        c = Peek();
    }
    if (negative) magnitude = -magnitude;
    if (magnitude > INT32_MAX) magnitude = INT32_MAX;
    if (magnitude < INT32_MIN) magnitude = INT32_MIN;
    *value = static_cast<int32_t>(magnitude);
    return Number::kRead;
}

void Console::ClearScreen() {
    if (isatty(fileno(out_))) WriteText(out_, "\x1b[H\x1b[2J");
}

void Console::Fatal(const char* message) {
    WriteText(out_, message);
    // A character left over from the last answer would otherwise satisfy ReadKey, and the process
    // would end without waiting.
    DiscardLine();
    ReadKey();
    fflush(out_);
    std::exit(255);
}
