// main.cpp -- wendrake-check: tells a map maker what the game will do with an area and everything it names.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/check/GAreaCheck.h"
#include "tools/common/GFindingJson.h"
#include "support/GCommandLine.h"
#include "support/GHeadless.h"
#include "tools/common/GWords.h"
#include "tools/common/GWorldFolder.h"
#include "world/GWorldLayout.h"

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    const std::string Help = std::string("usage: wendrake-check [--json] [WORLD | AREA]\n") +
                             "Checks a world: its area file (" + GWorldLayout::AreaName + " in the folder WORLD, or the\n" +
                             "area file AREA; default " + GWorldLayout::AreaFile + "), its tileset and maps, and " +
                             GWorldLayout::SpriteSheetName + ",\n" +
                             "reading them exactly as the game started in the world's folder does: an area file in a\n" +
                             "world's " + GWorldLayout::MapsFolder +
                             "/ folder is read from that world's folder, any other from the working folder.\n" +
                             "Prints file:line:column: error|warning: message lines, then a summary; findings in a world\n" +
                             "made by wendrake-import also say where they are in the Tiled map.\n" +
                             "  --json      print the findings and the counts as one JSON document instead\n" +
                             "  -h, --help  this text\n" + "  --version   the version\n" +
                             "Exit status: 0 without errors, 1 with errors, 2 on a usage error or no world.\n";
    GCommandLine Line("wendrake-check", Help);
    bool Json = false;
    Line.Flag("json", 0, &Json);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    const GWorldFolder World(Operands.empty() ? "" : Operands[0]);
    if (World.Refused()) {
        std::fprintf(stderr, "wendrake-check: %s\n", World.Refusal().c_str());
        return 2;
    }
    std::string Why;
    if (!World.Enter(Why)) {
        std::fprintf(stderr, "wendrake-check: %s\n", Why.c_str());
        return 2;
    }

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    if (GHeadless::StartVideo() == nullptr) {
        std::fprintf(stderr, "wendrake-check: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    GAreaCheck Check;
    Check.Run(World.Area());
    // The findings as compilers print theirs, one a line, or as data; their
    // files named from where the checker was started either way.
    const auto Shown = [&World](const std::string& file) { return World.Shown(file); };
    if (Json) {
        std::fputs(GFindingJson::Document(Check.Findings(), Check.Errors(), Check.Warnings(), Shown).c_str(), stdout);
    } else {
        for (const GFinding& Finding : Check.Findings()) std::printf("%s\n", Finding.Format(Shown(Finding.File)).c_str());
        std::printf("%s, %s\n", GWords::Plural(Check.Errors(), "error", "errors").c_str(), GWords::Plural(Check.Warnings(), "warning", "warnings").c_str());
    }

    SDL_Quit();
    return Check.Errors() > 0 ? 1 : 0;
}
