// GameProcess.h -- run the built game as a child process in a folder of its own, for the process-level tests.
#ifndef WENDRAKE_TESTS_SUPPORT_GAMEPROCESS_H
#define WENDRAKE_TESTS_SUPPORT_GAMEPROCESS_H

#include <sys/types.h>

#include <string>

// Start the built game with `dir` as its working directory, on SDL's dummy
// drivers (the rest of the environment inherited), stdin from /dev/null, its
// stdout going to `outFile` (/dev/null when empty) and its stderr to
// `errFile` (when empty, the same as stdout), and SIGINT and SIGTERM at their
// defaults, as a terminal's shell would start it. -1 when fork fails.
pid_t StartGame(const std::string& dir, const std::string& outFile = "", const std::string& errFile = "");

// Wait up to `limitMs` for the child to end and return its wait status; a
// child still running then is killed and -1 returned, so no test can hang.
int WaitForExit(pid_t pid, int limitMs);

// Whether the process has a handler of its own for `sig`. SDL installs one
// for SIGINT and SIGTERM while it starts; from then on the signal becomes its
// quit event instead of ending the process on the spot.
bool CatchesSignal(pid_t pid, int sig);

// Wait up to `limitMs` until the game catches `sig` and then a little longer,
// past the few steps between installing the handler and polling its events.
// False when the game ended first (its wait status in `endedStatus`) or never
// took the signal over (it is then killed and reaped; `endedStatus` -1).
bool WaitUntilCatches(pid_t pid, int sig, int limitMs, int* endedStatus = nullptr);

std::string ReadWholeFile(const std::string& path);

#endif
