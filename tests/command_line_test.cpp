// The two commands' --help and --version, as command-line tools answer them,
// and the program's other arguments passed over as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_companion.h"
#include "tests/support/run_program.h"
#include "tarvolin/version.h"

namespace {

TEST(CommandLine, HelpAndVersionEndBeforeTheDialog) {
    const std::string program = TARVOLIN_BINARY, companion = TARVOLIN_PLA_BINARY;
    // What standard output starts with, or (whole) holds.
    struct Case { std::string command; std::string starts; bool whole; } cases[] = {
        {program + " --version", std::string("tarvolin ") + TARVOLIN_VERSION + "\n", true},
        {program + " --help", "Pouziti: tarvolin [--help | --version]\n", false},
        {program + " extra --version --help", std::string("tarvolin ") + TARVOLIN_VERSION + "\n", true},
        {companion + " --version", std::string("tarvolin-pla ") + TARVOLIN_VERSION + "\n", true},
        {companion + " --help", "Usage: tarvolin-pla FILE [OUTPUT] [--complement]\n", false},
    };
    for (const Case& c : cases) {
        CompanionRun run = RunBesidePla("", c.command + " < /dev/null");
        EXPECT_EQ(run.status, 0) << c.command;
        EXPECT_EQ(run.out.compare(0, c.starts.size(), c.starts), 0) << c.command << ": " << run.out;
        EXPECT_EQ(run.err, "") << c.command;
        EXPECT_TRUE(!c.whole || run.out == c.starts) << c.command << ": " << run.out;
    }
}

TEST(CommandLine, HelpToAFailingOutputSaysSo) {
    CompanionRun run = RunBesidePla("", std::string(TARVOLIN_BINARY) + " --help", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Standardni vystup nelze zapsat !\n");
}

TEST(CommandLine, OtherArgumentsStillStartTheDialog) {
    CompanionRun run = RunBesidePla("", std::string(TARVOLIN_BINARY) + " anything -x < /dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("=== Tarvolin ==="), std::string::npos);
    EXPECT_NE(run.out.find("A to je konec, panove a damy ..."), std::string::npos);
}

}  // namespace
