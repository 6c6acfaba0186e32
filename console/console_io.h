#ifndef TARVOLIN_CONSOLE_CONSOLE_IO_H
#define TARVOLIN_CONSOLE_CONSOLE_IO_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The keyboard and the screen. Input is taken a line at a time into the
// console's own buffer, as a terminal in line mode delivers it, either from
// a file descriptor or from a block of text in memory; a carriage return
// directly before a line end is dropped. The descriptor is read with
// read(2) into a buffer the console owns, and the output stream is flushed
// just before each such read, and only then: whenever the input at hand
// holds no complete line, so that each prompt is visible before the
// program can wait, while a prepared file of answers costs one flush per
// block read rather than one per line. The text in memory is never waited
// for, and reading it flushes nothing.
class Console {
public:
    static constexpr int kEndOfInput = -1;

    // Reads the descriptor in (not owned; standard input is 0) and writes
    // to out (not owned).
    Console(int in, FILE* out);
    // Reads the given text (not copied; it must outlive the console).
    Console(const char* text, size_t length, FILE* out);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    FILE* Out() const { return out_; }

    // Next character of the buffered line (0 to 255); when the line is used
    // up, waits for the next line. kEndOfInput once the input has ended.
    int ReadKey();
    // Drops what is left of the buffered line; never waits for a new line.
    void DiscardLine();

    enum class Number { kRead, kNotANumber, kEndOfInput };
    // Reads an integer as "%d" does: skips blanks and line ends (waiting for
    // lines), takes an optional sign and digits, and leaves the first other
    // character in the buffer. A value beyond 32 bits is held at the nearest
    // 32-bit limit. *value is changed only when a number was read.
    Number ReadInt(int32_t* value);

    // Clears the screen when the output is a terminal; writes nothing
    // otherwise.
    void ClearScreen();

    // Prints the message, waits for Enter (at once at end of input) and ends
    // the process with status 255.
    [[noreturn]] void Fatal(const char* message);

private:
    static constexpr size_t kLineCapacity = 4096;
    // One read(2) takes up to this much: what a pipe holds at a time.
    static constexpr size_t kInputCapacity = 65536;

    // Next character of the input (waiting for it when none is at hand), or
    // kEndOfInput.
    int SourceGet();
    // Reads the descriptor into the input buffer, flushing the output
    // first. Returns 0 at the end of input (or on a read error), which
    // then stays.
    int ReadMore();
    // Loads the next line (or the next part of a long line). Returns 0 at end
    // of input.
    int Refill();
    // Next character without taking it, waiting for a line when needed.
    int Peek();

    int in_ = -1;                 // the descriptor read, or -1 for the text
    bool ended_ = false;          // the descriptor's input has ended
    const char* input_;           // the input at hand: input_[inputPos_, inputEnd_)
    size_t inputPos_ = 0;
    size_t inputEnd_ = 0;
    int pushedBack_ = kEndOfInput - 1;  // a character read ahead from the source
    FILE* out_;
    char line_[kLineCapacity];
    size_t lineLength_ = 0;
    size_t linePos_ = 0;
    bool lineComplete_ = true;  // the buffered part ends with the line end
    char buffer_[kInputCapacity];  // what the descriptor delivered
};

// 1 when the key is the given lower-case letter in either case (the code
// with bit 5 set matches it); the end of input matches no letter.
inline int IsAnswer(int c, char letter) { return c != Console::kEndOfInput && (c | 32) == letter; }

#endif
