// WendrakeProcessTest.cpp -- the built game as its own process: exit codes for failed start-up and for SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/GameFixture.h"
#include "support/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;

// The game started in `dir` on the dummy drivers, its output going to
// dir/out.txt. Everything the child needs is prepared before the fork.
pid_t StartGame(const std::string& dir) {
    const std::string Out = dir + "/out.txt";
    const char* Path = WENDRAKE_GAME_PATH;
    char* const Argv[] = {const_cast<char*>(Path), nullptr};
    char Video[] = "SDL_VIDEODRIVER=dummy", Video3[] = "SDL_VIDEO_DRIVER=dummy", Audio[] = "SDL_AUDIODRIVER=dummy";
    char* const Envp[] = {Video, Video3, Audio, nullptr};
    const pid_t Pid = fork();
    if (Pid == 0) {
        const int Fd = open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (Fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(Fd, 1);
        dup2(Fd, 2);
        execve(Path, Argv, Envp);
        _exit(127);
    }
    return Pid;
}

// Wait at most `timeout` for the child; on timeout kill it, so that no test
// can hang, and report false.
bool WaitFor(pid_t pid, std::chrono::milliseconds timeout, int& status) {
    const auto Deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < Deadline) {
        const pid_t Done = waitpid(pid, &status, WNOHANG);
        if (Done == pid) return true;
        if (Done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream In(path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// A one-map world, and (optionally) a sprite sheet in the game's layout.
void WriteSmallWorld(const TempDir& dir, bool withSheet) {
    dir.WriteTileset("Maps/tiles.bmp", 2, 1, {CellColour(0), CellColour(1)});
    dir.Write("Maps/one.map", UniformMapText("1:1"));
    dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    if (withSheet) WriteSpriteSheet(dir, "Resource/ninja.bmp", 64, 75, 8, 4, 4);
}

// Start the game in `dir`, let it run for about a second, send SIGTERM (SDL
// turns it into the quit event) and expect a clean exit 0 with no output.
void ExpectRunsUntilSigterm(const std::string& dir) {
    const pid_t Pid = StartGame(dir);
    ASSERT_GT(Pid, 0);
    int Status = 0;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (waitpid(Pid, &Status, WNOHANG) == Pid) {
        FAIL() << "the game ended on its own, status " << Status << ": " << ReadFile(dir + "/out.txt");
    }
    ASSERT_EQ(kill(Pid, SIGTERM), 0);
    ASSERT_TRUE(WaitFor(Pid, std::chrono::seconds(10), Status)) << "no exit within 10 s of SIGTERM";
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "");  // the game prints nothing
}

TEST(WendrakeProcessTest, ExitsWith255WhenTheSpriteSheetIsMissing) {
    TempDir Dir;
    WriteSmallWorld(Dir, false);
    const pid_t Pid = StartGame(Dir.Path());
    ASSERT_GT(Pid, 0);
    int Status = 0;
    ASSERT_TRUE(WaitFor(Pid, std::chrono::seconds(10), Status)) << "start-up did not fail within 10 s";
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 255);
    EXPECT_EQ(ReadFile(Dir.File("out.txt")), "");
}

TEST(WendrakeProcessTest, ExitsWith0AfterSigtermWithASmallWorld) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);
    ExpectRunsUntilSigterm(Dir.Path());
}

// The world shipped in the repository (Maps/ and Resource/), copied into a
// working directory of its own.
TEST(WendrakeProcessTest, ExitsWith0AfterSigtermWithTheShippedWorld) {
    const fs::path Source = WENDRAKE_SOURCE_DIR;
    if (!fs::exists(Source / "Maps" / "test.area") || !fs::exists(Source / "Resource" / "ninja.bmp")) {
        GTEST_SKIP() << "no shipped world in " << Source;
    }
    TempDir Dir;
    fs::copy(Source / "Maps", fs::path(Dir.Path()) / "Maps", fs::copy_options::recursive);
    fs::copy(Source / "Resource", fs::path(Dir.Path()) / "Resource", fs::copy_options::recursive);
    ExpectRunsUntilSigterm(Dir.Path());
}

}  // namespace
