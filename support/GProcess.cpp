// GProcess.cpp -- fork and exec, and waiting on a pidfd (or, on kernels without one, on short polls).
#include "support/GProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace {

long long NowMs() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<long long>(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

// A file descriptor that becomes readable when the process ends, or -1 where
// the kernel has none (before Linux 5.3).
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Sleep until the process ends or `ms` pass, whichever is first.
void SleepUntilEnd(int pidFd, int ms) {
    if (ms <= 0) return;
    if (pidFd >= 0) {
        pollfd P = {pidFd, POLLIN, 0};
        poll(&P, 1, ms);
    } else {
        usleep(static_cast<useconds_t>(ms < 2 ? ms : 2) * 1000);  // no pidfd: short polls
    }
}

// The environment of the child, built before fork: setenv is not safe there.
std::vector<std::string> ChildEnvironment(bool dummyDrivers) {
    static const char* const Drivers[] = {"SDL_VIDEODRIVER=dummy", "SDL_VIDEO_DRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    std::vector<std::string> Env;
    for (char** E = environ; *E != nullptr; E++) {
        const std::string Entry = *E;
        bool Replaced = false;
        for (const char* D : Drivers) {
            const std::string Name(D, std::strchr(D, '=') + 1);
            if (dummyDrivers && Entry.compare(0, Name.size(), Name) == 0) Replaced = true;
        }
        if (!Replaced) Env.push_back(Entry);
    }
    if (dummyDrivers) Env.insert(Env.end(), std::begin(Drivers), std::end(Drivers));
    return Env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> P;
    for (std::string& S : strings) P.push_back(&S[0]);
    P.push_back(nullptr);
    return P;
}

// Until it runs its program, the child still has the parent's signal
// handlers, and /proc shows them: a caller waiting for the program to catch a
// signal must not look before the exec. So the parent waits for the write
// end of a close-on-exec pipe to close: at the exec, or when the child ends
// without one.
void WaitForExec(int execPipe[2]) {
    close(execPipe[1]);
    char Byte;
    while (read(execPipe[0], &Byte, 1) < 0 && errno == EINTR) {
    }
    close(execPipe[0]);
}

// In the child, after fork: only async-signal-safe calls from here on.
[[noreturn]] void BecomeChild(const GProcess::Launch& launch, int outFd, int errFd, char** argv, char** envp) {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    for (int Sig : launch.Ignored) signal(Sig, SIG_IGN);
    sigset_t None;
    sigemptyset(&None);
    sigprocmask(SIG_SETMASK, &None, nullptr);
    const int In = open("/dev/null", O_RDONLY);
    if (In < 0 || outFd < 0 || errFd < 0) _exit(126);
    if (!launch.Dir.empty() && chdir(launch.Dir.c_str()) != 0) _exit(126);
    dup2(In, STDIN_FILENO);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    execve(launch.Program.c_str(), argv, envp);
    _exit(127);
}

}  // namespace

pid_t GProcess::Start(const Launch& launch) {
    std::vector<std::string> Args = launch.Args;
    Args.insert(Args.begin(), launch.Program);
    std::vector<std::string> Env = ChildEnvironment(launch.DummyDrivers);
    std::vector<char*> Argv = Pointers(Args), Envp = Pointers(Env);
    const std::string Out = launch.Stdout.empty() ? "/dev/null" : launch.Stdout;

    int ExecPipe[2];
    if (pipe2(ExecPipe, O_CLOEXEC) != 0) return -1;
    const pid_t Pid = fork();
    if (Pid == 0) {
        close(ExecPipe[0]);
        const int OutFd = open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int ErrFd = launch.Stderr.empty() ? OutFd : open(launch.Stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        BecomeChild(launch, OutFd, ErrFd, Argv.data(), Envp.data());
    }
    if (Pid < 0) {
        close(ExecPipe[0]);
        close(ExecPipe[1]);
        return -1;
    }
    WaitForExec(ExecPipe);
    return Pid;
}

int GProcess::Wait(pid_t pid, int limitMs, struct rusage* usage) {
    const int PidFd = OpenPidFd(pid);
    const long long Deadline = NowMs() + limitMs;
    int Status = 0;
    for (;;) {
        const pid_t Done = wait4(pid, &Status, WNOHANG, usage);
        if (Done == pid) break;
        if (Done < 0 && errno != EINTR) {  // not our child, or already reaped
            Status = -1;
            break;
        }
        const long long Left = Deadline - NowMs();
        if (Left <= 0) {
            kill(pid, SIGKILL);
            wait4(pid, &Status, 0, usage);
            Status = -1;
            break;
        }
        SleepUntilEnd(PidFd, static_cast<int>(Left));
    }
    if (PidFd >= 0) close(PidFd);
    return Status;
}

std::string GProcess::StatusField(pid_t pid, const std::string& name) {
    std::ifstream Status("/proc/" + std::to_string(pid) + "/status");
    const std::string Key = name + ":";
    std::string Line;
    while (std::getline(Status, Line)) {
        if (Line.rfind(Key, 0) == 0) return Line.substr(Key.size());
    }
    return "";
}

pid_t GProcess::FirstChild(pid_t pid) {
    const std::string Id = std::to_string(pid);
    std::ifstream Children("/proc/" + Id + "/task/" + Id + "/children");
    long long Child = 0;
    return Children >> Child ? static_cast<pid_t>(Child) : 0;
}

bool GProcess::CatchesSignal(pid_t pid, int sig) {
    const std::string Caught = StatusField(pid, "SigCgt");
    if (Caught.empty()) return false;
    return (std::stoull(Caught, nullptr, 16) >> (sig - 1)) & 1;
}

// The kernel tells nobody when a process installs a handler, so this looks
// at /proc every millisecond, sleeping on the child's end meanwhile.
bool GProcess::WaitUntilCatches(pid_t pid, int sig, int limitMs, int* endedStatus) {
    if (endedStatus != nullptr) *endedStatus = -1;
    const int PidFd = OpenPidFd(pid);
    const long long Deadline = NowMs() + limitMs;
    bool Caught = false;
    for (;;) {
        int Status = 0;
        if (waitpid(pid, &Status, WNOHANG) == pid) {  // ended on its own
            if (endedStatus != nullptr) *endedStatus = Status;
            break;
        }
        if (CatchesSignal(pid, sig)) {
            Caught = true;
            break;
        }
        if (NowMs() >= Deadline) {
            Wait(pid, 0);
            break;
        }
        SleepUntilEnd(PidFd, 1);
    }
    if (PidFd >= 0) close(PidFd);
    return Caught;
}

GProcess::Result GProcess::Run(const Launch& launch, int limitMs, bool mergeStderr) {
    Result R;
    int OutPipe[2], ErrPipe[2] = {-1, -1}, ExecPipe[2];
    if (pipe2(OutPipe, O_CLOEXEC) != 0) return R;
    if ((!mergeStderr && pipe2(ErrPipe, O_CLOEXEC) != 0) || pipe2(ExecPipe, O_CLOEXEC) != 0) {
        for (int Fd : {OutPipe[0], OutPipe[1], ErrPipe[0], ErrPipe[1]}) {
            if (Fd >= 0) close(Fd);
        }
        return R;
    }
    std::vector<std::string> Args = launch.Args;
    Args.insert(Args.begin(), launch.Program);
    std::vector<std::string> Env = ChildEnvironment(launch.DummyDrivers);
    std::vector<char*> Argv = Pointers(Args), Envp = Pointers(Env);

    const pid_t Pid = fork();
    if (Pid == 0) BecomeChild(launch, OutPipe[1], mergeStderr ? OutPipe[1] : ErrPipe[1], Argv.data(), Envp.data());
    close(OutPipe[1]);
    if (!mergeStderr) close(ErrPipe[1]);
    WaitForExec(ExecPipe);
    if (Pid < 0) {
        close(OutPipe[0]);
        if (!mergeStderr) close(ErrPipe[0]);
        return R;
    }

    // Read both pipes until the child closes them, so that it never blocks
    // on a full pipe, then wait for its end with whatever time is left.
    const long long Deadline = NowMs() + limitMs;
    pollfd Fds[2] = {{OutPipe[0], POLLIN, 0}, {mergeStderr ? -1 : ErrPipe[0], POLLIN, 0}};
    std::string* Into[2] = {&R.Out, &R.Err};
    while (Fds[0].fd >= 0 || Fds[1].fd >= 0) {
        const long long Left = Deadline - NowMs();
        if (Left <= 0 || poll(Fds, 2, static_cast<int>(Left)) < 0) {
            if (errno == EINTR && Left > 0) continue;
            break;
        }
        for (int I = 0; I < 2; I++) {
            if (Fds[I].fd < 0 || Fds[I].revents == 0) continue;
            char Buffer[4096];
            const ssize_t Got = read(Fds[I].fd, Buffer, sizeof Buffer);
            if (Got > 0) {
                Into[I]->append(Buffer, static_cast<size_t>(Got));
            } else if (Got == 0 || errno != EINTR) {
                close(Fds[I].fd);
                Fds[I].fd = -1;
            }
        }
    }
    for (const pollfd& F : Fds) {
        if (F.fd >= 0) close(F.fd);
    }
    const long long Left = Deadline - NowMs();
    const int Status = Wait(Pid, Left > 0 ? static_cast<int>(Left) : 0);
    R.Status = Status != -1 && WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return R;
}
