// main.cpp -- wendrake-check: tells a map maker what the game will do with an area and everything it names.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GAreaCheck.h"
#include "app/Wendrake.h"
#include "app/WendrakeVersion.h"
#include "world/GArea.h"

namespace {

const char* const DefaultArea = Wendrake::AreaFile;  // the game's own area file

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: wendrake-check [AREA]\n"
                 "       wendrake-check --help | --version\n"
                 "Checks an area file (default %s), its tileset and maps, and %s, reading\n"
                 "them exactly as the game does; paths resolve against the working directory.\n"
                 "Prints file:line:column: error|warning: message lines, then a summary.\n"
                 "Exit status: 0 without errors, 1 with errors, 2 on a usage error.\n",
                 DefaultArea, GAreaCheck::SpriteSheetFile);
}

std::string Count(int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
    std::string Area = DefaultArea;
    int Given = 0;
    for (int I = 1; I < argc; I++) {
        const std::string Arg = argv[I];
        if (Arg == "-h" || Arg == "--help") {
            Usage(stdout);
            return 0;
        }
        if (Arg == "--version") {
            std::printf("wendrake-check %s\n", WendrakeVersion);
            return 0;
        }
        if ((Arg.size() > 1 && Arg[0] == '-') || ++Given > 1) {
            Usage(stderr);
            return 2;
        }
        Area = Arg;
    }

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_VIDEO_DRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 ||
        SDL_SetVideoMode(Wendrake::DisplayWidth, Wendrake::DisplayHeight, Wendrake::DisplayBits,
                         SDL_HWSURFACE | SDL_DOUBLEBUF) == nullptr) {
        std::fprintf(stderr, "wendrake-check: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    GAreaCheck Check;
    Check.Run(Area);
    for (const std::string& Line : Check.Findings()) std::printf("%s\n", Line.c_str());
    std::printf("%s, %s\n", Count(Check.Errors(), "error").c_str(), Count(Check.Warnings(), "warning").c_str());

    theArea.Cleanup();
    SDL_Quit();
    return Check.Errors() > 0 ? 1 : 0;
}
