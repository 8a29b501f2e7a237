// GProcess.h -- the game or a tool as a child process: started as a shell in a terminal would, waited for, its output collected.
#ifndef WENDRAKE_SUPPORT_GPROCESS_H
#define WENDRAKE_SUPPORT_GPROCESS_H

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Every wait has a limit in milliseconds, so that no test or tool can hang on
// a child: one still running at the limit is killed and reaped. Waits sleep
// until the child ends (or writes) rather than for fixed times.
class GProcess {
public:
    struct Launch {
        std::string Program;            ///< path of the executable (no search of PATH)
        std::vector<std::string> Args;  ///< its arguments, after argv[0]
        std::string Dir;                ///< its working folder; empty: the caller's
        bool DummyDrivers = true;       ///< SDL on its dummy drivers; the rest of the environment is inherited
        std::string Stdout;             ///< Start only: the file its stdout goes to (truncated); empty: /dev/null
        std::string Stderr;             ///< Start only: the same for stderr; empty: wherever stdout goes
        std::vector<int> Ignored;       ///< signals it starts with ignored, as under nohup or in a script's background job
    };

    // Start the child with stdin from /dev/null, SIGINT and SIGTERM at their
    // defaults (but for those in Ignored) and no signal blocked; returns once it runs Program (so that
    // what /proc shows of it is the program's, never the caller's copy). -1
    // when fork fails; a child that cannot enter Dir, open its files or run
    // Program exits with status 126 or 127.
    static pid_t Start(const Launch& launch);

    // The child's wait status once it ends, within limitMs; -1 (and the child
    // killed) when it does not. `usage`, when given, gets its resource use.
    static int Wait(pid_t pid, int limitMs, struct rusage* usage = nullptr);

    // The text after "name:" on its line of /proc/PID/status ("VmHWM",
    // "SigCgt", ...), spaces and all; empty when there is none.
    static std::string StatusField(pid_t pid, const std::string& name);

    // The first child process of `pid` (from /proc/PID/task/PID/children),
    // or 0 when it has none.
    static pid_t FirstChild(pid_t pid);

    // Whether the process has a handler of its own for `sig`: SDL installs one
    // for SIGINT and SIGTERM while it starts, and from then on the signal is
    // the game's quit request instead of ending it on the spot.
    static bool CatchesSignal(pid_t pid, int sig);

    // Wait up to limitMs for the child to catch `sig`. False when it ended
    // first (its wait status in *endedStatus) or did not catch it in time (it
    // is then killed and reaped; *endedStatus -1).
    static bool WaitUntilCatches(pid_t pid, int sig, int limitMs, int* endedStatus = nullptr);

    struct Result {
        int Status = -1;  ///< exit status; -1 when a signal ended it or it ran over the limit
        std::string Out;  ///< what it wrote on stdout (and on stderr, in the order written, when merged)
        std::string Err;  ///< what it wrote on stderr, when not merged
    };
    // Start the child (Stdout and Stderr of the launch are not used), collect
    // its output and wait for its end, all within limitMs.
    static Result Run(const Launch& launch, int limitMs, bool mergeStderr = false);
};

#endif
