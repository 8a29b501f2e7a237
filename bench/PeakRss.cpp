// PeakRss.cpp -- runs the real game headless in a folder until it is in its frame loop, ends it with SIGTERM, reports its peak memory.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/GCommandLine.h"
#include "support/GFiles.h"
#include "support/GProcess.h"

namespace {

// VmHWM of a running process in kB (its peak resident set so far), or -1.
long PeakKb(pid_t pid) {
    const std::string Peak = GProcess::StatusField(pid, "VmHWM");
    return Peak.empty() ? -1 : std::atol(Peak.c_str());
}

// User plus system time the process has used, in clock ticks, or -1.
long CpuTicks(pid_t pid) {
    const std::string Text = GFiles::Read("/proc/" + std::to_string(pid) + "/stat");
    const size_t Close = Text.rfind(')');
    if (Close == std::string::npos) return -1;
    std::istringstream Fields(Text.substr(Close + 2));
    std::string Field;
    long Utime = 0, Stime = 0;
    for (int I = 3; I <= 15 && Fields >> Field; I++) {  // fields 14 and 15 of stat(5)
        if (I == 14) Utime = std::atol(Field.c_str());
        if (I == 15) Stime = std::atol(Field.c_str());
    }
    return Utime + Stime;
}

}  // namespace

// The game loads its world at start-up and then only draws, so once its peak
// has held for a second while it keeps using the CPU, it is drawing frames and
// the peak is the figure of the whole run.
int main(int argc, char** argv) {
    GCommandLine Line("wendrake_peak_rss",
                      "usage: wendrake_peak_rss GAME DIR\n"
                      "Runs GAME headless in DIR until it is in its frame loop, ends it with SIGTERM\n"
                      "and prints its peak resident memory.\n"
                      "  -h, --help  this text\n");
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 2, 2, Operands)) return Line.ExitCode();
    // The game's path is taken before the child enters DIR, so that a relative one still works.
    char* Game = realpath(Operands[0].c_str(), nullptr);
    if (Game == nullptr) return Line.UsageError("no game at " + Operands[0]);
    GProcess::Launch Launch;
    Launch.Program = Game;
    Launch.Dir = Operands[1];
    std::free(Game);
    const pid_t Child = GProcess::Start(Launch);
    if (Child < 0) return 1;

    const int PollMs = 50;
    long LastPeak = -1;
    long StableSince = 0;
    long CpuAtStable = -1;
    bool Running = false;
    for (long Elapsed = 0; Elapsed < 60000; Elapsed += PollMs) {
        usleep(PollMs * 1000);
        int Status = 0;
        if (waitpid(Child, &Status, WNOHANG) == Child) {
            std::fprintf(stderr, "%s: the game ended by itself (status %d)\n", argv[0],
                         WIFEXITED(Status) ? WEXITSTATUS(Status) : -1);
            return 1;
        }
        const long Peak = PeakKb(Child);
        if (Peak != LastPeak) {
            LastPeak = Peak;
            StableSince = Elapsed;
            CpuAtStable = CpuTicks(Child);
        } else if (Elapsed - StableSince >= 1000 && Elapsed >= 1000 &&
                   CpuTicks(Child) - CpuAtStable >= 50) {  // at least half the second on the CPU
            Running = true;
            break;
        }
    }
    kill(Child, SIGTERM);
    struct rusage Usage {};
    const int Status = GProcess::Wait(Child, 10 * 1000, &Usage);
    if (Status == -1) return 1;
    const int Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    std::printf("peak_rss_kb=%ld vm_hwm_kb=%ld exit=%d in_loop=%s\n", Usage.ru_maxrss, LastPeak, Exit,
                Running ? "yes" : "no");
    return (Running && Exit == 0) ? 0 : 1;
}
