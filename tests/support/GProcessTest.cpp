// GProcessTest.cpp -- child processes: output collected, ends and signals waited for, nothing left running past its limit.
#include "support/GProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <string>

namespace {

GProcess::Launch Shell(const std::string& script) {
    GProcess::Launch L;
    L.Program = "/bin/sh";
    L.Args = {"-c", script};
    return L;
}

long long NowMs() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<long long>(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

TEST(GProcessTest, RunCollectsOutputApartOrInOrderWithTheExitStatus) {
    const std::string Script = "echo one; echo two >&2; echo three; echo \"$SDL_VIDEODRIVER\"; exit 3";
    const GProcess::Result Apart = GProcess::Run(Shell(Script), 10 * 1000);
    EXPECT_EQ(Apart.Status, 3);
    EXPECT_EQ(Apart.Out, "one\nthree\ndummy\n");
    EXPECT_EQ(Apart.Err, "two\n");
    const GProcess::Result Merged = GProcess::Run(Shell(Script), 10 * 1000, true);
    EXPECT_EQ(Merged.Out, "one\ntwo\nthree\ndummy\n");
    EXPECT_EQ(Merged.Err, "");

    GProcess::Launch Missing;
    Missing.Program = "/no/such/program";
    EXPECT_EQ(GProcess::Run(Missing, 10 * 1000).Status, 127);
    GProcess::Launch Elsewhere = Shell("pwd");
    Elsewhere.Dir = "/";
    EXPECT_EQ(GProcess::Run(Elsewhere, 10 * 1000).Out, "/\n");
}

// A child that outlives its limit is killed at the limit, not waited for.
TEST(GProcessTest, AChildStillRunningAtTheLimitIsKilled) {
    const long long Start = NowMs();
    EXPECT_EQ(GProcess::Run(Shell("exec sleep 30"), 200).Status, -1);
    const pid_t Pid = GProcess::Start(Shell("exec sleep 30"));
    ASSERT_GT(Pid, 0);
    EXPECT_EQ(GProcess::Wait(Pid, 200), -1);
    EXPECT_LT(NowMs() - Start, 10 * 1000);
    EXPECT_EQ(GProcess::Wait(Pid, 0), -1);  // already reaped: nothing to wait for
}

// The shell takes SIGTERM over with its trap, as SDL does while it starts.
TEST(GProcessTest, WaitsUntilTheChildCatchesASignalThenForItsEnd) {
    const pid_t Pid = GProcess::Start(Shell("trap 'exit 4' TERM; while :; do sleep 0.01; done"));
    ASSERT_GT(Pid, 0);
    ASSERT_TRUE(GProcess::WaitUntilCatches(Pid, SIGTERM, 10 * 1000));
    EXPECT_TRUE(GProcess::CatchesSignal(Pid, SIGTERM));
    kill(Pid, SIGTERM);
    const int Status = GProcess::Wait(Pid, 10 * 1000);
    ASSERT_TRUE(Status != -1 && WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 4);

    int Ended = 0;
    const pid_t Quick = GProcess::Start(Shell("exit 5"));
    EXPECT_FALSE(GProcess::WaitUntilCatches(Quick, SIGTERM, 10 * 1000, &Ended));
    EXPECT_TRUE(WIFEXITED(Ended) && WEXITSTATUS(Ended) == 5);
}

}  // namespace
