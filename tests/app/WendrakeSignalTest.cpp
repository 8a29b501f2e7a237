// WendrakeSignalTest.cpp -- the built game as its own process: Ctrl+C (SIGINT) and SIGTERM end it as the close button does.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "support/GameFixture.h"

namespace {

// Whether process `pid` has a handler of its own for `sig`. SDL installs one
// for SIGINT and SIGTERM when its event queue starts; from then on the signal
// becomes a quit event instead of ending the process on the spot.
bool Catches(pid_t pid, int sig) {
    std::ifstream Status("/proc/" + std::to_string(pid) + "/status");
    std::string Line;
    while (std::getline(Status, Line)) {
        if (Line.rfind("SigCgt:", 0) == 0) return (std::stoull(Line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    }
    return false;
}

// Waits up to `limitMs` for child `pid` to end and returns its wait status;
// a child still running then is killed and -1 returned.
int WaitFor(pid_t pid, int limitMs) {
    int Status = 0;
    for (int Waited = 0; Waited < limitMs; Waited += 10) {
        if (waitpid(pid, &Status, WNOHANG) == pid) return Status;
        usleep(10 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &Status, 0);
    return -1;
}

// Starts the game in `dir` with its output discarded and SIGINT at its
// default, as a terminal's shell starts it; a test runner may have inherited
// SIGINT ignored, and SDL leaves an ignored signal alone.
pid_t StartGame(const std::string& dir) {
    const pid_t Pid = fork();
    if (Pid != 0) return Pid;
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t None;
    sigemptyset(&None);
    sigprocmask(SIG_SETMASK, &None, nullptr);
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    if (chdir(dir.c_str()) == 0) execl(WENDRAKE_GAME_PATH, WENDRAKE_GAME_PATH, static_cast<char*>(nullptr));
    _exit(127);
}

TEST(WendrakeProcess, SigintAndSigtermEndTheGameWithStatus0) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    Dir.Write("Maps/one.map", UniformMapText("0:1"));
    Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    Dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);

    for (int Sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(Sig));
        const pid_t Pid = StartGame(Dir.Path());
        ASSERT_GT(Pid, 0);

        // A signal sent before SDL's handler is in place would kill the game
        // outright; wait for the handler (10 s at most, for a loaded machine).
        bool Ready = false;
        for (int Waited = 0; Waited < 10 * 1000 && !Ready; Waited += 10) {
            Ready = Catches(Pid, Sig);
            if (!Ready) usleep(10 * 1000);
        }
        if (!Ready) WaitFor(Pid, 0);
        ASSERT_TRUE(Ready) << "the game never took over the signal";
        usleep(100 * 1000);  // past the few steps between the handler and the running event queue

        ASSERT_EQ(kill(Pid, Sig), 0);
        const int Status = WaitFor(Pid, 10 * 1000);
        ASSERT_NE(Status, -1) << "the game was still running 10 s after the signal";
        ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
        EXPECT_EQ(WEXITSTATUS(Status), 0);
    }
}

}  // namespace
