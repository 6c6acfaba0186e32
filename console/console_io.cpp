#include "console/console_io.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "console/console_text.h"

namespace {
constexpr int kNothingPushed = Console::kEndOfInput - 1;

// Whether the stream holds input it has already read from the system, so
// that taking the next line from it starts without a wait. Where that
// cannot be seen, it is taken as empty.
bool HoldsReadInput(FILE* in) {
#if defined(__GLIBC__)
    return in->_IO_read_ptr < in->_IO_read_end;
#else
    (void)in;
    return false;
#endif
}
}  // namespace

Console::Console(FILE* in, FILE* out) : in_(in), out_(out) {}

Console::Console(const char* text, size_t length, FILE* out)
    : text_(text), textLength_(length), out_(out) {}

int Console::SourceGet() {
    if (pushedBack_ != kNothingPushed) {
        int c = pushedBack_;
        pushedBack_ = kNothingPushed;
        return c;
    }
    if (in_ != nullptr) {
        int c = getc_unlocked(in_);
        return c == EOF ? kEndOfInput : c;
    }
    if (textPos_ < textLength_) return static_cast<unsigned char>(text_[textPos_++]);
    return kEndOfInput;
}

int Console::Refill() {
    // Input already at hand starts no wait: a prepared file or pipe of
    // answers then costs a flush per block read, not one per line.
    if (in_ == nullptr || !HoldsReadInput(in_)) fflush(out_);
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
    DiscardLine();
    ReadKey();
    fflush(out_);
    std::exit(255);
}
