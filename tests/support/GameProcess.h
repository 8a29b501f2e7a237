// GameProcess.h -- the built game as a child process in a folder of its own, for the process-level tests.
#ifndef WENDRAKE_TESTS_SUPPORT_GAMEPROCESS_H
#define WENDRAKE_TESTS_SUPPORT_GAMEPROCESS_H

#include <sys/types.h>

#include <string>

#include "support/GProcess.h"

// Start the built game with `dir` as its working directory, as GProcess::Start
// does (dummy drivers, stdin from /dev/null, SIGINT and SIGTERM at their
// defaults), its stdout going to `outFile` (/dev/null when empty) and its
// stderr to `errFile` (when empty, the same as stdout). -1 when fork fails.
pid_t StartGame(const std::string& dir, const std::string& outFile = "", const std::string& errFile = "");

// Start the game in `dir`, send SIGTERM as soon as it catches the signal and
// expect a clean exit 0 with no output: the world there plays (gtest
// failures otherwise). Writes out.txt into `dir`.
void ExpectRunsUntilSigterm(const std::string& dir);

#endif
