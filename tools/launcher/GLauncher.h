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
            InstallTiled,  ///< --install-tiled-extension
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
    // The stop signals (SIGTERM, SIGINT, SIGHUP) are passed on to the game
    // while it runs; once it has played they stay caught, passed on to
    // nobody, for the launcher's last steps until it exits; after a failed
    // start they are the launcher's own again while it explains.
    int Play(const std::string& world);
    // Put the Tiled extension that came with the game into the user's Tiled
    // extensions folder (GTiledExtension), pointed at Tools.
    int InstallTiledExtension();

    // The SDL drivers the game is started with, from the settings of the
    // player's environment (null or empty: not set). The game opens a window
    // only on a real display: the X display where DISPLAY names one, else
    // Wayland where WAYLAND_DISPLAY does, and otherwise there is no display
    // (the classic SDL 1.2 would fall back to drawing in the terminal). A
    // driver the player chose by SDL_VIDEODRIVER is kept, whatever it is.
    // The game plays no sound: SDL's dummy sound driver, unless the player
    // chose one.
    struct Drivers {
        std::string Video;      ///< SDL_VIDEODRIVER to set; empty: leave it as it is
        std::string Audio;      ///< SDL_AUDIODRIVER to set; empty: leave it as it is
        std::string NoDisplay;  ///< not empty when there is no display: why
    };
    static Drivers ChooseDrivers(const char* videoDriver, const char* display, const char* waylandDisplay,
                                 const char* audioDriver);

    // A line of Explain's as the launcher prints it (GStartFailure): the
    // game has already exited with status 255 and the launcher exits with
    // NotStarted, so what a finding says the game "will" do is left out.
    static std::string AsPrinted(const std::string& line);

    // Why the game, run in `folder`, could not start, in a line or two: the
    // display first, as the game starts it, then what wendrake-check finds
    // (GStartFailure), the files named as the player knows them. Runs in the
    // working folder, which must be folder.Path().
    static std::vector<std::string> Explain(const GPlayFolder& folder);

    std::string Game;       ///< the game's executable
    std::string Data;       ///< the shipped world's folder (Maps/, Resource/)
    std::string Tools;      ///< the map tools' folder (wendrake-import, wendrake-check, ...)
    std::string Extension;  ///< the Tiled extension's folder

private:
    int RunGame(const std::string& workingFolder);
};

#endif
