// GStartFailure.h -- why the game could not start, in a line or two, as every launcher says it: the display first, then what wendrake-check finds.
#ifndef WENDRAKE_TOOLS_LAUNCHER_GSTARTFAILURE_H
#define WENDRAKE_TOOLS_LAUNCHER_GSTARTFAILURE_H

#include <functional>
#include <string>
#include <vector>

// The game itself says nothing when it exits with status 255 at start-up;
// its launcher (tools/launcher/: `wendrake` on Linux, wendrake.exe on
// Windows) asks here why, once the game has ended.
class GStartFailure {
public:
    // The file a player knows for a path as the game names it (relative to
    // the folder it ran in, "./" or not).
    using RealName = std::function<std::string(const std::string&)>;

    // Why the game, run in the working folder, could not start: the display,
    // as the game starts it, then the first error wendrake-check finds and
    // how many more there are. `world` is the world's folder as the player
    // knows it, named in the lines.
    static std::vector<std::string> Explain(const std::string& world, const RealName& realName);

    // The display the environment points SDL at, in Explain's words
    // (" at DISPLAY=:5"); empty where it names none.
    static std::string DisplayTried();

    // A line of Explain's as a launcher shows it: the game has already exited
    // with status 255, so what a finding says the game "will" do is left out.
    static std::string AsPrinted(const std::string& line);
};

#endif
