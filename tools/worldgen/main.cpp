// main.cpp -- wendrake-worldgen OUTDIR: write the shipped world, the player's sprite sheet, the game's icons and the island example under OUTDIR.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/worldgen/GIcoFile.h"
#include "tools/worldgen/GIconArt.h"
#include "tools/worldgen/GIslandExample.h"
#include "tools/worldgen/GNinjaArt.h"
#include "tools/worldgen/GPngFile.h"
#include "tools/worldgen/GTilesetArt.h"
#include "tools/worldgen/GWorldPlan.h"
#include "support/GCommandLine.h"
#include "support/GStagedFolder.h"
#include "support/GToolError.h"
#include "support/GWorldWriter.h"
#include "world/GWorldLayout.h"

namespace {

const char* const Me = "wendrake-worldgen";

const std::string Help = std::string("usage: wendrake-worldgen OUTDIR\n") +
                         "Writes the shipped world under OUTDIR: " + GWorldLayout::TilesetName + ", " +
                         GWorldLayout::AreaName + ", the map\n" + "files it names, " + GWorldLayout::SpriteSheetName +
                         ", the game's icons under packaging/icons/\n" + "and the island example under " +
                         GIslandExample::Folder + "/;\n" +
                         "the same bytes on every run.\n"
                         "  -h, --help  this text\n"
                         "  --version   the version\n";

// The desktop icons in the hicolor theme's layout, the same pictures up to
// 128 pixels as wendrake.exe's icon (compiled into it by the Windows
// build), and the window's icon, which the build compiles into the game.
void StageIcons(const GCanvas& ninja, GStagedFolder& icons) {
    std::vector<std::pair<int, std::string>> ForWindows;
    for (int Side : GIconArt::Sizes) {
        const std::string Size = std::to_string(Side) + "x" + std::to_string(Side);
        const std::string Name = "hicolor/" + Size + "/apps/wendrake.png";
        const std::string Png = GPngFile::Encode(Side, Side, GIconArt::Paint(ninja, Side));
        icons.StageText(Name, Png);
        if (Side <= 128) ForWindows.push_back({Side, Png});
    }
    icons.StageText("wendrake.ico", GIcoFile::Encode(ForWindows));
    const GCanvas Window = GIconArt::PaintKeyed(ninja, GIconArt::WindowSize);
    icons.StageBitmap("wendrake-window.bmp", Window.Width(), Window.Height(), Window.Data());
}

}  // namespace

// Writes the world (GWorldLayout's files) under OUTDIR, all or nothing, then
// the icons under OUTDIR/packaging/icons and the island example under
// OUTDIR/examples/island. Every byte depends only on this
// program: no clock, no system random numbers, no floating point in the art.
int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    GCommandLine Line(Me, Help);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    const std::string Out = Operands[0];

    try {
        const GCanvas Tileset = GTilesetArt::Paint();
        const GCanvas Ninja = GNinjaArt::Paint();
        GWorldWriter World(Out);
        World.StageMaps(GWorldPlan::Build().AllTiles(), GWorldPlan::Size);
        World.StageTileset(Tileset.Width(), Tileset.Height(), Tileset.Data());
        World.StageSpriteSheet(Ninja.Width(), Ninja.Height(), Ninja.Data());
        World.Commit(GWorldPlan::Size);

        GStagedFolder Icons(Out + "/packaging/icons");
        StageIcons(Ninja, Icons);
        Icons.Commit();

        GStagedFolder Island(Out + "/" + GIslandExample::Folder);
        GIslandExample::Stage(Tileset, Island);
        Island.Commit();
    } catch (const GToolError& Error) {
        std::fprintf(stderr, "%s: %s: %s\n", Me, Error.File.c_str(), Error.what());
        return 1;
    }
    return 0;
}
