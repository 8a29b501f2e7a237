// GLauncher.h -- the `wendrake` command: finds the installed game, runs it in a world's folder and says why it did not start.
#ifndef WENDRAKE_TOOLS_LAUNCHER_GLAUNCHER_H
#define WENDRAKE_TOOLS_LAUNCHER_GLAUNCHER_H

#include <string>
#include <vector>

#include "tools/launcher/GPlayFolder.h"

// The game itself takes no arguments and prints nothing; this is what a
// player starts instead. It finds the game and the shipped world from its own
// location (so an installation moved to another prefix still works), runs the
// game in the world's folder and, when the game ends with status 255, tells
// why from what wendrake-check finds.
class GLauncher {
public:
    // Exit statuses of the launcher.
    static constexpr int Played = 0;      // the game ran and was closed
    static constexpr int NotStarted = 1;  // the game could not start (the reason is printed)
    static constexpr int UsageError = 2;  // a bad command line, or a folder with no world in it

    // What the command line asks for.
    struct Command {
        enum Kind {
            Play,
            Help,
            Version,
            Bad,
        };
        Kind What = Play;
        std::string Folder;   ///< the world folder as given; empty for the installed world
        std::string Problem;  ///< for Bad: what is wrong
    };
    static Command Parse(const std::vector<std::string>& args);
    static const std::string& Usage();

    // `launcherFolder`: the folder the launcher runs from; the game and the
    // shipped world are found from it.
    explicit GLauncher(const std::string& launcherFolder);

    // The whole command: parse, play, report. Returns the exit status.
    int Main(const std::vector<std::string>& args);
    // Play the world in `world` (absolute; empty for the installed world).
    int Play(const std::string& world);

    // Why the game, run in `folder`, could not start, in a line or two: the
    // display first, as the game starts it, then what wendrake-check finds.
    // Runs in the working folder, which must be folder.Path().
    static std::vector<std::string> Explain(const GPlayFolder& folder);

    std::string Game;  ///< the game's executable
    std::string Data;  ///< the shipped world's folder (Maps/, Resource/)

private:
    int RunGame(const std::string& workingFolder);
};

#endif
