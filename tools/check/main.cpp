// main.cpp -- wendrake-check: tells a map maker what the game will do with an area and everything it names.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/check/GAreaCheck.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "tools/common/GWords.h"
#include "world/GWorldLayout.h"

int main(int argc, char** argv) {
    const std::string Help = std::string("usage: wendrake-check [AREA]\n") +
                             "Checks an area file (default " + GWorldLayout::AreaFile + "), its tileset and maps, and " +
                             GAreaCheck::SpriteSheetFile + ", reading\n" +
                             "them exactly as the game does; paths resolve against the working directory.\n" +
                             "Prints file:line:column: error|warning: message lines, then a summary.\n" +
                             "  -h, --help  this text\n" +
                             "  --version   the version\n" +
                             "Exit status: 0 without errors, 1 with errors, 2 on a usage error.\n";
    GCommandLine Line("wendrake-check", Help);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    const std::string Area = Operands.empty() ? GWorldLayout::AreaFile : Operands[0];

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    if (GHeadless::StartVideo() == nullptr) {
        std::fprintf(stderr, "wendrake-check: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    GAreaCheck Check;
    Check.Run(Area);
    // The findings as compilers print theirs, one a line.
    for (const GFinding& Finding : Check.Findings()) std::printf("%s\n", Finding.Format().c_str());
    std::printf("%s, %s\n", GWords::Plural(Check.Errors(), "error", "errors").c_str(), GWords::Plural(Check.Warnings(), "warning", "warnings").c_str());

    SDL_Quit();
    return Check.Errors() > 0 ? 1 : 0;
}
