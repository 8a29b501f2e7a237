// GLauncher.cpp -- the launcher's command line, running the game as a child process, and the explanation of a failed start.
#include "tools/launcher/GLauncher.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/check/GAreaCheck.h"
#include "app/WendrakeVersion.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "view/GCamera.h"
#include "tools/common/GWords.h"
#include "world/GWorldLayout.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const Me = "wendrake";

// The child being waited for; the signal handler passes signals on to it.
volatile sig_atomic_t GamePid = 0;

void PassOn(int sig) {
    if (GamePid > 0) kill(static_cast<pid_t>(GamePid), sig);
}

// What stops the launcher is passed on to the game, so that it ends through
// its own quit path (a desktop's SIGTERM, Ctrl+C, a closed terminal). A signal
// that was ignored when the launcher started stays ignored, in the game too,
// just as if the game had been started directly.
void PassOnStopSignals() {
    for (int Sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction Old;
        if (sigaction(Sig, nullptr, &Old) != 0 || Old.sa_handler == SIG_IGN) continue;
        struct sigaction New;
        std::memset(&New, 0, sizeof New);
        New.sa_handler = PassOn;
        sigemptyset(&New.sa_mask);
        sigaction(Sig, &New, nullptr);
    }
}

}  // namespace

// Read the way every tool reads its command line (GCommandLine), which prints
// nothing here: Main says it.
GLauncher::Command GLauncher::Parse(const std::vector<std::string>& args) {
    std::vector<std::string> Words = args;
    Words.insert(Words.begin(), Me);
    std::vector<char*> Argv;
    for (std::string& W : Words) Argv.push_back(&W[0]);
    Argv.push_back(nullptr);
    GCommandLine Line(Me, Usage());
    std::vector<std::string> Operands;
    switch (Line.Read(static_cast<int>(Words.size()), Argv.data(), 0, 1, Operands)) {
    case GCommandLine::ShowHelp: return Command{Command::Help, "", ""};
    case GCommandLine::ShowVersion: return Command{Command::Version, "", ""};
    case GCommandLine::Refused: return Command{Command::Bad, "", Line.Problem()};
    case GCommandLine::Go: break;
    }
    return Command{Command::Play, Operands.empty() ? "" : Operands[0], ""};
}

const std::string& GLauncher::Usage() {
    static const std::string Text = std::string("usage: wendrake [FOLDER]\n") +
                                    "       wendrake --help | --version\n"
                                    "Plays the world in FOLDER: its " +
                                    GWorldLayout::AreaName + ", and its " +
                                    GWorldLayout::SpriteSheetName + " or,\n" +
                                    "where it has none, the installed one. Without FOLDER, plays the installed world.\n"
                                    "  -h, --help  this text\n"
                                    "  --version   the version\n"
                                    "Exit status: 0 after the game is closed, 1 when it could not start (the reason\n"
                                    "is printed), 2 on a usage error or a folder with no " +
                                    GWorldLayout::AreaName + ".\n";
    return Text;
}

GLauncher::GLauncher(const std::string& launcherFolder) {
    // Relative to the launcher's folder, from the install layout (CMake).
    Game = (fs::path(launcherFolder) / WENDRAKE_GAME_FROM_LAUNCHER).lexically_normal().string();
    Data = (fs::path(launcherFolder) / WENDRAKE_DATA_FROM_LAUNCHER).lexically_normal().string();
}

int GLauncher::Main(const std::vector<std::string>& args) {
    const Command C = Parse(args);
    switch (C.What) {
    case Command::Help: std::fputs(Usage().c_str(), stdout); return Played;
    case Command::Version: std::printf("%s %s\n", Me, WendrakeVersion); return Played;
    case Command::Bad:
        std::fprintf(stderr, "%s: %s\n%s", Me, C.Problem.c_str(), Usage().c_str());
        return UsageError;
    case Command::Play: break;
    }
    std::error_code Ignored;
    return Play(C.Folder.empty() ? std::string() : fs::absolute(C.Folder, Ignored).lexically_normal().string());
}

int GLauncher::Play(const std::string& world) {
    const std::string Folder = world.empty() ? Data : world;
    const fs::path Area = fs::path(Folder) / GWorldLayout::AreaName;
    std::error_code Error;
    if (!fs::exists(Area, Error)) {
        std::fprintf(stderr, "%s: %s has no world to play: %s is missing\n", Me, Folder.c_str(), Area.c_str());
        return UsageError;
    }

    GPlayFolder Here;
    if (!Here.Prepare(Folder, (fs::path(Data) / GPlayFolder::SheetInWorld).string())) {
        std::fprintf(stderr, "%s: %s\n", Me, Here.Error().c_str());
        return NotStarted;
    }
    int Status = RunGame(Here.Path());
    if (Status == 255) {
        for (const std::string& Line : Explain(Here)) std::fprintf(stderr, "%s: %s\n", Me, Line.c_str());
        Status = NotStarted;
    }
    Here.Cleanup();
    return Status;
}

// Exec-style: the game's path and no arguments go straight to posix_spawn, so
// no shell ever reads a path the player gave.
int GLauncher::RunGame(const std::string& workingFolder) {
    if (chdir(workingFolder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s: %s\n", Me, workingFolder.c_str(), std::strerror(errno));
        return NotStarted;
    }

    // Stop signals wait until the child's id is known; the child starts with
    // the launcher's own signal mask.
    sigset_t Stops, Before;
    sigemptyset(&Stops);
    for (int Sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&Stops, Sig);
    sigprocmask(SIG_BLOCK, &Stops, &Before);
    PassOnStopSignals();
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    posix_spawnattr_setsigmask(&Attributes, &Before);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK);

    char* const Argv[] = {const_cast<char*>(Game.c_str()), nullptr};
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Game.c_str(), nullptr, &Attributes, Argv, environ);
    posix_spawnattr_destroy(&Attributes);
    if (Spawned == 0) GamePid = Pid;
    sigprocmask(SIG_SETMASK, &Before, nullptr);
    if (Spawned != 0) {
        std::fprintf(stderr, "%s: cannot run the game %s: %s\n", Me, Game.c_str(), std::strerror(Spawned));
        return NotStarted;
    }

    int Raw = 0;
    while (waitpid(Pid, &Raw, 0) < 0 && errno == EINTR) {
    }
    GamePid = 0;
    if (WIFEXITED(Raw)) return WEXITSTATUS(Raw);
    const int Sig = WIFSIGNALED(Raw) ? WTERMSIG(Raw) : 0;
    std::fprintf(stderr, "%s: the game was ended by signal %d (%s)\n", Me, Sig, strsignal(Sig));
    return 128 + Sig;
}

std::vector<std::string> GLauncher::Explain(const GPlayFolder& folder) {
    const std::string Start = "the game could not start: ";
    // The display, with the player's own settings, as the game's first step
    // starts it (SDL_Init opens no window).
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string Why = SDL_GetError();
        SDL_Quit();
        return {Start + "no display (SDL: " + Why + ")"};
    }
    SDL_Quit();
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) {
        const std::string Why = SDL_GetError();
        SDL_Quit();
        return {Start + "SDL does not start (" + Why + ")"};
    }
    SDL_Quit();

    // The world, read as the game reads it. The checker loads tilesets
    // through a video mode, which the dummy driver gives without a window.
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        return {Start + "SDL starts, but not on the dummy driver that checks its world (SDL: " + SDL_GetError() + ")"};
    }
    GAreaCheck Check;
    Check.Run(GWorldLayout::AreaFile);
    SDL_Quit();

    // The errors, with their files named as the player knows them rather
    // than as the game does.
    std::vector<std::string> Errors;
    for (const GFinding& Finding : Check.Findings()) {
        if (Finding.Level == GFinding::Error) Errors.push_back(Finding.Format(folder.RealName(Finding.File)));
    }
    if (Errors.empty()) {
        return {Start + "the display starts and wendrake-check finds no error in " + folder.WorldFolder() +
                "; the display may have refused a " + std::to_string(GCamera::DisplayWidth) + " x " +
                std::to_string(GCamera::DisplayHeight) + " window"};
    }
    std::vector<std::string> Lines = {Start + Errors[0]};
    if (Errors.size() > 1) {
        Lines.push_back("and " + GWords::Plural(static_cast<int>(Errors.size()) - 1, "more error", "more errors") +
                        ": wendrake-check in " + folder.WorldFolder() + " lists them all");
    }
    return Lines;
}
