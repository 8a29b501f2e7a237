// WendrakeSignalTest.cpp -- the built game as its own process: Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP) end it as the close button does.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "tests/support/GameFixture.h"
#include "tests/support/GameProcess.h"

namespace {

TEST(WendrakeProcess, SigintSigtermAndSighupEndTheGameWithStatus0) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    Dir.Write("Maps/one.map", UniformMapText(0, 1));
    Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    Dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);

    for (int Sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(Sig));
        const pid_t Pid = StartGame(Dir.Path());
        ASSERT_GT(Pid, 0);

        // A signal sent before SDL's handler is in place would kill the game
        // outright; wait for the handler (10 s at most, for a loaded machine).
        ASSERT_TRUE(GProcess::WaitUntilCatches(Pid, Sig, 10 * 1000)) << "the game never took over the signal";

        ASSERT_EQ(kill(Pid, Sig), 0);
        const int Status = GProcess::Wait(Pid, 10 * 1000);
        ASSERT_NE(Status, -1) << "the game was still running 10 s after the signal";
        ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
        EXPECT_EQ(WEXITSTATUS(Status), 0);
    }
}

}  // namespace
