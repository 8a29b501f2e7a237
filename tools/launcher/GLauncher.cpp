// GLauncher.cpp -- the launcher's command line, running the game as a child process, and the explanation of a failed start.
#include "tools/launcher/GLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/launcher/GTiledExtension.h"
#include "support/WendrakeVersion.h"
#include "support/GCommandLine.h"
#include "tools/common/GWords.h"
#include "tools/launcher/GStartFailure.h"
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

// The signals that ask the game to stop: a desktop's SIGTERM, Ctrl+C, a
// closed terminal.
constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int StopSignalCount = sizeof StopSignals / sizeof StopSignals[0];

// What stops the launcher is passed on to the game while it runs, so that it
// ends through its own quit path, however many come. Once the game has
// ended, they are passed on to nobody: the launcher finishes (it removes the
// folder it lent the sheet from) and exits with the game's status. A signal
// that was ignored when the launcher started stays ignored, in the game too,
// just as if the game had been started directly. Restore() puts back what
// was there before.
class StopSignalRelay {
public:
    StopSignalRelay() {
        for (int I = 0; I < StopSignalCount; I++) {
            Relayed[I] = false;
            if (sigaction(StopSignals[I], nullptr, &Old[I]) != 0 || Old[I].sa_handler == SIG_IGN) continue;
            struct sigaction New;
            std::memset(&New, 0, sizeof New);
            New.sa_handler = PassOn;
            sigemptyset(&New.sa_mask);
            Relayed[I] = sigaction(StopSignals[I], &New, nullptr) == 0;
        }
    }
    // In the game's process before it runs (async-signal-safe): the relay
    // would pass nothing on there, so a stop signal that comes before the
    // game takes it over ends it, as it would a game started directly.
    void DefaultInChild() const {
        for (int I = 0; I < StopSignalCount; I++) {
            if (Relayed[I]) signal(StopSignals[I], SIG_DFL);
        }
    }
    void Restore() const {
        for (int I = 0; I < StopSignalCount; I++) {
            if (Relayed[I]) sigaction(StopSignals[I], &Old[I], nullptr);
        }
    }

private:
    struct sigaction Old[StopSignalCount];
    bool Relayed[StopSignalCount];
};

}  // namespace

// Read the way every tool reads its command line (GCommandLine), which prints
// nothing here: Main says it.
GLauncher::Command GLauncher::Parse(const std::vector<std::string>& args) {
    GCommandLine Line(Me, Usage());
    bool InstallTiled = false;
    Line.Flag("install-tiled-extension", 0, &InstallTiled);
    std::vector<std::string> Operands;
    switch (Line.Read(args, 0, 1, Operands)) {
    case GCommandLine::ShowHelp: return Command{Command::Help, "", ""};
    case GCommandLine::ShowVersion: return Command{Command::Version, "", ""};
    case GCommandLine::Refused: return Command{Command::Bad, "", Line.Problem()};
    case GCommandLine::Go: break;
    }
    if (InstallTiled) {
        if (!Operands.empty()) return Command{Command::Bad, "", "--install-tiled-extension takes no folder"};
        return Command{Command::InstallTiled, "", ""};
    }
    return Command{Command::Play, Operands.empty() ? "" : Operands[0], ""};
}

const std::string& GLauncher::Usage() {
    static const std::string Text = std::string("usage: wendrake [FOLDER]\n") +
                                    "       wendrake --install-tiled-extension\n" +
                                    "       wendrake --help | --version\n"
                                    "Plays the world in FOLDER: its " +
                                    GWorldLayout::AreaName + ", and its " +
                                    GWorldLayout::SpriteSheetName + " or,\n" +
                                    "where it has none, the installed one. Without FOLDER, plays the installed world.\n"
                                    "  --install-tiled-extension\n"
                                    "              put the Tiled extension that came with the game (Map > Play in\n"
                                    "              wendrake, F5; Check in wendrake, Shift+F5; the map format\n"
                                    "              \"wendrake world\") into Tiled's extensions folder,\n"
                                    "              $XDG_CONFIG_HOME/tiled/extensions/" +
                                    std::string(GTiledExtension::FolderName) + ", pointed at the tools\n" +
                                    "              beside this command\n" +
                                    "  -h, --help  this text\n"
                                    "  --version   the version\n"
                                    "Plays on the X display DISPLAY names, or on Wayland; says \"no display\" with\n"
                                    "neither (SDL_VIDEODRIVER chooses any other driver).\n"
                                    "Exit status: 0 after the game is closed, 1 when it could not start (the reason\n"
                                    "is printed), 2 on a usage error or a folder with no " +
                                    GWorldLayout::AreaName + ", 128 + N\n" +
                                    "when the game was ended by signal N; --install-tiled-extension: 0 when installed, 1\n" +
                                    "when not (the reason is printed).\n";
    return Text;
}

GLauncher::GLauncher(const std::string& launcherFolder) {
    // Relative to the launcher's folder, from the install layout (CMake).
    Game = (fs::path(launcherFolder) / WENDRAKE_GAME_FROM_LAUNCHER).lexically_normal().string();
    Data = (fs::path(launcherFolder) / WENDRAKE_DATA_FROM_LAUNCHER).lexically_normal().string();
    Tools = (fs::path(launcherFolder) / WENDRAKE_BIN_FROM_LAUNCHER).lexically_normal().string();
    Extension = (fs::path(Data) / "tiled").string();
}

int GLauncher::Main(const std::vector<std::string>& args) {
    const Command C = Parse(args);
    switch (C.What) {
    case Command::Help: std::fputs(Usage().c_str(), stdout); return Played;
    case Command::Version: std::printf("%s %s\n", Me, WendrakeVersion); return Played;
    case Command::Bad:
        std::fputs(GCommandLine::UsageErrorText(Me, Usage(), C.Problem).c_str(), stderr);
        return UsageError;
    case Command::InstallTiled: return InstallTiledExtension();
    case Command::Play: break;
    }
    std::error_code Ignored;
    return Play(C.Folder.empty() ? std::string() : fs::absolute(C.Folder, Ignored).lexically_normal().string());
}

GLauncher::Drivers GLauncher::ChooseDrivers(const char* videoDriver, const char* display, const char* waylandDisplay,
                                            const char* audioDriver) {
    auto Set = [](const char* value) { return value != nullptr && *value != '\0'; };
    Drivers D;
    if (!Set(videoDriver)) {
        if (Set(display)) D.Video = "x11";
        else if (Set(waylandDisplay)) D.Video = "wayland";
        else D.NoDisplay = "DISPLAY and WAYLAND_DISPLAY are not set";
    }
    if (!Set(audioDriver)) D.Audio = "dummy";
    return D;
}

std::string GLauncher::AsPrinted(const std::string& line) { return GStartFailure::AsPrinted(line); }

int GLauncher::Play(const std::string& world) {
    const std::string Folder = world.empty() ? Data : world;
    const fs::path Area = fs::path(Folder) / GWorldLayout::AreaName;
    struct stat Info;
    if (stat(Folder.c_str(), &Info) != 0 && errno == ENOENT) {
        std::fprintf(stderr, "%s: %s: no such folder\n", Me, Folder.c_str());
        return UsageError;
    }
    if (stat(Folder.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode)) {
        std::fprintf(stderr, "%s: %s is not a folder: give the folder that holds a world's %s/ and %s/\n", Me,
                     Folder.c_str(), GWorldLayout::MapsFolder, GWorldLayout::ResourceFolder);
        return UsageError;
    }
    if (stat(Area.c_str(), &Info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            std::fprintf(stderr, "%s: %s has no world to play: %s is missing\n", Me, Folder.c_str(), Area.c_str());
            return UsageError;
        }
        std::fprintf(stderr, "%s: cannot read %s: %s\n", Me, Area.c_str(), std::strerror(errno));
        return NotStarted;
    }
    if (S_ISDIR(Info.st_mode)) {
        std::fprintf(stderr, "%s: %s has no world to play: %s is a folder, not an area file\n", Me, Folder.c_str(),
                     Area.c_str());
        return UsageError;
    }

    const Drivers D = ChooseDrivers(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                    std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_AUDIODRIVER"));
    if (!D.NoDisplay.empty()) {
        std::fprintf(stderr, "%s: the game could not start: no display (%s)\n", Me, D.NoDisplay.c_str());
        return NotStarted;
    }
    if (!D.Video.empty()) setenv("SDL_VIDEODRIVER", D.Video.c_str(), 1);
    if (!D.Audio.empty()) setenv("SDL_AUDIODRIVER", D.Audio.c_str(), 1);

    GPlayFolder Here;
    if (!Here.Prepare(Folder, (fs::path(Data) / GPlayFolder::SheetInWorld).string())) {
        std::fprintf(stderr, "%s: %s\n", Me, Here.Error().c_str());
        return NotStarted;
    }
    int Status = RunGame(Here.Path());
    if (Status == 255) {
        for (const std::string& Line : Explain(Here)) std::fprintf(stderr, "%s: %s\n", Me, AsPrinted(Line).c_str());
        Status = NotStarted;
    }
    Here.Cleanup();  // only now that the game has ended
    return Status;
}

int GLauncher::InstallTiledExtension() {
    std::string Why;
    const std::string Extensions = GTiledExtension::UserFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), Why);
    if (Extensions.empty() || !GTiledExtension::Install(Extension, Extensions, Tools, Why)) {
        std::fprintf(stderr, "%s: cannot install the Tiled extension: %s\n", Me, GWords::Printable(Why).c_str());
        return NotStarted;
    }
    const std::string Installed = (fs::path(Extensions) / GTiledExtension::FolderName).string();
    std::printf(
        "%s: installed the Tiled extension into %s, with the tools in %s: Tiled loads it at once (or at its "
        "next start); its Map menu has \"Play in wendrake\" (F5) and \"Check in wendrake\" (Shift+F5)\n",
        Me, GWords::Printable(Installed).c_str(), GWords::Printable(Tools).c_str());
    return Played;
}

// Exec-style: the game's path and no arguments go straight to execve, so no
// shell ever reads a path the player gave.
int GLauncher::RunGame(const std::string& workingFolder) {
    if (chdir(workingFolder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s: %s\n", Me, workingFolder.c_str(), std::strerror(errno));
        return NotStarted;
    }

    // Stop signals wait until the child's id is known. The game starts with
    // the launcher's own signal mask, but never with a stop signal blocked:
    // it could not be asked to quit.
    sigset_t Stops, Before;
    sigemptyset(&Stops);
    for (int Sig : StopSignals) sigaddset(&Stops, Sig);
    sigprocmask(SIG_BLOCK, &Stops, &Before);
    sigset_t ChildMask = Before;
    for (int Sig : StopSignals) sigdelset(&ChildMask, Sig);
    const StopSignalRelay Relay;

    // A close-on-exec pipe tells whether the exec worked: it closes empty
    // when it did, and carries errno when it did not.
    int ExecPipe[2];
    if (pipe2(ExecPipe, O_CLOEXEC) != 0) {
        const int Why = errno;
        Relay.Restore();
        sigprocmask(SIG_SETMASK, &Before, nullptr);
        std::fprintf(stderr, "%s: cannot run the game %s: %s\n", Me, Game.c_str(), std::strerror(Why));
        return NotStarted;
    }
    char* const Argv[] = {const_cast<char*>(Game.c_str()), nullptr};
    const pid_t Launcher = getpid();
    const pid_t Pid = fork();
    if (Pid == 0) {
        // The game's process; only async-signal-safe calls until the exec.
        close(ExecPipe[0]);
        // The game ends with the launcher, however the launcher ends (killed
        // by SIGKILL, SIGQUIT, ...): an orphaned game would hold its window
        // with nobody to tell why it stopped. It keeps nothing, so SIGKILL
        // loses nothing, and no setting of the game's can ignore it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != Launcher) _exit(127);  // the launcher ended before that took hold
        Relay.DefaultInChild();
        sigprocmask(SIG_SETMASK, &ChildMask, nullptr);
        execve(Game.c_str(), Argv, environ);
        const int Why = errno;
        if (write(ExecPipe[1], &Why, sizeof Why) < 0) {
            // Nothing more can be said from here.
        }
        _exit(127);
    }
    const int ForkError = errno;
    close(ExecPipe[1]);
    if (Pid > 0) GamePid = Pid;
    sigprocmask(SIG_SETMASK, &Before, nullptr);
    int ExecError = 0;
    ssize_t Got = 0;
    if (Pid > 0) {
        while ((Got = read(ExecPipe[0], &ExecError, sizeof ExecError)) < 0 && errno == EINTR) {
        }
    }
    close(ExecPipe[0]);
    if (Pid < 0 || Got == static_cast<ssize_t>(sizeof ExecError)) {
        if (Pid > 0) {
            GamePid = 0;
            while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        Relay.Restore();
        std::fprintf(stderr, "%s: cannot run the game %s: %s\n", Me, Game.c_str(),
                     std::strerror(Pid < 0 ? ForkError : ExecError));
        return NotStarted;
    }

    // Waited for without reaping first, so that the relay stops before the
    // game's process id can be given to another process.
    siginfo_t Ended;
    while (waitid(P_PID, static_cast<id_t>(Pid), &Ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    GamePid = 0;
    int Raw = 0;
    while (waitpid(Pid, &Raw, 0) < 0 && errno == EINTR) {
    }
    // Only a launcher that goes on to say why the game did not start (which
    // may take a while) can be stopped again; any other only cleans up.
    if (WIFEXITED(Raw) && WEXITSTATUS(Raw) == 255) Relay.Restore();
    if (WIFEXITED(Raw)) return WEXITSTATUS(Raw);
    const int Sig = WIFSIGNALED(Raw) ? WTERMSIG(Raw) : 0;
    std::fprintf(stderr, "%s: the game was ended by signal %d (%s)\n", Me, Sig, strsignal(Sig));
    return 128 + Sig;
}

std::vector<std::string> GLauncher::Explain(const GPlayFolder& folder) {
    return GStartFailure::Explain(folder.WorldFolder(), [&folder](const std::string& path) { return folder.RealName(path); });
}
