// main.cpp -- wendrake-export: writes a world the game plays as a Tiled map (.tmj or .tmx) with its tileset as a PNG, so that wendrake-import gives the same cells back.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/check/GCellDiagnosis.h"
#include "tools/check/GFindings.h"
#include "tools/check/GLoadTrace.h"
#include "tools/export/GTiledWriter.h"
#include "support/GCommandLine.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "tools/common/GImageWriter.h"
#include "support/GFileSystem.h"
#include "support/GStagedFolder.h"
#include "support/GToolError.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapReader.h"
#include "tools/common/GWords.h"
#include "tools/common/GWorldFolder.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const char* const Me = "wendrake-export";

const std::string Help = std::string("usage: wendrake-export [WORLD | AREA] -o FILE.tmj|FILE.tmx [--force] [--tiles IMAGE]\n") +
                         "Writes the world (the folder WORLD's " + GWorldLayout::AreaName + ", or the area file AREA; default\n" +
                         GWorldLayout::AreaFile + ") as one Tiled map of the whole world, JSON for .tmj (or .json), TMX for\n" +
                         ".tmx, with its tileset as FILE-tiles.png beside it (FILE-tmx-tiles.png for TMX, so that\n" +
                         "both formats can lie side by side); wendrake-import of that map gives the same map cells\n" +
                         "back. The area's paths are read from the world's folder, as wendrake-check reads them.\n" +
                         "  -o, --output FILE  the Tiled map to write\n"
                         "  --tiles IMAGE      the tileset image's name instead (a .png beside FILE)\n"
                         "  --force            replace FILE and its tileset image if they exist\n"
                         "  -h, --help         this text\n"
                         "  --version          the version\n"
                         "What the game reads that a Tiled map cannot hold is reported as file:line:column: warning:\n" +
                         "lines. Exit status: 0 when the map was written, 1 when it was refused, 2 on a usage error.\n";

// What the area's paths do that a single Tiled map cannot keep.
void WarnAboutPaths(const GLoadTrace& trace, int size, GFindings& found) {
    std::map<std::string, int> FirstId;
    int Reused = 0;
    for (size_t Id = 0; Id < trace.Maps.size(); Id++) {
        const GLoadTrace::MapStep& P = trace.Maps[Id];
        if (P.Result == GAreaReader::PathReused) {
            Reused++;
            continue;
        }
        const auto Found = FirstId.emplace(P.Path, static_cast<int>(Id));
        if (!Found.second) {
            found.Add(trace.InArea(P.At), GFinding::Warning, GFindingCode::MapNamedAgain,
                      "the map " + GWords::Quoted(P.Path) + " is named again here (map " + std::to_string(Id) +
                          ", as map " + std::to_string(Found.first->second) +
                          "): Tiled gets a copy, which importing writes as a map file of its own");
        }
    }
    if (Reused > 0) {
        const GLoadTrace::MapStep& Last = trace.Maps.back();
        found.Add(trace.InArea(Last.At), GFinding::Warning, GFindingCode::MapPathsShort,
                  "the area file has " + GWords::Plural(size * size - Reused, "map path", "map paths") + " where Size " +
                      std::to_string(size) + " needs " + std::to_string(size * size) + ": the game loads " +
                      GWords::Quoted(Last.Path) + " again for the other " + GWords::Plural(Reused, "map", "maps") +
                      ", and Tiled gets copies of it, which importing writes as map files of their own");
    }
}

// What a map file holds that a Tiled map cannot give back as it is (from the
// checker's diagnosis of its cells): cells the game misreads, empty cells
// with an index, indices outside the tileset.
void WarnAboutCells(const GLoadTrace& trace, const GLoadTrace::MapFile& map, const GCellDiagnosis& cells,
                    GFindings& found) {
    const int TilesetCells = trace.Tileset.Cells;
    for (const GCellDiagnosis::Misread& M : cells.Misreads) {
        found.Add(trace.InMap(map, M.At, M.Cell), GFinding::Warning, GFindingCode::CellMisread,
                  "cell " + GWords::Quoted(M.Written) + " is misread as " + std::to_string(M.Reads.TileIndex) + ":" +
                      std::to_string(M.Reads.TileKind) +
                      (M.EmptyAfter > 0 ? " and the " + GWords::Plural(M.EmptyAfter, "cell", "cells") + " after it as empty (0:0)"
                                        : "") +
                      ": Tiled gets what the game reads");
    }
    if (cells.CellsBeforeEnd >= 0) {
        found.Add(trace.InMap(map, cells.EndOfCells, cells.CellsBeforeEnd), GFinding::Warning, GFindingCode::MapShort,
                  "the map has " + GWords::Plural(cells.CellsBeforeEnd, "cell", "cells") + ", fewer than " +
                      std::to_string(GMapReader::CellCount) + ": the game reads the rest as empty (0:0), and so does Tiled");
    }
    const GCellDiagnosis::Count& Indexed = cells.EmptyWithIndex;
    if (Indexed.Tiles > 0) {
        found.Add(trace.InMap(map, Indexed.At, Indexed.Cell), GFinding::Warning, GFindingCode::EmptyWithIndex,
                  "empty tile (kind 0) with index " + std::to_string(map.Cells[static_cast<size_t>(Indexed.Cell)].Tile.TileIndex) +
                      ": Tiled gets an empty cell, which importing gives back as 0:0 (" +
                      GWords::Plural(Indexed.Tiles, "empty tile", "empty tiles") + " with an index in this map)");
    }
    for (const auto& [Index, Where] : cells.Outside) {
        found.Add(trace.InMap(map, Where.At, Where.Cell), GFinding::Warning, GFindingCode::IndexOutside,
                  "tile index " + std::to_string(Index) + " is outside the tileset's " + std::to_string(TilesetCells) +
                      " cells: the game draws nothing there, and Tiled gets an empty cell (blocking ones stay "
                      "blocking by the \"wendrake paint\" layer), which importing gives back with index 0 (" +
                      GWords::Plural(Where.Tiles, "tile", "tiles") + " of this map)");
    }
}

// A kind other than 0, 1 and 2 is ordinary ground to the game, but nothing in
// a Tiled map gives it back: the first in the file is refused.
void RefuseOddKinds(const GLoadTrace& trace, const GLoadTrace::MapFile& map, const GCellDiagnosis& cells, const GWorldFolder& world) {
    const std::pair<const int, GCellDiagnosis::Count>* First = nullptr;
    for (const auto& Kind : cells.OddKinds) {
        if (First == nullptr || Kind.second.At < First->second.At) First = &Kind;
    }
    if (First == nullptr) return;
    const GFinding Place = trace.InMap(map, First->second.At);
    throw GToolError(world.Shown(Place.File) + ":" + std::to_string(Place.Line) + ":" + std::to_string(Place.Column),
                     "tile kind " + std::to_string(First->first) +
                         " (ordinary ground to the game) cannot go into a Tiled map that importing gives "
                         "back: the importer knows kinds 0, 1 and 2; make it 1 (" +
                         GWords::Plural(First->second.Tiles, "tile", "tiles") + " of this map)");
}

// The tileset as Tiled's image: whole 16 x 16 cells, the game's own pixels
// (a short last row padded with black, a ragged right edge left out).
void StageTilesetImage(GStagedFolder& out, const std::string& name, SDL_Surface* tileset, int columns, int rows) {
    const std::string Temporary = out.StageFile(name);
    GImageWriter Png;
    const int W = columns * TileSize;
    std::vector<std::uint8_t> Full(static_cast<size_t>(tileset->w) * 3);
    std::vector<std::uint8_t> Row(static_cast<size_t>(W) * 3, 0);
    bool Ok = Png.Open(Temporary, W, rows * TileSize);
    for (int Y = 0; Ok && Y < rows * TileSize; Y++) {
        if (Y < tileset->h) {
            GPixels::GetRow(tileset, Y, Full.data());
            std::copy(Full.begin(), Full.begin() + static_cast<long>(Row.size()), Row.begin());
        } else {
            std::fill(Row.begin(), Row.end(), 0);
        }
        Ok = Png.WriteRow(Row.data());
    }
    Ok = Png.Close() && Ok;
    if (!Ok) throw GToolError(out.PathOf(name), "cannot write: " + Png.Error());
}

// The tileset image of `output`, beside it: FILE-tiles.png, and
// FILE-tmx-tiles.png for TMX, so that a world exported in both formats under
// one name keeps both.
std::string TilesetImage(const fs::path& output, bool json) {
    return GFileSystem::Text(output.stem()) + (json ? "-tiles.png" : "-tmx-tiles.png");
}

// `output` as given (for messages) and as opened from the world's folder.
int Export(const GLoadTrace& trace, const std::string& output, const std::string& outputFile, bool json, bool force,
           const std::string& tiles, const GWorldFolder& world) {
    const int Size = theArea.GetSize();
    const int Side = Size * MapTiles;  // tiles
    SDL_Surface* Tileset = theArea.Tileset;
    const int Columns = Tileset->w / TileSize;
    const int Rows = (Tileset->h + TileSize - 1) / TileSize;
    const int TilesetCells = GMap::TilesetCells(Tileset);
    GFindings Found;
    if (Tileset->w % TileSize != 0) {
        Found.Add(trace.InArea(trace.Tileset.At), GFinding::Warning, GFindingCode::TilesetRagged,
                  "the tileset is " + std::to_string(Tileset->w) +
                      " pixels wide, not a multiple of 16: Tiled's image "
                      "leaves out its right " +
                      GWords::Plural(Tileset->w % TileSize, "pixel", "pixels") + ", which the game never draws");
    }
    if (Tileset->h % TileSize != 0) {
        Found.Add(trace.InArea(trace.Tileset.At), GFinding::Warning, GFindingCode::TilesetRagged,
                  "the tileset's last row of cells is " + std::to_string(Tileset->h % TileSize) +
                      " pixels high: Tiled's image pads it with black to whole cells, which importing gives back whole");
    }
    WarnAboutPaths(trace, Size, Found);

    // Each tile in world order; each map file's cells once.
    std::vector<const GTile*> World(static_cast<size_t>(Side) * Side);
    std::vector<int> KindsOfIndex(static_cast<size_t>(TilesetCells), 0);  // bit 1: ordinary, bit 2: blocking
    for (int Id = 0; Id < Size * Size; Id++) {
        const std::vector<GTile>& Tiles = theArea.Maps[static_cast<size_t>(Id)].Tiles;
        const GLoadTrace::MapFile& File = *trace.Maps[static_cast<size_t>(Id)].File;
        if (File.FirstId == Id) {
            const GCellDiagnosis Cells = GCellDiagnosis::Of(File, trace.Tileset.Cells);
            WarnAboutCells(trace, File, Cells, Found);
            RefuseOddKinds(trace, File, Cells, world);
        }
        for (int Cell = 0; Cell < MapTiles * MapTiles; Cell++) {
            const GTile& T = Tiles[static_cast<size_t>(Cell)];
            const int Column = (Id % Size) * MapTiles + Cell % MapTiles;
            const int Row = (Id / Size) * MapTiles + Cell / MapTiles;
            World[static_cast<size_t>(Row) * Side + Column] = &T;
            if (T.Drawn(TilesetCells)) {
                KindsOfIndex[static_cast<size_t>(T.TileIndex)] |= T.Blocks() ? 2 : 1;
            }
        }
    }

    // Kinds: a tile property where every drawn cell of an index has the same
    // kind; the blocking cells of the other indices as paint ("blocks" rectangles).
    GTiledExport Map;
    Map.Side = Side;
    const fs::path Out = GFileSystem::Path(output);
    Map.TilesetName = GFileSystem::Text(Out.stem());
    Map.Image = tiles.empty() ? TilesetImage(Out, json) : tiles;
    Map.ImageWidth = Columns * TileSize;
    Map.ImageHeight = Rows * TileSize;
    Map.Columns = Columns;
    Map.TileCount = TilesetCells;
    Map.StartX = GWorldLayout::StartX;
    Map.StartY = GWorldLayout::StartY;
    for (int Index = 0; Index < TilesetCells; Index++) {
        if (KindsOfIndex[static_cast<size_t>(Index)] == 2) Map.BlockingTiles.push_back(Index);
    }
    Map.Ground.assign(World.size(), 0);
    Map.Blocks.assign(World.size(), 0);
    for (size_t I = 0; I < World.size(); I++) {
        const GTile& T = *World[I];
        const bool Drawable = T.Drawn(TilesetCells);
        if (Drawable) Map.Ground[I] = static_cast<std::uint32_t>(T.TileIndex) + 1;
        const bool ByProperty = Drawable && KindsOfIndex[static_cast<size_t>(T.TileIndex)] == 2;
        if (T.Blocks() && !ByProperty) Map.Blocks[I] = 1;
    }

    const fs::path Opened = GFileSystem::Path(outputFile);
    const fs::path Folder = Opened.has_parent_path() ? Opened.parent_path() : fs::path(".");
    const fs::path ShownFolder = Out.has_parent_path() ? Out.parent_path() : fs::path(".");
    const std::string Name = GFileSystem::Text(Out.filename());
    GStagedFolder Staged(GFileSystem::Text(Folder));
    // Anything at either name counts, a link to nothing too: the files are
    // renamed over whatever is there.
    auto Shown = [&](const std::string& file) { return GFileSystem::Text(ShownFolder / GFileSystem::Path(file)); };
    for (const std::string& File : {Name, Map.Image}) {
        if (!force && GFileSystem::KindAt(Staged.PathOf(File)) != GFileSystem::Missing) {
            throw GToolError(Shown(File), File == Name ? "exists already: give --force to replace it, or -o another file"
                                                       : "exists already: give --force to replace it, --tiles IMAGE to name "
                                                         "another tileset image, or -o another file");
        }
    }
    StageTilesetImage(Staged, Map.Image, Tileset, Columns, Rows);
    Staged.StageText(Name, json ? GTiledWriter::Json(Map) : GTiledWriter::Tmx(Map));
    Staged.Commit();

    for (const GFinding& Warning : Found.All()) std::fprintf(stderr, "%s\n", Warning.Format(world.Shown(Warning.File)).c_str());
    std::printf("%s: wrote %s (%d x %d tiles: %d x %d maps) and %s (%d cells)\n", Me, GWords::Printable(output).c_str(), Side,
                Side, Size, Size, GWords::Printable(Shown(Map.Image)).c_str(), TilesetCells);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    GCommandLine::UseUtf8(argc, argv);  // on Windows, the wide command line
    std::string Output;
    std::string Tiles;
    bool Force = false;
    GCommandLine Line(Me, Help);
    Line.Text("output", 'o', &Output);
    Line.Text("tiles", 0, &Tiles);
    Line.Flag("force", 0, &Force);
    std::vector<std::string> Operands;
    if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
    if (Output.empty()) return Line.UsageError("-o FILE.tmj or -o FILE.tmx is needed");
    const bool Json = GFiles::HasExtension(Output, ".tmj") || GFiles::HasExtension(Output, ".json");
    if (!Json && !GFiles::HasExtension(Output, ".tmx")) {
        return Line.UsageError("the output " + GWords::Quoted(Output) + " must end in .tmj, .json or .tmx");
    }
    const std::string OutputName = GFileSystem::Text(GFileSystem::Path(Output).filename());
    if (!Tiles.empty() && (Tiles.find('/') != std::string::npos ||
                           Tiles.find(static_cast<char>(fs::path::preferred_separator)) != std::string::npos || Tiles == "." ||
                           Tiles == ".." || !GFiles::HasExtension(Tiles, ".png") || Tiles == OutputName)) {
        return Line.UsageError("--tiles " + GWords::Quoted(Tiles) + " must be the name of a .png beside the map, with no folder");
    }
    // The output's name becomes the tileset's name and the image's inside the
    // map; bytes that are no printable UTF-8 text would leave a JSON or TMX
    // file that Tiled refuses, or an image name it cannot find again.
    for (const std::string& Name : {OutputName, Tiles}) {
        if (GWords::Printable(Name) != Name) {
            return Line.UsageError("the name " + GWords::Quoted(Name) +
                                   " holds bytes that are no printable UTF-8 text, which the map could not name: rename it");
        }
    }
    const GWorldFolder World(Operands.empty() ? "" : Operands[0]);
    if (World.Refused()) {
        std::fprintf(stderr, "%s: %s\n", Me, World.Refusal().c_str());
        return 2;
    }
    const std::string OutputFile = World.FromHere(Output);
    std::string Why;
    if (!World.Enter(Why)) {
        std::fprintf(stderr, "%s: %s\n", Me, Why.c_str());
        return 2;
    }
    const std::string Area = World.Shown(World.Area());
    const std::string Asked = Operands.empty() ? std::string(GWorldLayout::AreaFile) : Operands[0];

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    if (GHeadless::StartVideo() == nullptr) {
        std::fprintf(stderr, "%s: cannot start SDL: %s\n", Me, SDL_GetError());
        return 1;
    }
    int Status = 1;
    // The game's own loader, as the game loads (no reading on): what it
    // cannot load, the game would not start with.
    GLoadTrace Trace(World.Area(), false);
    if (!Trace.Load(theArea)) {
        std::fprintf(stderr, "%s: %s: cannot load the area (the game would exit with status 255); run wendrake-check %s to see why\n",
                     Me, GWords::Printable(Area).c_str(), GWords::Printable(Asked).c_str());
    } else if (theArea.GetSize() <= 0 || static_cast<int>(theArea.Maps.size()) != theArea.GetSize() * theArea.GetSize()) {
        std::fprintf(stderr, "%s: %s: the area has no maps (Size %d): there is nothing to export\n", Me,
                     GWords::Printable(Area).c_str(), theArea.GetSize());
    } else {
        try {
            Status = Export(Trace, Output, OutputFile, Json, Force, Tiles, World);
        } catch (const GToolError& Error) {
            std::fprintf(stderr, "%s: %s: %s\n", Me, GWords::Printable(Error.File).c_str(), GWords::Printable(Error.what()).c_str());
        } catch (const std::exception& Error) {
            std::fprintf(stderr, "%s: %s: %s\n", Me, GWords::Printable(Area).c_str(), GWords::Printable(Error.what()).c_str());
        }
    }
    theArea.Cleanup();
    SDL_Quit();
    return Status;
}
