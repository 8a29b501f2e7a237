// main.cpp -- wendrake-import: turn a map drawn in the Tiled map editor into the game's area, map and tileset files, and a folder that plays.
#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/GAreaCheck.h"
#include "tools/import/GImportVerdict.h"
#include "tools/import/GOutputFolder.h"
#include "tools/import/GTiledFiles.h"
#include "tools/import/GTiledReader.h"
#include "tools/import/GWorldBuilder.h"
#include "platform/GSurface.h"
#include "support/GCommandLine.h"
#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "support/GToolError.h"
#include "support/GWorldWriter.h"
#include "tools/common/GWords.h"
#include "tools/common/GWorldFolder.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const char* const Me = "wendrake-import";
// The exit status of a world written in which the player cannot move.
constexpr int CannotMove = 3;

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
    "  -h, --help           this text\n"
    "  --version            the version\n"
    "Exit status: 0 when the world was written, 1 when it was refused, 2 on a usage error, 3 when the world\n"
    "was written but the player cannot move from its start.\n";

// Every line goes out Printable: names and paths come from the map's files.
void Say(std::FILE* to, const std::string& line) {
    std::fprintf(to, "%s: %s\n", Me, GWords::Printable(line).c_str());
}

int Refuse(const std::string& file, const std::string& what) {
    Say(stderr, file.empty() ? what : file + ": " + what);
    return 1;
}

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

// The sprite sheet's bytes (read once, without waiting on a FIFO), once
// the game's own bitmap reader takes them.
std::string ReadSprite(const std::string& file) {
    std::string Why;
    if (!GTiledFiles::Disk().Readable(file, Why)) throw GToolError(file, "cannot read the sprite sheet: " + Why);
    const std::string Bytes = GTiledFiles::Disk().Read(file);
    SDL_RWops* Source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
    SDL_Surface* Sheet = GSurface::ReadBitmap(Source);
    if (Source != nullptr) SDL_RWclose(Source);
    if (Sheet == nullptr) throw GToolError(file, "the sprite sheet is not a BMP the game loads");
    SDL_FreeSurface(Sheet);
    return Bytes;
}

// The world written into `folder` checked as wendrake-check checks it, its
// findings printed as the checker prints them, then counted; the missing
// sprite sheet of a world written --no-sprite is no news.
void CheckWritten(const std::string& folder, bool noSprite) {
    const GWorldFolder World(folder);
    std::string Why;
    if (World.Refused() || !World.Enter(Why)) {
        Say(stderr, "cannot check the world it wrote: " + (World.Refused() ? World.Refusal() : Why));
        return;
    }
    GHeadless::UseDummyDrivers();
    if (GHeadless::StartVideo() == nullptr) {
        Say(stderr, std::string("cannot check the world it wrote: cannot start SDL: ") + SDL_GetError());
        return;
    }
    GAreaCheck Check;
    Check.Run(World.Area());
    SDL_Quit();
    int Errors = 0, Warnings = 0;
    for (const GFinding& Finding : Check.Findings()) {
        if (noSprite && Finding.Code == GFindingCode::SheetMissing) continue;
        (Finding.Level == GFinding::Error ? Errors : Warnings)++;
        std::printf("%s\n", GWords::Printable(Finding.Format(World.Shown(Finding.File))).c_str());
    }
    Say(stdout, "checked the world as wendrake-check does: " + GWords::Plural(Errors, "error", "errors") + ", " +
                    GWords::Plural(Warnings, "warning", "warnings"));
}

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    std::string Folder;
    std::string Sprite;
    bool Force = false;
    bool NoSprite = false;
    long long FillGid = 0;
    bool OpenEdges = false;
    long long Scale = 0;
    bool CropToStart = false;
    bool NoFix = false;
    GCommandLine Line(Me, Help);
    Line.Text("output", 'o', &Folder);
    Line.Flag("force", 0, &Force);
    Line.Text("sprite", 0, &Sprite);
    Line.Flag("no-sprite", 0, &NoSprite);
    Line.Number("fill", 0, 1, 0xFFFFFFFFLL, &FillGid);
    Line.Flag("open-edges", 0, &OpenEdges);
    Line.Number("scale", 0, 1, GPlacement::MaxScale, &Scale);
    Line.Flag("crop-to-start", 0, &CropToStart);
    Line.Flag("no-fix", 0, &NoFix);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 1, 1, Operands)) return Line.ExitCode();
    if (NoSprite && !Sprite.empty()) return Line.UsageError("--sprite and --no-sprite do not go together");
    const std::string MapFile = Operands[0];
    const bool OutputGiven = !Folder.empty();
    if (!OutputGiven) Folder = ".";

    try {
        if (!OutputGiven && !Force) {
            const GOutputFolder Here(Folder);
            throw GToolError("", "no output folder: give -o FOLDER" +
                                     std::string(Here.HoldsWorld() ? " (the working folder holds a world, " + Here.AreaName() + ")" : "") +
                                     ", or --force to write the world into the working folder");
        }
        GTiledMap Map = GTiledReader::ReadMap(MapFile);
        GWorldBuilder::Options Options;
        Options.FillGid = FillGid;
        Options.OpenEdges = OpenEdges;
        Options.Scale = static_cast<int>(Scale);
        Options.CropToStart = CropToStart;
        GWorld World = GWorldBuilder::Build(Map, Options);

        // The folder is this import's alone from here (another writer's is
        // refused), and holds the world it held (an old Maps/ a killed run
        // had moved aside comes back), before it is looked at; a refused run
        // changes nothing else.
        GWorldWriter Staged(Folder);
        Staged.Claim();
        GOutputFolder Out(Folder);
        const bool WriteSprite = !NoSprite && !Out.HasSprite();
        GWorldWriter::CheckFolder(Folder, WriteSprite);
        std::vector<std::string> Names;
        for (const GWorld::File& File : World.Maps) Names.push_back(File.Name);
        Names.push_back(World.TilesetName);
        Names.push_back(GWorldLayout::SourceName);
        Names.push_back(World.Area.Name);
        const std::vector<std::string> Stale = Out.OldMapsBeyond(Names);
        // Every file the import would replace needs --force, world or not:
        // a sprite sheet at a dangling link too.
        if (WriteSprite) Names.push_back(GWorldLayout::SpriteSheetName);
        const std::string Refusal = Out.Refusal(Out.Replaced(Names), Stale);
        if (!Refusal.empty() && !Force) throw GToolError(Out.HoldsWorld() ? Out.AreaName() : Folder, Refusal);

        const std::string SpriteName = GWorldLayout::SpriteSheetName;
        std::string SpriteBytes;
        if (WriteSprite) {
            if (Sprite.empty()) {
                Sprite = DefaultSprite();
                std::error_code Error;
                if (!fs::exists(GFileSystem::Path(Sprite), Error)) {
                    throw GToolError(Sprite,
                                     "the game's sprite sheet is not where the importer looks for it: give "
                                     "--sprite FILE, or --no-sprite");
                }
            }
            SpriteBytes = ReadSprite(Sprite);
        }

        for (const std::string& Warning : World.Warnings) Say(stderr, MapFile + ": warning: " + Warning);
        for (const std::string& Skipped : World.Skipped) Say(stderr, MapFile + ": skipped: " + Skipped);

        for (size_t Id = 0; Id < World.Maps.size(); Id++) {
            Staged.StageMapText(static_cast<int>(Id) / World.Size, static_cast<int>(Id) % World.Size, World.Maps[Id].Text);
        }
        Staged.StageTileset(World.TilesetWidth, World.TilesetHeight, World.TilesetPixels);
        if (WriteSprite) Staged.StageSpriteSheetBytes(SpriteBytes);
        Staged.StageSourceRecord(World.Source.Text());
        for (const std::string& Old : Stale) Staged.StageRemoval(Old);
        Staged.Commit(World.Size);

        // The tileset's cells as the game counts them (wendrake-render
        // --tileset too): whole rows, the last one's blank cells included.
        const int Cells = (World.TilesetWidth / TileSize) * (World.TilesetHeight / TileSize);
        const int Blank = Cells - World.CellCount;
        Say(stdout, "wrote " + Staged.PathOf(GWorldLayout::AreaName) + ": " + std::to_string(World.Size) + " x " +
                        std::to_string(World.Size) + " maps, a tileset of " + std::to_string(Cells) + " cells (" +
                        std::to_string(World.TilesetWidth) + " x " + std::to_string(World.TilesetHeight) + " pixels" +
                        (Blank > 0 ? "; the last " + std::to_string(Blank) + " blank" : "") + ")");
        for (const std::string& Note : World.Notes) Say(stdout, Note);
        if (WriteSprite) Say(stdout, "gave the world the sprite sheet " + Sprite);
        if (!NoSprite && !WriteSprite && !Sprite.empty()) {
            Say(stdout, "kept the folder's own sprite sheet " + Staged.PathOf(SpriteName) + "; --sprite " + Sprite + " was not used");
        }
        if (!Stale.empty()) Say(stdout, "removed " + GWords::Plural(Stale.size(), "map file", "map files") + " of the world it replaced");

        // The world as the player meets it, last: the checker's findings on
        // what was written, then, where the player cannot move or reaches
        // too little, what would help most. The verdict reads the map's
        // files again from here, before the check enters the folder.
        const GImportVerdict::Verdict Verdict = GImportVerdict::Of(Map, Options, World, GTiledFiles::Disk(), !NoFix);
        // The check loads the world again, as the game does: what was built
        // of it here is let go first.
        World = GWorld();
        Map = GTiledMap();
        CheckWritten(Folder, NoSprite);
        if (!Verdict.Sentence.empty()) Say(stdout, Verdict.Sentence);
        return Verdict.CannotMove ? CannotMove : 0;
    } catch (const GToolError& Error) {
        return Refuse(Error.File, Error.what());
    } catch (const std::bad_alloc&) {
        return Refuse(MapFile, "out of memory");
    } catch (const std::exception& Error) {
        return Refuse(MapFile, Error.what());
    }
}
