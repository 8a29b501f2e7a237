// FirstFrame.cpp -- how long after the process is started the game has drawn its first frame, with the world in the working directory.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Wendrake.h"

namespace {

long long ClockUs(clockid_t clock) {
    timespec T;
    clock_gettime(clock, &T);
    return static_cast<long long>(T.tv_sec) * 1000000 + T.tv_nsec / 1000;
}

long long NowUs() { return ClockUs(CLOCK_MONOTONIC); }

// CPU time this process has used since the fork, exec included: the part of
// the wall-clock figures that does not depend on how busy the machine is.
long long CpuUs() { return ClockUs(CLOCK_PROCESS_CPUTIME_ID); }

// The child: start-up and the first pass of the game's loop, exactly as
// Wendrake::Run does them, then the times since the parent's fork, in us.
int RunChild(long long forkedUs) {
    const long long MainUs = NowUs();
    const long long MainCpuUs = CpuUs();
    Wendrake theWendrake;
    if (!theWendrake.Init()) return 1;
    const long long InitUs = NowUs();
    SDL_Event Event;
    while (SDL_PollEvent(&Event)) theWendrake.Dispatch(&Event);
    theWendrake.Update();
    theWendrake.Render();  // ends with the flip
    const long long FrameUs = NowUs();
    const long long FrameCpuUs = CpuUs();
    std::printf("%lld %lld %lld %lld %lld\n", MainUs - forkedUs, InitUs - forkedUs, FrameUs - forkedUs,
                MainCpuUs, FrameCpuUs);
    std::fflush(stdout);
    theWendrake.Cleanup();
    return 0;
}

}  // namespace

// Usage: wendrake_first_frame [RUNS]. Forks and starts itself RUNS times
// (default 20) in the working directory on the dummy drivers; prints, in ms
// after the fork, the median and the worst time to the first frame's flip,
// the medians of the times to main and to the end of Init, and the median CPU
// time used by the flip and before main.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(std::atoll(argv[2]));

    const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<double> Main, Init, Frame, MainCpu, FrameCpu;
    for (int I = 0; I < Runs; I++) {
        int Pipe[2];
        if (pipe(Pipe) != 0) return 1;
        const long long ForkedUs = NowUs();
        const pid_t Child = fork();
        if (Child < 0) return 1;
        if (Child == 0) {
            dup2(Pipe[1], STDOUT_FILENO);
            close(Pipe[0]);
            close(Pipe[1]);
            const std::string Stamp = std::to_string(ForkedUs);
            execl("/proc/self/exe", argv[0], "--child", Stamp.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(Pipe[1]);
        char Buffer[128] = "";
        const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer - 1);
        close(Pipe[0]);
        int Status = 0;
        waitpid(Child, &Status, 0);
        long long M = 0, In = 0, F = 0, MC = 0, FC = 0;
        if (Got <= 0 || std::sscanf(Buffer, "%lld %lld %lld %lld %lld", &M, &In, &F, &MC, &FC) != 5 || !WIFEXITED(Status) ||
            WEXITSTATUS(Status) != 0) {
            std::fprintf(stderr, "%s: the game did not start here (no world in this folder?)\n", argv[0]);
            return 1;
        }
        Main.push_back(M / 1000.0);
        Init.push_back(In / 1000.0);
        Frame.push_back(F / 1000.0);
        MainCpu.push_back(MC / 1000.0);
        FrameCpu.push_back(FC / 1000.0);
    }
    auto Median = [](std::vector<double> V) {
        std::sort(V.begin(), V.end());
        return V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2;
    };
    auto Worst = [](const std::vector<double>& V) { return *std::max_element(V.begin(), V.end()); };
    std::printf(
        "first_frame_ms median=%.2f worst=%.2f main_ms=%.2f init_done_ms=%.2f cpu_ms=%.2f "
        "cpu_before_main_ms=%.2f runs=%d\n",
        Median(Frame), Worst(Frame), Median(Main), Median(Init), Median(FrameCpu), Median(MainCpu), Runs);
    return 0;
}
