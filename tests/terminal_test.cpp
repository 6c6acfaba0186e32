// The built program in a real pseudo-terminal, typed at key by key.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/run_program.h"

namespace {

// The program started in dir, its input and output either a
// pseudo-terminal or two pipes (a program feeding it and one reading it).
class Terminal {
public:
    enum class Link { kPty, kPipes };

    explicit Terminal(const std::string& dir, Link link = Link::kPty) {
        if (link == Link::kPty) {
            pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
            keys_ = master_;
        } else {
            int in[2], out[2];
            if (pipe(in) != 0 || pipe(out) != 0) return;
            pid_ = fork();
            if (pid_ == 0) {
                dup2(in[0], 0);
                dup2(out[1], 1);
                for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            } else {
                close(in[0]);
                close(out[1]);
                master_ = out[0];
                keys_ = in[1];
            }
        }
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            execl(TARVOLIN_BINARY, TARVOLIN_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal() {
        if (keys_ >= 0 && keys_ != master_) close(keys_);
        if (master_ >= 0) close(master_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Reads the screen until text has arrived after the last match, giving
    // up after a few seconds; true when it arrived.
    bool WaitFor(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            size_t at = screen_.find(text, matched_);
            if (at != std::string::npos) {
                matched_ = at + text.size();
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return screen_.find(text, matched_) != std::string::npos;
            screen_.append(buffer, static_cast<size_t>(n));
        }
    }
    // Types the keys one at a time.
    void Type(const std::string& keys) {
        for (char c : keys) {
            ASSERT_EQ(write(keys_, &c, 1), 1);
        }
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& screen() const { return screen_; }

private:
    int master_ = -1;  // the program's output is read here
    int keys_ = -1;    // and its input written here (the same for a pty)
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string screen_;
    size_t matched_ = 0;
};

TEST(Terminal, TypicalRunTypedKeyByKey) {
    char pattern[] = "/tmp/tarvolin-tty-XXXXXX";
    std::string dir = mkdtemp(pattern);
    {
        Terminal t(dir);
        ASSERT_TRUE(t.started());
        const std::string clear = "\x1b[H\x1b[2J";
        ASSERT_TRUE(t.WaitFor(clear + "\t\t\t=== Tarvolin ===")) << t.screen();
        ASSERT_TRUE(t.WaitFor("Zadej prosim pocet vstupnich promennych (bitu): ")) << t.screen();
        t.Type("3\n");
        ASSERT_TRUE(t.WaitFor("prejete si je zadat ? [a/n] a\b")) << t.screen();
        t.Type("\n");
        const char answers[] = "01x10110";
        const char defaults[] = "001x1011";
        for (int k = 1; k <= 8; ++k) {
            std::string prompt = "Zadej " + std::to_string(k) + ". vystupni hodnotu funkce [x/0/1] : " +
                                 defaults[k - 1] + "\b";
            ASSERT_TRUE(t.WaitFor(prompt)) << t.screen();
            t.Type(std::string(1, answers[k - 1]) + "\n");
        }
        ASSERT_TRUE(t.WaitFor("Prejete si vypsat funkcni tabulku ? [a/n] n\b")) << t.screen();
        t.Type("\n");
        ASSERT_TRUE(t.WaitFor("~ca + ~ba + b~a")) << t.screen();
        ASSERT_TRUE(t.WaitFor("Chcete zadat dalsi rovnici ? [a/n] a\b")) << t.screen();
        t.Type("\n");  // another cycle, with the screen cleared again
        ASSERT_TRUE(t.WaitFor(clear + "\t\t\t=== Tarvolin ===")) << t.screen();
        ASSERT_TRUE(t.WaitFor("Zadej prosim pocet vstupnich promennych (bitu): ")) << t.screen();
        t.Type("1\nn\n");
        ASSERT_TRUE(t.WaitFor("Chcete zadat dalsi rovnici ? [a/n] a\b")) << t.screen();
        t.Type("n\n");
        ASSERT_TRUE(t.WaitFor("A to je konec, panove a damy ...")) << t.screen();
        t.Type("\n");
        EXPECT_EQ(t.Wait(), 0);
    }
    EXPECT_EQ(ReadFileText(dir + "/sollution.txt"), std::string(kTypicalTable) + kTypicalGenerations + kTypicalChart);
    std::filesystem::remove_all(dir);
}

TEST(Terminal, PromptShowsWhileAPipePausesInMidLine) {
    // Through pipes the console is fully buffered, and a line only half
    // delivered must still let the prompt out before the program waits.
    char pattern[] = "/tmp/tarvolin-pipe-XXXXXX";
    std::string dir = mkdtemp(pattern);
    {
        Terminal t(dir, Terminal::Link::kPipes);
        ASSERT_TRUE(t.started());
        t.Type("2\n\n1");
        ASSERT_TRUE(t.WaitFor("Zadej 1. vystupni hodnotu funkce [x/0/1] : 0\b")) << t.screen();
        t.Type("\n0\nx\n1\n\nn\n");  // the other outputs, no table, no further function
        ASSERT_TRUE(t.WaitFor("A to je konec, panove a damy ...\n")) << t.screen();
        t.Type("\n");
        EXPECT_EQ(t.Wait(), 0);
    }
    EXPECT_EQ(ReadFileText(dir + "/sollution.txt").substr(0, 28), "\nVypis funkce :\n00 - 00 - 1\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
