// The console reader and the decimal writer on their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "console/console_io.h"
#include "engine/listing/text_writer.h"

namespace {

struct Keys {
    std::string text;
    Console console;
    explicit Keys(std::string input) : text(std::move(input)), console(text.data(), text.size(), stderr) {}
};

TEST(ConsoleReader, CarriageReturnBeforeLineEndIsDropped) {
    Keys k(std::string("a\r\nb\rc\r") + "\r\n");
    std::string got;
    for (int c = k.console.ReadKey(); c != Console::kEndOfInput; c = k.console.ReadKey()) got += static_cast<char>(c);
    EXPECT_EQ(got, "a\nb\rc\r\n");  // a lone CR stays, a CR before LF goes
}

TEST(ConsoleReader, DiscardLineDropsTheRestOfALongLineWithoutWaiting) {
    Keys k(std::string(10000, '1') + "\n2\n");
    EXPECT_EQ(k.console.ReadKey(), '1');
    k.console.DiscardLine();
    EXPECT_EQ(k.console.ReadKey(), '2');
    k.console.DiscardLine();
    k.console.DiscardLine();  // nothing buffered: waits for nothing, drops nothing
    EXPECT_EQ(k.console.ReadKey(), Console::kEndOfInput);
}

TEST(ConsoleReader, ReadIntLikePercentD) {
    struct Case { const char* input; Console::Number result; int32_t value; int next; } cases[] = {
        {"  \n\n +2x", Console::Number::kRead, 2, 'x'},
        {"-17\n", Console::Number::kRead, -17, '\n'},
        {"99999999999999999999 ", Console::Number::kRead, INT32_MAX, ' '},
        {"-99999999999999999999", Console::Number::kRead, INT32_MIN, Console::kEndOfInput},
        {"abc", Console::Number::kNotANumber, 7, 'a'},
        {"-\n", Console::Number::kNotANumber, 7, '\n'},
        {" \n ", Console::Number::kEndOfInput, 7, Console::kEndOfInput},
    };
    for (const auto& c : cases) {
        Keys k(c.input);
        int32_t value = 7;
        EXPECT_EQ(k.console.ReadInt(&value), c.result) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_EQ(k.console.ReadKey(), c.next) << c.input;
    }
}

// A console reading a pipe and writing to a file, with a driver that
// sends the next input only once the file has the expected length.
class PipedConsole {
public:
    PipedConsole() {
        ok_ = pipe(fds_) == 0 && (out_ = std::tmpfile()) != nullptr;
        if (ok_) console_ = new Console(fds_[0], out_);
    }
    ~PipedConsole() {
        if (driver_.joinable()) driver_.join();
        delete console_;
        if (fds_[0] >= 0) close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
        if (out_ != nullptr) std::fclose(out_);
    }
    bool ok() const { return ok_; }
    Console& console() { return *console_; }
    FILE* out() const { return out_; }

    // What the file holds (what was flushed to it).
    long Shown() const {
        struct stat info;
        return fstat(fileno(out_), &info) == 0 ? static_cast<long>(info.st_size) : -1L;
    }
    void Send(const char* text) {
        size_t length = std::strlen(text);
        EXPECT_EQ(write(fds_[1], text, length), static_cast<ssize_t>(length));
    }
    // Sends the text from another thread once the file holds shown bytes
    // (or after five seconds); then, when told, ends the input.
    void SendWhenShown(long shown, const char* text, bool end) {
        driver_ = std::thread([this, shown, text, end] {
            for (int i = 0; i < 500 && !seen_; ++i) {
                seen_ = Shown() == shown;
                if (!seen_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            Send(text);
            if (end) {
                close(fds_[1]);
                fds_[1] = -1;
            }
        });
    }
    // Whether the driver saw the length it waited for.
    bool Seen() {
        if (driver_.joinable()) driver_.join();
        return seen_;
    }

private:
    bool ok_ = false;
    int fds_[2] = {-1, -1};
    FILE* out_ = nullptr;
    Console* console_ = nullptr;
    std::thread driver_;
    bool seen_ = false;
};

TEST(ConsoleReader, PromptIsVisibleBeforeEveryWait) {
    // Answers come through a pipe from a driver that sends each one only
    // once it sees the prompt; answers sent together are taken from what
    // the console holds, without a flush.
    PipedConsole p;
    ASSERT_TRUE(p.ok());
    p.Send("1\n2\n");
    EXPECT_EQ(p.console().ReadKey(), '1');
    p.console().DiscardLine();
    std::fputs("prompt: ", p.out());
    EXPECT_EQ(p.console().ReadKey(), '2');  // at hand: nothing waits, nothing is flushed
    EXPECT_EQ(p.Shown(), 0);
    p.console().DiscardLine();
    p.SendWhenShown(8, "3\n", true);
    EXPECT_EQ(p.console().ReadKey(), '3');  // waits for the driver
    EXPECT_TRUE(p.Seen());
    p.console().DiscardLine();
    EXPECT_EQ(p.console().ReadKey(), Console::kEndOfInput);
}

TEST(ConsoleReader, PromptIsVisibleWhileHalfALineIsPending) {
    // The input at hand ends in the middle of a line: taking that line
    // waits for the rest, so the prompt goes out first.
    PipedConsole p;
    ASSERT_TRUE(p.ok());
    p.Send("2\n\n1");
    EXPECT_EQ(p.console().ReadKey(), '2');
    p.console().DiscardLine();
    EXPECT_EQ(p.console().ReadKey(), '\n');
    p.console().DiscardLine();
    std::fputs("prompt: ", p.out());
    EXPECT_EQ(p.Shown(), 0);
    p.SendWhenShown(8, "0\n", true);
    EXPECT_EQ(p.console().ReadKey(), '1');
    EXPECT_TRUE(p.Seen());
    EXPECT_EQ(p.console().ReadKey(), '0');
    EXPECT_EQ(p.console().ReadKey(), '\n');
    EXPECT_EQ(p.console().ReadKey(), Console::kEndOfInput);
}

TEST(DecimalText, LikePrintf) {
    struct Case { int32_t v; int minDigits; const char* text; } cases[] = {
        {0, 1, "0"},   {0, 2, "00"},     {7, 2, "07"},           {99, 2, "99"},     {100, 2, "100"},
        {-5, 1, "-5"}, {-5, 2, "-5"},   {INT32_MAX, 1, "2147483647"}, {INT32_MIN, 1, "-2147483648"},
        {INT32_MIN, 2, "-2147483648"},
    };
    for (const auto& c : cases) {
        DecimalText text(c.v, c.minDigits);
        EXPECT_EQ(std::string(text.Start(), text.Length()), c.text) << c.v;
        char expected[16];
        std::snprintf(expected, sizeof expected, c.minDigits == 2 ? "%02d" : "%d", c.v);
        EXPECT_STREQ(expected, c.text);
    }
}

}  // namespace
