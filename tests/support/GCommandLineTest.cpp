// GCommandLineTest.cpp -- the one command-line reader: options, operands, --help, and what it refuses with status 2.
#include "support/GCommandLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

const char* const Usage =
    "usage: prog [-o FILE] [--fast]\n"
    "            [--count N] [OPERAND]\n";
const std::string Help = std::string(Usage) + "Does what prog does.\n  -o FILE  where\n";

// The options a tool might declare, and what Parse made of a command line.
struct Parsed {
    bool Go = false;
    int Code = -1;
    std::string Output = "default";
    bool Fast = false;
    long long Count = 7;
    std::vector<std::string> Operands;
    std::string Out, Err;  // what it printed
};

Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "prog");
    std::vector<char*> Argv;
    for (std::string& W : words) Argv.push_back(&W[0]);
    Argv.push_back(nullptr);
    Parsed P;
    GCommandLine Line("prog", Help);
    Line.Text("output", 'o', &P.Output);
    Line.Flag("fast", 0, &P.Fast);
    Line.Number("count", 'n', 1, 100, &P.Count);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    P.Go = Line.Parse(static_cast<int>(words.size()), Argv.data(), 0, 1, P.Operands);
    P.Out = testing::internal::GetCapturedStdout();
    P.Err = testing::internal::GetCapturedStderr();
    P.Code = Line.ExitCode();
    return P;
}

TEST(GCommandLineTest, OptionsAndOperandsInAnyOrder) {
    const Parsed P = Parse({"x.area", "--fast", "-o", "out.png", "--count=12"});
    ASSERT_TRUE(P.Go) << P.Err;
    EXPECT_EQ(P.Output, "out.png");
    EXPECT_TRUE(P.Fast);
    EXPECT_EQ(P.Count, 12);
    EXPECT_EQ(P.Operands, std::vector<std::string>{"x.area"});
    EXPECT_EQ(P.Out + P.Err, "");

    const Parsed Q = Parse({"--output=a b", "-n", "3", "--", "-dash"});
    ASSERT_TRUE(Q.Go) << Q.Err;
    EXPECT_EQ(Q.Output, "a b");
    EXPECT_EQ(Q.Count, 3);
    EXPECT_EQ(Q.Operands, std::vector<std::string>{"-dash"});
    EXPECT_FALSE(Q.Fast);
}

TEST(GCommandLineTest, HelpGoesToStdoutWithStatusZero) {
    for (const char* Word : {"-h", "--help"}) {
        const Parsed P = Parse({"--fast", Word, "--count", "abc"});
        EXPECT_FALSE(P.Go);
        EXPECT_EQ(P.Code, 0);
        EXPECT_EQ(P.Out, Help);
        EXPECT_EQ(P.Err, "");
    }
}

// Each refusal: status 2, the reason, the usage line (not the whole help)
// and where the help is, all on stderr; nothing read as a value.
TEST(GCommandLineTest, RefusesWhatItCannotReadWithStatusTwo) {
    const struct {
        std::vector<std::string> Words;
        std::string Why;
    } Rows[] = {
        {{"--count", "abc"}, "--count takes a whole number from 1 to 100, not \"abc\""},
        {{"--count", "12x"}, "--count takes a whole number from 1 to 100, not \"12x\""},
        {{"-n", ""}, "--count takes a whole number from 1 to 100, not \"\""},
        {{"--count=0"}, "--count takes a whole number from 1 to 100, not \"0\""},
        {{"--count", "99999999999999999999"}, "--count takes a whole number from 1 to 100, not \"99999999999999999999\""},
        {{"--slow"}, "unknown option --slow"},
        {{"-x"}, "unknown option -x"},
        {{"-o"}, "option -o needs a value"},
        {{"--output"}, "option --output needs a value"},
        {{"--fast=yes"}, "option --fast takes no value"},
        {{"a", "b"}, "too many operands (at most 1)"},
    };
    for (const auto& R : Rows) {
        const Parsed P = Parse(R.Words);
        EXPECT_FALSE(P.Go) << R.Why;
        EXPECT_EQ(P.Code, 2) << R.Why;
        EXPECT_EQ(P.Err, "prog: " + R.Why + "\n" + Usage + "try 'prog --help' for more\n");
        EXPECT_EQ(P.Out, "");
        EXPECT_EQ(P.Count, 7) << R.Why;
    }
}

TEST(GCommandLineTest, ParseNumberTakesOnlyAWholeDecimalNumberInRange) {
    long long V = 5;
    EXPECT_TRUE(GCommandLine::ParseNumber("-12", -20, 20, &V));
    EXPECT_EQ(V, -12);
    EXPECT_TRUE(GCommandLine::ParseNumber("+9223372036854775807", 0, LLONG_MAX, &V));
    EXPECT_EQ(V, LLONG_MAX);
    V = 5;
    for (const char* Bad : {"", " 1", "1 ", "0x10", "1e3", "--1", "21", "abc"}) {
        EXPECT_FALSE(GCommandLine::ParseNumber(Bad, -20, 20, &V)) << '"' << Bad << '"';
    }
    EXPECT_EQ(V, 5);
}

}  // namespace
