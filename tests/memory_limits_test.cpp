// The built program under address-space limits: every run ends in bounded
// time with the complete result, a result that says it is incomplete, or
// the fatal message; never a partial result passed off as whole, and never
// more console than the run without a limit writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/listing/output_texts.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/test_functions.h"

namespace {

// 20 variables: 20 cubes of the 6 low variables, their high 14 bits the
// first 20 codes of even parity, so that no two cubes merge: 20 primes,
// whose exhaustive search would take 2^20 subsets of 2^20 states.
std::string SeparateCubes() {
    std::string outputs(size_t(1) << 20, '0');
    int cubes = 0;
    for (uint32_t code = 0; cubes < 20; ++code) {
        if (__builtin_popcount(code) % 2 != 0) continue;
        for (uint32_t low = 0; low < 64; ++low) outputs[(code << 6) | low] = '1';
        ++cubes;
    }
    return outputs;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(MemoryLimits, EveryRunEndsWholeOrSaysWhatIsMissing) {
#ifdef TARVOLIN_SANITIZED
    GTEST_SKIP() << "the address checker needs far more address space than these limits";
#endif
    const std::string tautology12 = DialogInput(12, std::string(1 << 12, '1'));
    const std::string tautology14 = DialogInput(14, std::string(1 << 14, '1'));
    const std::string cubes = DialogInput(20, SeparateCubes());
    struct Case { const char* name; const std::string& input; int64_t megabytes; std::string whole; } cases[] = {
        {"12-variable tautology", tautology12, 20, std::string(12, '-') + " = \n\n\n" + kRemark},
        {"12-variable tautology", tautology12, 30, std::string(12, '-') + " = \n\n\n" + kRemark},
        {"12-variable tautology", tautology12, 60, std::string(12, '-') + " = \n\n\n" + kRemark},
        {"14-variable tautology", tautology14, 30, std::string(14, '-') + " = \n\n\n" + kRemark},
        {"14-variable tautology", tautology14, 60, std::string(14, '-') + " = \n\n\n" + kRemark},
        {"14-variable tautology", tautology14, 120, std::string(14, '-') + " = \n\n\n" + kRemark},
        {"20 separate cubes", cubes, 8, "\n\n" + std::string(kRemark)},
        {"20 separate cubes", cubes, 10, "\n\n" + std::string(kRemark)},
        {"20 separate cubes", cubes, 12, "\n\n" + std::string(kRemark)},
        {"20 separate cubes", cubes, 16, "\n\n" + std::string(kRemark)},
    };
    int outcomes[2] = {0, 0};  // whole, and cut short
    // What each input writes to the console without a limit: no run under
    // one writes more.
    std::map<const std::string*, int64_t> unlimitedBytes;
    for (const auto& c : cases) {
        RunLimits limits;
        limits.consoleTailBytes = 1 << 16;
        limits.keepReport = false;
        limits.timeoutSeconds = 60;
        if (unlimitedBytes.count(&c.input) == 0) {
            ProgramRun run = RunProgramWith(c.input, limits);
            ASSERT_EQ(run.status, 0) << c.name;
            unlimitedBytes[&c.input] = run.consoleBytes;
        }
        limits.addressSpaceBytes = c.megabytes << 20;
        ProgramRun run = RunProgramWith(c.input, limits);
        std::string what = std::string(c.name) + " at " + std::to_string(c.megabytes) + " MB";
        ASSERT_FALSE(run.timedOut) << what;
        EXPECT_LE(run.consoleBytes, unlimitedBytes[&c.input]) << what;
        if (run.status == 255) {
            EXPECT_TRUE(EndsWith(run.console, "chyba pri vytvareni vetve reseni\n")) << what;
            std::printf("%-24s %4lld MB: fatal, %.1f s\n", c.name, static_cast<long long>(c.megabytes), run.seconds);
            continue;
        }
        ASSERT_EQ(run.status, 0) << what << "\n" << run.console.substr(run.console.size() - 300);
        EXPECT_TRUE(EndsWith(run.console, kGoodbye)) << what;
        bool saysIncomplete = run.console.find(kOutOfMemoryWarning) != std::string::npos;
        bool entryFailed = run.console.find(kEntryError) != std::string::npos;
        bool whole = run.console.find(c.whole) != std::string::npos;
        if (whole && c.whole.rfind("\n\n", 0) == 0) {
            // The separate cubes: a sum of all 20 of them.
            size_t sumEnd = run.console.rfind(" = \n");
            size_t sumStart = run.console.rfind("\n\n", sumEnd);
            std::string sum = run.console.substr(sumStart, sumEnd - sumStart);
            size_t terms = 1;
            for (size_t at = sum.find(" + "); at != std::string::npos; at = sum.find(" + ", at + 1)) ++terms;
            whole = sumEnd != std::string::npos && terms == 20;
        }
        EXPECT_TRUE(whole || saysIncomplete || entryFailed) << what << "\n" << run.console.substr(run.console.size() - 300);
        std::printf("%-24s %4lld MB: %s, %.1f s\n", c.name, static_cast<long long>(c.megabytes),
                    whole ? "whole" : saysIncomplete ? "says incomplete" : "entry failed", run.seconds);
        ++outcomes[whole ? 0 : 1];
    }
    // The limits reach both kinds of outcome.
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

}  // namespace
