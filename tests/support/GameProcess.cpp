// GameProcess.cpp -- running the built game as a child process.
#include "support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

pid_t StartGame(const std::string& dir, const std::string& outFile, const std::string& errFile) {
    const std::string Out = outFile.empty() ? "/dev/null" : outFile;
    const pid_t Pid = fork();
    if (Pid != 0) return Pid;

    // In the child: only async-signal-safe work would be strictly proper
    // here, but the test runner is single-threaded, so setenv is fine.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sigset_t None;
    sigemptyset(&None);
    sigprocmask(SIG_SETMASK, &None, nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int Fd = open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int ErrFd = errFile.empty() ? Fd : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int In = open("/dev/null", O_RDONLY);
    if (Fd < 0 || ErrFd < 0 || In < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(In, STDIN_FILENO);
    dup2(Fd, STDOUT_FILENO);
    dup2(ErrFd, STDERR_FILENO);
    execl(WENDRAKE_GAME_PATH, WENDRAKE_GAME_PATH, static_cast<char*>(nullptr));
    _exit(127);
}

int WaitForExit(pid_t pid, int limitMs) {
    int Status = 0;
    for (int Waited = 0; Waited <= limitMs; Waited += 10) {
        if (waitpid(pid, &Status, WNOHANG) == pid) return Status;
        usleep(10 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &Status, 0);
    return -1;
}

bool CatchesSignal(pid_t pid, int sig) {
    std::ifstream Status("/proc/" + std::to_string(pid) + "/status");
    std::string Line;
    while (std::getline(Status, Line)) {
        if (Line.rfind("SigCgt:", 0) == 0) return (std::stoull(Line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    }
    return false;
}

bool WaitUntilCatches(pid_t pid, int sig, int limitMs, int* endedStatus) {
    if (endedStatus != nullptr) *endedStatus = -1;
    for (int Waited = 0; Waited <= limitMs; Waited += 10) {
        int Status = 0;
        if (waitpid(pid, &Status, WNOHANG) == pid) {  // ended on its own
            if (endedStatus != nullptr) *endedStatus = Status;
            return false;
        }
        if (CatchesSignal(pid, sig)) {
            usleep(100 * 1000);
            return true;
        }
        usleep(10 * 1000);
    }
    WaitForExit(pid, 0);
    return false;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream In(path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}
