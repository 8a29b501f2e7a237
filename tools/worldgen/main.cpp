// main.cpp -- wendrake-worldgen OUTDIR: write the shipped world, the player's sprite sheet and the game's icons under OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GIconArt.h"
#include "GNinjaArt.h"
#include "GPngFile.h"
#include "GTilesetArt.h"
#include "GWorldPlan.h"
#include "support/GCommandLine.h"

namespace {

const char* const Help =
    "usage: wendrake-worldgen OUTDIR\n"
    "Writes the shipped world under OUTDIR: Maps/tileset.bmp, Maps/test.area, the map\n"
    "files it names, Resource/ninja.bmp, and the game's icons under packaging/icons/;\n"
    "the same bytes on every run.\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// The desktop icons in the hicolor theme's layout, and the window's icon,
// which the build compiles into the game.
bool WriteIcons(const GCanvas& ninja, const std::string& out) {
    const std::string Icons = out + "/packaging/icons";
    for (int Side : GIconArt::Sizes) {
        const std::string Size = std::to_string(Side) + "x" + std::to_string(Side);
        const std::string Folder = Icons + "/hicolor/" + Size + "/apps";
        std::error_code Error;
        std::filesystem::create_directories(Folder, Error);
        if (Error || !GPngFile::Save(Folder + "/wendrake.png", Side, Side, GIconArt::Paint(ninja, Side))) return false;
    }
    return GIconArt::PaintKeyed(ninja, GIconArt::WindowSize).SaveBmp(Icons + "/wendrake-window.bmp");
}

}  // namespace

// Writes OUTDIR/Maps/tileset.bmp, OUTDIR/Maps/test.area, the map files it
// names, OUTDIR/Resource/ninja.bmp and the icons under OUTDIR/packaging/icons.
// Every byte depends only on this program: no clock, no system random
// numbers, no floating point in the art.
int main(int argc, char** argv) {
    GCommandLine Line("wendrake-worldgen", Help);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    const std::string Out = Operands[0];

    std::error_code Error;
    std::filesystem::create_directories(Out + "/Maps", Error);
    std::filesystem::create_directories(Out + "/Resource", Error);
    if (Error) {
        std::fprintf(stderr, "wendrake-worldgen: cannot create folders under %s\n", Out.c_str());
        return 1;
    }

    if (!GTilesetArt::Paint().SaveBmp(Out + "/Maps/tileset.bmp")) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the tileset\n");
        return 1;
    }
    const GWorldPlan World = GWorldPlan::Build();
    if (!World.Write(Out)) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the area or its maps\n");
        return 1;
    }
    const GCanvas Ninja = GNinjaArt::Paint();
    if (!Ninja.SaveBmp(Out + "/Resource/ninja.bmp")) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the sprite sheet\n");
        return 1;
    }
    if (!WriteIcons(Ninja, Out)) {
        std::fprintf(stderr, "wendrake-worldgen: cannot write the icons\n");
        return 1;
    }
    return 0;
}
