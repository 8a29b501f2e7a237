// GameProcess.cpp -- starting the built game as a child process.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "support/GFiles.h"

pid_t StartGame(const std::string& dir, const std::string& outFile, const std::string& errFile) {
    GProcess::Launch Game;
    Game.Program = WENDRAKE_GAME_PATH;
    Game.Dir = dir;
    Game.Stdout = outFile;
    Game.Stderr = errFile;
    return GProcess::Start(Game);
}

// SIGTERM as soon as the game catches it: it becomes the quit event.
void ExpectRunsUntilSigterm(const std::string& dir) {
    const pid_t Pid = StartGame(dir, dir + "/out.txt");
    ASSERT_GT(Pid, 0);
    // A signal sent before SDL's handler is in place would kill the game
    // outright; wait for it (10 s at most, for a loaded machine).
    int Status = 0;
    ASSERT_TRUE(GProcess::WaitUntilCatches(Pid, SIGTERM, 10 * 1000, &Status))
        << "the game ended on its own (status " << Status << ") or never took over SIGTERM: "
        << GFiles::Read(dir + "/out.txt");
    ASSERT_EQ(kill(Pid, SIGTERM), 0);
    Status = GProcess::Wait(Pid, 10 * 1000);
    ASSERT_NE(Status, -1) << "no exit within 10 s of SIGTERM";
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_EQ(GFiles::Read(dir + "/out.txt"), "");  // the game prints nothing
}
