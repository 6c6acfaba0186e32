// The console reader and the decimal writer on their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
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

TEST(ConsoleReader, PromptIsVisibleBeforeEveryWait) {
    // Answers come through a pipe from a driver that sends each one only
    // once it sees the prompt; answers sent together are taken from what
    // the stream holds.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* in = fdopen(fds[0], "r");
    FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    Console console(in, out);
    auto shown = [&] {
        struct stat info;
        return fstat(fileno(out), &info) == 0 ? static_cast<long>(info.st_size) : -1L;
    };
    ASSERT_EQ(write(fds[1], "1\n2\n", 4), 4);
    EXPECT_EQ(console.ReadKey(), '1');
    console.DiscardLine();
    EXPECT_EQ(console.ReadKey(), '2');
    console.DiscardLine();
    std::fputs("prompt: ", out);
    bool seen = false;
    std::thread driver([&] {
        for (int i = 0; i < 500 && !seen; ++i) {
            seen = shown() == 8;
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(write(fds[1], "3\n", 2), 2);
        close(fds[1]);
    });
    EXPECT_EQ(console.ReadKey(), '3');  // waits for the driver
    driver.join();
    EXPECT_TRUE(seen);
    console.DiscardLine();
    EXPECT_EQ(console.ReadKey(), Console::kEndOfInput);
    std::fclose(in);
    std::fclose(out);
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
