// GInPlaceLauncher.h -- the launcher that is the game's own program (wendrake.exe on Windows): enters the world's folder, runs the game there in its own process, and says why it did not start.
#ifndef WENDRAKE_TOOLS_LAUNCHER_GINPLACELAUNCHER_H
#define WENDRAKE_TOOLS_LAUNCHER_GINPLACELAUNCHER_H

#include <string>
#include <vector>

// On Windows the game's program is what a player starts. Double-clicked, it
// plays the world beside it (in the zip, the shipped one); given a folder (a
// world folder dropped on it, or named in a shortcut or a console), it plays
// that one. The game itself is unchanged: it still takes no arguments and
// reads its world from its working folder. This only chooses that folder
// before the game's Run and, when Run fails, tells why in the words of the
// Linux launcher (GStartFailure). Windows has no fork and no signals to pass
// on, and in one process Ctrl+C, the console's close and the window's close
// button reach the game itself, which ends with its own status. Nothing here
// is Windows-only, so it is tested on Linux too; WindowsMain.cpp shows what
// it says in a message box.
class GInPlaceLauncher {
public:
    // Exit statuses: the game's own (0 once it is closed, -1, which is 255 as
    // a status, when it could not start), and 2 for a command line it does
    // not take.
    static constexpr int Played = 0;
    static constexpr int NotStarted = -1;
    static constexpr int UsageError = 2;

    struct Outcome {
        int Status = Played;
        std::vector<std::string> Lines;  ///< for the player: what went wrong, a line each; empty after a game
        std::string Help;                ///< the usage (or the version), shown as it is after the lines
        bool Failed = false;             ///< it tells of a failure (for stderr), not what was asked for (stdout)
    };

    // `programFolder`: the folder the program lies in, which holds the
    // shipped world.
    explicit GInPlaceLauncher(const std::string& programFolder);

    // The whole command: `args` are the words after the program's name.
    // Plays in the folder given, or in the program's, and leaves the working
    // folder there.
    Outcome Main(const std::vector<std::string>& args);

    static const std::string& Usage();

private:
    std::string Shipped;  ///< the program's folder
};

#endif
