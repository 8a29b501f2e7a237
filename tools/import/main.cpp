// main.cpp -- wendrake-import: turn a map drawn in the Tiled map editor into the game's area, map and tileset files, and a folder that plays.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/GCommandLine.h"
#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "tools/common/GFindingJson.h"
#include "tools/import/GImport.h"
#include "tools/import/GPlacement.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const std::string Help =
    std::string(
        "usage: wendrake-import TILED_MAP -o FOLDER [--force] [--sprite FILE | --no-sprite] [--scale N] [--crop-to-start]\n"
        "                       [--fill GID] [--open-edges] [--no-fix]\n") +
    "Reads a Tiled map (.tmj/.json or .tmx) and writes the world the game plays into FOLDER:\n"
    "FOLDER/" +
    GWorldLayout::AreaName + ", one FOLDER/" + GWorldLayout::MapsFolder + "/ROW-COLUMN.map per " +
    std::to_string(MapTiles) + " x " + std::to_string(MapTiles) + " tiles, FOLDER/" + GWorldLayout::TilesetName + "\n" +
    "and, unless the folder has one, the sprite sheet FOLDER/" + GWorldLayout::SpriteSheetName + "; FOLDER/" +
    GWorldLayout::SourceName + " says where\n" + "each cell came from in the Tiled map, for wendrake-check. Then it checks the world as\n" +
    "wendrake-check does, ending with its findings, and says what would help where the player cannot move\n" +
    "from its start or reaches less than 90 % of the walkable ground.\n" +
    "  -o, --output FOLDER  where to write the world (the folder the game runs in)\n"
    "  --force              replace the world FOLDER holds, or write into the working folder without -o\n"
    "  --sprite FILE        the sprite sheet to give the world (default: the game's own)\n"
    "  --no-sprite          write no sprite sheet\n"
    "  --scale N            draw each map pixel as N x N world pixels (1 to 4; default: the smallest at\n"
    "                       which the map's tiles are whole 16 x 16 cells: 1 for 16, 32, 48 and 64 pixels)\n"
    "  --crop-to-start      leave out the map's columns and rows of tiles before its start object where it\n"
    "                       lies too far in for the player to begin there\n"
    "  --fill GID           the map's tile (a global tile id) that fills the world around a smaller map\n"
    "                       (default: the map's outermost tiles continued outward)\n"
    "  --open-edges         keep the world's outermost ring of cells as drawn (by default every one\n"
    "                       blocks, so that the player cannot leave the world)\n"
    "  --no-fix             where the player cannot move or reaches too little, say so without trying\n"
    "                       other scales and the crop for what would help (a quick import)\n"
    "  --json               print what it says and the checker's findings as one JSON document instead\n"
    "  -h, --help           this text\n"
    "  --version            the version\n"
    "Exit status: 0 when the world was written, 1 when it was refused, 2 on a usage error, 3 when the world\n"
    "was written but the player cannot move from its start.\n";

// The game's sprite sheet: installed beside this program (PREFIX/bin and
// PREFIX/share/games/wendrake), or, for the program in a build folder, the
// repository's. Found from where the program is, never from the working folder.
std::string DefaultSprite() {
    std::string Why;
    const fs::path Folder = GFileSystem::Path(GFiles::ProgramFolder(Why));
    if (Folder.empty()) return "";
    std::error_code Error;
    if (fs::equivalent(Folder, WENDRAKE_BUILD_DIR, Error)) {
        return (fs::path(WENDRAKE_SOURCE_DIR) / GWorldLayout::SpriteSheetName).lexically_normal().string();
    }
    return GFileSystem::Text((Folder / WENDRAKE_DATA_FROM_BIN / GWorldLayout::SpriteSheetName).lexically_normal());
}

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    GImport::Options Options;
    long long FillGid = 0;
    long long Scale = 0;
    bool Json = false;
    GCommandLine Line(GImport::Me, Help);
    Line.Text("output", 'o', &Options.Folder);
    Line.Flag("force", 0, &Options.Force);
    Line.Text("sprite", 0, &Options.Sprite);
    Line.Flag("no-sprite", 0, &Options.NoSprite);
    Line.Number("fill", 0, 1, 0xFFFFFFFFLL, &FillGid);
    Line.Flag("open-edges", 0, &Options.OpenEdges);
    Line.Number("scale", 0, 1, GPlacement::MaxScale, &Scale);
    Line.Flag("crop-to-start", 0, &Options.CropToStart);
    Line.Flag("no-fix", 0, &Options.NoFix);
    Line.Flag("json", 0, &Json);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    if (Options.NoSprite && !Options.Sprite.empty()) return Line.UsageError("--sprite and --no-sprite do not go together");
    Options.Map = Operands[0];
    Options.FillGid = FillGid;
    Options.Scale = static_cast<int>(Scale);
    if (!Options.NoSprite && Options.Sprite.empty()) Options.DefaultSprite = DefaultSprite();

    const GImport::Result Result = GImport::Run(Options);
    if (Json) {
        const auto AsSaid = [](const std::string& file) { return file; };
        std::fputs(GFindingJson::Document(GImport::Me, Result.Findings, Result.Errors, Result.Warnings, AsSaid).c_str(), stdout);
    } else {
        for (const GImport::Said& Said : Result.Lines) std::fprintf(Said.ToError ? stderr : stdout, "%s\n", Said.Line.c_str());
    }
    return Result.Status;
}
