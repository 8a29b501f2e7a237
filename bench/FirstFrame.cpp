// FirstFrame.cpp -- how long after the process is started the game has drawn its first frame, with the world in the working directory.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Wendrake.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "support/GProcess.h"

namespace {

long long ClockUs(clockid_t clock) {
    timespec T;
    clock_gettime(clock, &T);
    return static_cast<long long>(T.tv_sec) * 1000000 + T.tv_nsec / 1000;
}

long long NowUs() { return ClockUs(CLOCK_MONOTONIC); }

// CPU time this process has used since it was started, exec included: the
// part of the wall-clock figures that does not depend on how busy the
// machine is.
long long CpuUs() { return ClockUs(CLOCK_PROCESS_CPUTIME_ID); }

// The child: start-up and the first pass of the game's loop, exactly as
// Wendrake::Run makes them, then the times since the parent started it, in us.
int RunChild(long long startedUs) {
    const long long MainUs = NowUs();
    const long long MainCpuUs = CpuUs();
    Wendrake theWendrake;
    if (!theWendrake.Init()) return 1;
    const long long InitUs = NowUs();
    theWendrake.RunFrame();  // ends with the flip
    const long long FrameUs = NowUs();
    const long long FrameCpuUs = CpuUs();
    std::printf("%lld %lld %lld %lld %lld\n", MainUs - startedUs, InitUs - startedUs, FrameUs - startedUs, MainCpuUs,
                FrameCpuUs);
    std::fflush(stdout);
    theWendrake.Cleanup();
    return 0;
}

const char* const Help =
    "usage: wendrake_first_frame [RUNS]\n"
    "Starts itself RUNS times (default 20) in the working directory on the dummy drivers, each\n"
    "run doing what the game does up to its first frame, and prints in ms after the start: the\n"
    "median and worst time to the first frame's flip, the medians of the times to main and to the\n"
    "end of Init, and the median CPU time to the flip and before main.\n"
    "  -h, --help  this text\n";

}  // namespace

int main(int argc, char** argv) {
    std::string ChildStamp;
    GCommandLine Line("wendrake_first_frame", Help);
    Line.Text("child", 0, &ChildStamp);  // the measured run itself: the parent's clock at its start
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    if (!ChildStamp.empty()) {
        long long Stamp = 0;
        if (!GCommandLine::ParseNumber(ChildStamp.c_str(), 0, 1LL << 62, &Stamp)) return Line.UsageError("bad --child");
        return RunChild(Stamp);
    }
    long long Runs = 20;
    if (!Operands.empty() && !GCommandLine::ParseNumber(Operands[0].c_str(), 1, 100000, &Runs)) {
        return Line.UsageError("RUNS must be a whole number from 1 to 100000");
    }

    GHeadless::UseDummyDrivers();
    std::vector<double> Main, Init, Frame, MainCpu, FrameCpu;
    for (long long I = 0; I < Runs; I++) {
        GProcess::Launch Child;
        Child.Program = "/proc/self/exe";
        const long long StartedUs = NowUs();
        Child.Args = {"--child", std::to_string(StartedUs)};
        const GProcess::Result R = GProcess::Run(Child, 60 * 1000);
        long long M = 0, In = 0, F = 0, MC = 0, FC = 0;
        if (R.Status != 0 || std::sscanf(R.Out.c_str(), "%lld %lld %lld %lld %lld", &M, &In, &F, &MC, &FC) != 5) {
            std::fprintf(stderr, "wendrake_first_frame: the game did not start here (no world in this folder?)\n");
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
        "cpu_before_main_ms=%.2f runs=%lld\n",
        Median(Frame), Worst(Frame), Median(Main), Median(Init), Median(FrameCpu), Median(MainCpu), Runs);
    return 0;
}
