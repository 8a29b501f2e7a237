// GameProcess.cpp -- starting the built game as a child process.
#include "support/GameProcess.h"

pid_t StartGame(const std::string& dir, const std::string& outFile, const std::string& errFile) {
    GProcess::Launch Game;
    Game.Program = WENDRAKE_GAME_PATH;
    Game.Dir = dir;
    Game.Stdout = outFile;
    Game.Stderr = errFile;
    return GProcess::Start(Game);
}
