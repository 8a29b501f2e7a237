// WendrakeLauncherProcessTest.cpp -- the launcher as players start it, as a process: its statuses, signals, display and temporary folder.
// Built only with the tools (WENDRAKE_TOOLS). The launcher is build/games/wendrake,
// which finds the game and the shipped world through the build folder's links.
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/launcher/GPlayFolder.h"
#include "support/GFiles.h"
#include "support/GProcess.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

const std::string Launcher = WENDRAKE_BIN_DIR "/games/wendrake";
constexpr int LimitMs = 10 * 1000;  // for any one wait, on a loaded machine

// A one-map world; `withSheet` false leaves Resource/ out, so the launcher
// lends it the installed sprite sheet from a temporary folder.
void WriteWorld(const TempDir& dir, bool withSheet, const std::string& tileset = "./Maps/tiles.bmp") {
    dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    dir.Write("Maps/one.map", UniformMapText(0, 1));
    dir.Write("Maps/test.area", tileset + "\n1\n./Maps/one.map\n");
    if (withSheet) dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);
}

// The launcher's command: through env(1), which execs it in place, so that
// the process id is the launcher's. `env` holds env's own arguments
// (-u NAME first, then NAME=VALUE); TMPDIR is always set, to `tmp`.
GProcess::Launch LauncherLaunch(const std::string& tmp, const std::vector<std::string>& env,
                                const std::vector<std::string>& args) {
    GProcess::Launch L;
    L.Program = "/usr/bin/env";
    L.Args = env;  // its options (-u) come before any NAME=VALUE
    L.Args.push_back("TMPDIR=" + tmp);
    L.Args.push_back(Launcher);
    L.Args.insert(L.Args.end(), args.begin(), args.end());
    return L;
}

bool BitSet(const std::string& mask, int sig) {
    return !mask.empty() && ((std::stoull(mask, nullptr, 16) >> (sig - 1)) & 1);
}

std::string Link(const std::string& path) {
    std::error_code Error;
    return fs::read_symlink(path, Error).string();
}

// The game, once the launcher `launcher` runs it and it has taken SIGTERM
// over (so that a signal now is its quit request); 0 when that does not
// happen within LimitMs.
pid_t WaitForGame(pid_t launcher) {
    const std::string Game = fs::canonical(WENDRAKE_GAME_PATH).string();
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
    while (std::chrono::steady_clock::now() < Deadline) {
        const pid_t Child = GProcess::FirstChild(launcher);
        if (Child > 0 && Link("/proc/" + std::to_string(Child) + "/exe") == Game &&
            GProcess::CatchesSignal(Child, SIGTERM)) {
            return Child;
        }
        if (waitpid(launcher, nullptr, WNOHANG) == launcher) return 0;  // ended first
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// Whether `pid`, a child of ours, is still running after `ms` (it is not
// reaped when it ended).
bool StillRunningAfter(pid_t pid, int ms) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < Deadline) {
        siginfo_t Info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 && Info.si_pid == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// ---- runs that end on their own ----

struct EndCase {
    const char* Name;
    std::function<std::string(const TempDir&)> Make;  // the world folder to name (or file), made in the folder given
    std::vector<std::string> Env;                     // env(1)'s arguments for the launcher
    int Status;
    std::function<std::string(const std::string&)> Line;  // the line stderr must hold, from the folder named
};

TEST(LauncherProcess, EachWayAStartEndsBeforePlay) {
    const std::vector<EndCase> Cases = {
        {"a failed start exits 1 and says why, not what the game's status was",
         [](const TempDir& D) {
             WriteWorld(D, true, "./Maps/none.bmp");
             return D.Path();
         },
         {},
         1,
         [](const std::string& W) {
             return "wendrake: the game could not start: " + W +
                    "/Maps/test.area:1:1: error: cannot open the tileset "
                    "\"./Maps/none.bmp\"";
         }},
        {"a folder that is not there", [](const TempDir& D) { return D.File("mistyped"); }, {}, 2, [](const std::string& W) { return "wendrake: " + W + ": no such folder"; }},
        {"a plain file is not a folder", [](const TempDir& D) { return D.Write("world.area", "x\n"); }, {}, 2, [](const std::string& W) { return "wendrake: " + W + " is not a folder: give the folder that holds a world's Maps/ and Resource/"; }},
        {"an area file that is a folder",
         [](const TempDir& D) {
             fs::create_directories(D.File("Maps/test.area"));
             return D.Path();
         },
         {},
         2,
         [](const std::string& W) {
             return "wendrake: " + W + " has no world to play: " + W + "/Maps/test.area is a folder, not an area file";
         }},
        {"a borrowing world whose map path climbs out of it",
         [](const TempDir& D) {
             WriteWorld(D, false);
             D.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n../one.map\n");
             return D.Path();
         },
         {},
         1,
         [](const std::string& W) {
             return "wendrake: " + W + "/Maps/test.area names \"../one.map\", which leads out of " + W +
                    ": a world without a Resource/ninja.bmp of its own is played from a temporary folder that lends "
                    "it the installed one, and from there that path would lead somewhere else; give the world its "
                    "own Resource/ninja.bmp, or keep the files it names inside it";
         }},
        {"no display at all, and no driver chosen",
         [](const TempDir& D) {
             WriteWorld(D, true);
             return D.Path();
         },
         {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"},
         1,
         [](const std::string&) {
             return std::string("wendrake: the game could not start: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
         }},
    };
    for (const EndCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir, Tmp;
        const std::string Named = C.Make(Dir);
        const GProcess::Result R = GProcess::Run(LauncherLaunch(Tmp.Path(), C.Env, {Named}), LimitMs * 3);
        EXPECT_EQ(R.Status, C.Status) << R.Err;
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find(C.Line(Named) + "\n"), std::string::npos) << R.Err;
        EXPECT_EQ(R.Err.find("255"), std::string::npos) << R.Err;
        EXPECT_TRUE(fs::is_empty(Tmp.Path())) << "a temporary folder was left behind";
    }
}

// DISPLAY naming no X server: the launcher asks for the X driver, the game
// cannot open it, and the launcher says "no display", naming the display it
// tried, never falling back to a driver that draws in the terminal.
TEST(LauncherProcess, ADisplayThatIsNotThereIsNoDisplay) {
    TempDir Dir, Tmp;
    WriteWorld(Dir, true);
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X2999"));
    const GProcess::Result R =
        GProcess::Run(LauncherLaunch(Tmp.Path(), {"-u", "SDL_VIDEODRIVER", "-u", "WAYLAND_DISPLAY", "DISPLAY=:2999"},
                                     {Dir.Path()}),
                      LimitMs * 3);
    EXPECT_EQ(R.Status, 1) << R.Err;
    EXPECT_EQ(R.Out, "");
    EXPECT_EQ(R.Err.rfind("wendrake: the game could not start: no display at DISPLAY=:2999 (SDL: ", 0), 0u) << R.Err;
}

// As root, whom no folder's mode stops, the launcher runs without the two
// capabilities that let root read anything (setpriv, from util-linux).
TEST(LauncherProcess, AnUnreadableWorldFolderCannotBeRead) {
    TempDir Dir, Tmp;
    WriteWorld(Dir, true);
    GProcess::Launch L = LauncherLaunch(Tmp.Path(), {}, {Dir.Path()});
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root, and no setpriv to drop that";
        L.Args.insert(L.Args.begin(), {"--bounding-set=-dac_override,-dac_read_search", "--", L.Program});
        L.Program = "/usr/bin/setpriv";
    }
    ASSERT_EQ(chmod(Dir.Path().c_str(), 0), 0);
    const GProcess::Result R = GProcess::Run(L, LimitMs * 3);
    chmod(Dir.Path().c_str(), 0700);
    EXPECT_EQ(R.Status, 1) << R.Err;
    EXPECT_EQ(R.Err, "wendrake: cannot read " + Dir.Path() + "/Maps/test.area: Permission denied\n");
}

// ---- runs that play ----

struct SignalCase {
    const char* Name;
    std::vector<int> Ignored;  // at the launcher's start
};

// The game can always be asked to stop: no stop signal is blocked in it; one
// that the launcher was started with ignored (nohup, a script's background
// job) stays ignored in both. The game gets SDL's dummy sound driver.
TEST(LauncherProcess, TheGameStartsWithStopSignalsUnblockedAndIgnoredOnesStayIgnored) {
    const SignalCase Cases[] = {{"as from a terminal", {}}, {"under nohup, in a background job", {SIGHUP, SIGINT}}};
    for (const SignalCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir, Tmp;
        WriteWorld(Dir, true);
        GProcess::Launch L = LauncherLaunch(Tmp.Path(), {"-u", "SDL_AUDIODRIVER"}, {Dir.Path()});
        L.Ignored = C.Ignored;
        const pid_t Pid = GProcess::Start(L);
        ASSERT_GT(Pid, 0);
        const pid_t Game = WaitForGame(Pid);
        ASSERT_GT(Game, 0) << "the game did not start";

        // A mask the game started with stays; a blocked moment passes: glibc
        // blocks every signal in a thread that creates another for the
        // time of the clone, and on the compatibility layer SDL2 starts its
        // threads after its own SIGTERM handler is in place, which is what
        // WaitForGame waits for. So the mask is read until it shows no stop
        // signal blocked, for at most a second.
        std::string Blocked = GProcess::StatusField(Game, "SigBlk");
        const auto AnyStopBlocked = [&] { return BitSet(Blocked, SIGTERM) || BitSet(Blocked, SIGINT) || BitSet(Blocked, SIGHUP); };
        for (int Tries = 0; Tries < 500 && AnyStopBlocked(); ++Tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Blocked = GProcess::StatusField(Game, "SigBlk");
        }
        const std::string GameIgnores = GProcess::StatusField(Game, "SigIgn");
        const std::string LauncherIgnores = GProcess::StatusField(Pid, "SigIgn");
        for (int Sig : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(strsignal(Sig));
            const bool Ignored = std::find(C.Ignored.begin(), C.Ignored.end(), Sig) != C.Ignored.end();
            EXPECT_FALSE(BitSet(Blocked, Sig));
            EXPECT_EQ(BitSet(GameIgnores, Sig), Ignored);
            EXPECT_EQ(BitSet(LauncherIgnores, Sig), Ignored);
        }
        std::string Environment = GFiles::Read("/proc/" + std::to_string(Game) + "/environ");
        Environment.insert(0, 1, '\0');  // every entry between two NULs
        EXPECT_NE(Environment.find(std::string("\0SDL_AUDIODRIVER=dummy\0", 23)), std::string::npos);

        ASSERT_EQ(kill(Pid, SIGTERM), 0);
        const int Status = GProcess::Wait(Pid, LimitMs);
        ASSERT_TRUE(WIFEXITED(Status)) << Status;
        EXPECT_EQ(WEXITSTATUS(Status), 0);
    }
}

// SIGTERM to the launcher is the game's quit request; the launcher waits for
// the game to end (here held stopped for a while), and only then removes the
// folder that lends it the sheet, and exits with the game's status.
TEST(LauncherProcess, OnSigtermTheLauncherWaitsForTheGameAndOnlyThenRemovesTheBorrowedSheetsFolder) {
    TempDir Dir, Tmp;
    WriteWorld(Dir, false);
    const pid_t Pid = GProcess::Start(LauncherLaunch(Tmp.Path(), {}, {Dir.Path()}));
    ASSERT_GT(Pid, 0);
    const pid_t Game = WaitForGame(Pid);
    ASSERT_GT(Game, 0) << "the game did not start";
    const std::string Folder = Link("/proc/" + std::to_string(Game) + "/cwd");
    EXPECT_EQ(fs::path(Folder).parent_path(), fs::path(Tmp.Path()));
    EXPECT_EQ(fs::path(Folder).filename().string().rfind(std::string(GPlayFolder::TempPrefix) + "-", 0), 0u) << Folder;
    EXPECT_EQ(Link(Folder + "/Maps"), Dir.File("Maps"));

    ASSERT_EQ(kill(Game, SIGSTOP), 0);
    ASSERT_EQ(kill(Pid, SIGTERM), 0);
    EXPECT_TRUE(StillRunningAfter(Pid, 300)) << "the launcher did not wait for the game";
    EXPECT_TRUE(fs::exists(Folder + "/Resource/ninja.bmp")) << "the sheet went before the game";
    ASSERT_EQ(kill(Game, SIGCONT), 0);
    const int Status = GProcess::Wait(Pid, LimitMs);
    ASSERT_TRUE(WIFEXITED(Status)) << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_FALSE(fs::exists(Folder));
    EXPECT_EQ(kill(Game, 0), -1);  // and the game is gone
}

// Each stop signal to the launcher (a desktop's SIGTERM, Ctrl+C, a closed
// terminal's SIGHUP) quits the game through its own quit path, however many
// come and whenever: here they come without pause until the launcher ends,
// through the game's quitting and after it, and each run ends with status 0,
// nothing said.
TEST(LauncherProcess, EveryStopSignalReachesTheGameUntilItHasEndedAndItQuitsWith0) {
    TempDir Dir, Tmp;
    WriteWorld(Dir, false);
    for (int Sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(Sig));
        GProcess::Launch L = LauncherLaunch(Tmp.Path(), {}, {Dir.Path()});
        L.Stderr = Dir.File("err.txt");
        const pid_t Pid = GProcess::Start(L);
        ASSERT_GT(Pid, 0);
        const pid_t Game = WaitForGame(Pid);
        ASSERT_GT(Game, 0) << "the game did not start";
        // SIGHUP too is the game's own from here (SDL takes only the other two).
        ASSERT_TRUE(GProcess::WaitUntilCatches(Game, Sig, LimitMs)) << "the game never took the signal over";
        int Status = -1;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
        while (waitpid(Pid, &Status, WNOHANG) != Pid) {
            ASSERT_LT(std::chrono::steady_clock::now(), Deadline) << "the launcher did not end";
            kill(Pid, Sig);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
        EXPECT_EQ(WEXITSTATUS(Status), 0);
        EXPECT_EQ(GFiles::Read(Dir.File("err.txt")), "");
    }
    EXPECT_TRUE(fs::is_empty(Tmp.Path())) << "a folder the launcher lent the sheet from is left";
}

TEST(LauncherProcess, AGameEndedByASignalGives128PlusThatSignal) {
    TempDir Dir, Tmp;
    WriteWorld(Dir, true);
    GProcess::Launch L = LauncherLaunch(Tmp.Path(), {}, {Dir.Path()});
    L.Stderr = Dir.File("err.txt");
    const pid_t Pid = GProcess::Start(L);
    ASSERT_GT(Pid, 0);
    const pid_t Game = WaitForGame(Pid);
    ASSERT_GT(Game, 0) << "the game did not start";
    ASSERT_EQ(kill(Game, SIGKILL), 0);
    const int Status = GProcess::Wait(Pid, LimitMs);
    ASSERT_TRUE(WIFEXITED(Status)) << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 128 + SIGKILL);
    EXPECT_EQ(GFiles::Read(Dir.File("err.txt")), "wendrake: the game was ended by signal 9 (Killed)\n");
}

// Killed by a signal it does not pass on, the launcher takes the game with
// it; the folder it lent the sheet from stays behind, unlocked, and the next
// launcher removes it, but not one another launcher holds, nor anything else.
TEST(LauncherProcess, AKilledLauncherTakesTheGameWithItAndTheNextOneClearsWhatItLeft) {
    // The game, orphaned, becomes this process's child, so its end can be seen.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempDir Dir, Tmp, Elsewhere;
    WriteWorld(Dir, false);
    std::vector<std::string> LeftBehind;
    for (int Sig : {SIGKILL, SIGUSR1}) {
        SCOPED_TRACE(strsignal(Sig));
        const pid_t Pid = GProcess::Start(LauncherLaunch(Tmp.Path(), {}, {Dir.Path()}));
        ASSERT_GT(Pid, 0);
        const pid_t Game = WaitForGame(Pid);
        ASSERT_GT(Game, 0) << "the game did not start";
        LeftBehind.push_back(Link("/proc/" + std::to_string(Game) + "/cwd"));
        ASSERT_EQ(kill(Pid, Sig), 0);
        const int LauncherStatus = GProcess::Wait(Pid, LimitMs);
        EXPECT_TRUE(WIFSIGNALED(LauncherStatus) && WTERMSIG(LauncherStatus) == Sig) << LauncherStatus;
        const int GameStatus = GProcess::Wait(Game, LimitMs);
        ASSERT_NE(GameStatus, -1) << "the game outlived its launcher";
        EXPECT_TRUE(WIFSIGNALED(GameStatus) && WTERMSIG(GameStatus) == SIGKILL) << GameStatus;
        ASSERT_TRUE(fs::exists(LeftBehind.back() + "/Resource/ninja.bmp"));
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);

    // Beside it: a folder another launcher holds, a link of the same naming,
    // and a folder of another name.
    const std::string Held = Tmp.File(std::string(GPlayFolder::TempPrefix) + "-Inuse1");
    fs::create_directories(Held + "/Maps");
    const int HeldFd = open(Held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(HeldFd, 0);
    ASSERT_EQ(flock(HeldFd, LOCK_SH), 0);
    Elsewhere.Write("kept.txt", "kept");
    const std::string Linked = Tmp.File(std::string(GPlayFolder::TempPrefix) + "-Linked");
    fs::create_directory_symlink(Elsewhere.Path(), Linked);
    const std::string Other = Tmp.File("wendrake-test-abcdef");
    fs::create_directories(Other);

    TempDir Failing;
    WriteWorld(Failing, true, "./Maps/none.bmp");
    const GProcess::Result R = GProcess::Run(LauncherLaunch(Tmp.Path(), {}, {Failing.Path()}), LimitMs * 3);
    EXPECT_EQ(R.Status, 1) << R.Err;
    for (const std::string& Left : LeftBehind) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(Left))) << "a killed launcher's folder is still there: " << Left;
    }
    EXPECT_TRUE(fs::exists(Held + "/Maps"));
    EXPECT_TRUE(fs::is_symlink(Linked));
    EXPECT_EQ(GFiles::Read(Elsewhere.File("kept.txt")), "kept");
    EXPECT_TRUE(fs::exists(Other));
    close(HeldFd);
}

}  // namespace
#endif
