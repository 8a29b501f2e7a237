// GExport.cpp -- the export: the world loaded as the game loads it, through the tools' load trace and cell diagnosis, then staged and written as one Tiled map and its tileset image.
#include "tools/export/GExport.h"

#include <SDL.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "support/GStagedFolder.h"
#include "support/GToolError.h"
#include "tools/common/GCellDiagnosis.h"
#include "tools/common/GFindings.h"
#include "tools/common/GImageWriter.h"
#include "tools/common/GLoadTrace.h"
#include "tools/common/GWords.h"
#include "tools/common/GWorldFolder.h"
#include "tools/export/GTiledWriter.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapReader.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

// What the area's paths do that a single Tiled map cannot keep.
void WarnAboutPaths(const GLoadTrace& trace, int size, GFindings& found) {
    // Maps each path to the first map id that named it. Since emplace leaves an existing entry
    // alone, a third naming is reported against the first map too, not the second.
    std::map<std::string, int> FirstId;
    int Reused = 0;
    for (size_t Id = 0; Id < trace.Maps.size(); Id++) {
        const GLoadTrace::MapStep& P = trace.Maps[Id];
        // Steps where the paths had run out are only counted here. Skipping them before the lookup
        // below keeps them from also being reported one by one as named again.
        if (P.Result == GAreaReader::PathReused) {
            Reused++;
            continue;
        }
        // For the paths a, b, a the third emplace fails and Found.first still points at the entry
        // for map 0, so the warning reads map 2, as map 0.
        const auto Found = FirstId.emplace(P.Path, static_cast<int>(Id));
        if (!Found.second) {
            found.Add(trace.InArea(P.At), GFinding::Warning, GFindingCode::MapNamedAgain,
                      "the map " + GWords::Quoted(P.Path) + " is named again here (map " + std::to_string(Id) +
                          ", as map " + std::to_string(Found.first->second) +
                          "): Tiled gets a copy, which importing writes as a map file of its own");
        }
    }
    // One finding covers the whole shortage. With Size 3 and two reused steps it says 9 - 2 = 7
    // map paths where 9 are needed. Reused was counted from trace.Maps, so back() has an element
    // to return.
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
    // A negative count means the file did not run out of cells. Zero is a real count and is
    // reported, so the test has to be >= 0.
    if (cells.CellsBeforeEnd >= 0) {
        found.Add(trace.InMap(map, cells.EndOfCells, cells.CellsBeforeEnd), GFinding::Warning, GFindingCode::MapShort,
                  "the map has " + GWords::Plural(cells.CellsBeforeEnd, "cell", "cells") + ", fewer than " +
                      std::to_string(GMapReader::CellCount) + ": the game reads the rest as empty (0:0), and so does Tiled");
    }
    // One finding speaks for all such tiles of the map: it points at a single cell and gives the
    // total. Indexed.Cell is used as a subscript into map.Cells, so it is read only once Tiles
    // shows that there is such a cell.
    const GCellDiagnosis::Count& Indexed = cells.EmptyWithIndex;
    if (Indexed.Tiles > 0) {
        found.Add(trace.InMap(map, Indexed.At, Indexed.Cell), GFinding::Warning, GFindingCode::EmptyWithIndex,
                  "empty tile (kind 0) with index " + std::to_string(map.Cells[static_cast<size_t>(Indexed.Cell)].Tile.TileIndex) +
                      ": Tiled gets an empty cell, which importing gives back as 0:0 (" +
                      GWords::Plural(Indexed.Tiles, "empty tile", "empty tiles") + " with an index in this map)");
    }
    // One finding per distinct index, not per tile, so a map that repeats one bad index many times
    // gives a single warning with a count.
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
    // The kinds are compared by file offset because the refusal should name the earliest one: with
    // kind 3 first at offset 900 and kind 7 first at offset 40, kind 7 is named. First points into
    // cells.OddKinds and is valid only as long as cells is.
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
    // The image is written under a temporary name and takes its own name only when the caller
    // commits the folder.
    const std::string Temporary = out.StageFile(name);
    GImageWriter Png;
    const int W = columns * TileSize;
    // Full takes a whole tileset row and Row the part that is kept. A tileset 100 pixels wide has
    // 6 columns, so W is 96 and the last 4 pixels of each row are dropped. Because columns is
    // rounded down, Row is never longer than Full, which the copy below depends on.
    std::vector<std::uint8_t> Full(static_cast<size_t>(tileset->w) * 3);
    std::vector<std::uint8_t> Row(static_cast<size_t>(W) * 3, 0);
    bool Ok = Png.Open(Temporary, W, rows * TileSize);
    for (int Y = 0; Ok && Y < rows * TileSize; Y++) {
        if (Y < tileset->h) {
            GPixels::GetRow(tileset, Y, Full.data());
            std::copy(Full.begin(), Full.begin() + static_cast<long>(Row.size()), Row.begin());
        } else {
            // Below the tileset's last pixel row, Row still holds that row's pixels, so it must be
            // cleared or they would be smeared down the padding.
            std::fill(Row.begin(), Row.end(), 0);
        }
        Ok = Png.WriteRow(Row.data());
    }
    // Close comes first in the expression so that it runs even when a row has failed; with the
    // operands swapped, a failed write would leave the file open at this point.
    Ok = Png.Close() && Ok;
    if (!Ok) throw GToolError(out.PathOf(name), "cannot write: " + Png.Error());
}

// The tileset image of `output`, beside it: FILE-tiles.png, and
// FILE-tmx-tiles.png for TMX, so that a world exported in both formats under
// one name keeps both.
std::string TilesetImage(const fs::path& output, bool json) {
    // stem() drops the folder and the last extension only: out/my.world.tmx gives
    // my.world-tmx-tiles.png, and out/my.world.tmj gives my.world-tiles.png.
    return GFileSystem::Text(output.stem()) + (json ? "-tiles.png" : "-tmx-tiles.png");
}

// `output` as given (for messages) and as opened from the world's folder.
int Export(const GLoadTrace& trace, const std::string& output, const std::string& outputFile, bool json, bool force,
           const std::string& tiles, const GWorldFolder& world, GExport::Result& done) {
    // Relies on Run having loaded theArea and checked that it holds Size x Size maps; neither is
    // tested again. The work goes in order: gather warnings and refusals, build the Tiled map in
    // memory, check the output names, then stage and commit both files.
    const int Size = theArea.GetSize();
    const int Side = Size * MapTiles;  // tiles
    SDL_Surface* Tileset = theArea.Tileset;
    // Columns round down and rows round up: a tileset of 100 x 40 pixels gives 6 columns and 3
    // rows, the last row being only 8 pixels high before padding.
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
    // Each entry ends as 0 for an index no drawn tile uses, 1 for ordinary only, 2 for blocking
    // only, or 3 where the world uses it both ways.
    std::vector<int> KindsOfIndex(static_cast<size_t>(TilesetCells), 0);  // bit 1: ordinary, bit 2: blocking
    for (int Id = 0; Id < Size * Size; Id++) {
        // World keeps pointers into these tiles, so theArea must not be changed or cleaned up
        // until the export is done. Run calls Cleanup only after Export has returned or thrown.
        const std::vector<GTile>& Tiles = theArea.Maps[static_cast<size_t>(Id)].Tiles;
        const GLoadTrace::MapFile& File = *trace.Maps[static_cast<size_t>(Id)].File;
        // Several maps can share one file. Diagnosing it only at the map that named it first keeps
        // its warnings from being repeated for each copy.
        if (File.FirstId == Id) {
            const GCellDiagnosis Cells = GCellDiagnosis::Of(File, trace.Tileset.Cells);
            WarnAboutCells(trace, File, Cells, Found);
            RefuseOddKinds(trace, File, Cells, world);
        }
        for (int Cell = 0; Cell < MapTiles * MapTiles; Cell++) {
            const GTile& T = Tiles[static_cast<size_t>(Cell)];
            // Turns a map id and a cell in it into a world column and row. If MapTiles is 40 and
            // Size is 2, cell 85 of map 2 lands in column 0 * 40 + 5 = 5 and row 1 * 40 + 2 = 42.
            const int Column = (Id % Size) * MapTiles + Cell % MapTiles;
            const int Row = (Id / Size) * MapTiles + Cell / MapTiles;
            World[static_cast<size_t>(Row) * Side + Column] = &T;
            // Also guards the subscript: a tile whose index lies outside the tileset is not drawn,
            // and would otherwise reach past the end of KindsOfIndex.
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
        // Only the value 2 qualifies. An index at 3 would turn its ordinary tiles into blocking
        // ones if it were given the property, so its blocking tiles are painted one by one below.
        if (KindsOfIndex[static_cast<size_t>(Index)] == 2) Map.BlockingTiles.push_back(Index);
    }
    Map.Ground.assign(World.size(), 0);
    Map.Blocks.assign(World.size(), 0);
    for (size_t I = 0; I < World.size(); I++) {
        const GTile& T = *World[I];
        const bool Drawable = T.Drawn(TilesetCells);
        // Ground numbers tiles from 1, because 0 stands for an empty cell: tileset index 0 is
        // stored as 1.
        if (Drawable) Map.Ground[I] = static_cast<std::uint32_t>(T.TileIndex) + 1;
        const bool ByProperty = Drawable && KindsOfIndex[static_cast<size_t>(T.TileIndex)] == 2;
        // Paints what the property cannot express. If index 5 is ground in one place and blocking
        // in another, only the blocking tile gets a 1 here. A blocking tile that is not drawn is
        // painted as well, since its ground cell is empty and carries no property.
        if (T.Blocks() && !ByProperty) Map.Blocks[I] = 1;
    }

    // The output has two forms from here on. Opened is valid from the world folder, which is now
    // the working folder, and decides where the files go; Out is what the user typed and serves
    // for names and messages.
    const fs::path Opened = GFileSystem::Path(outputFile);
    // A bare file name has an empty parent path, which is replaced by "." to give a usable folder.
    const fs::path Folder = Opened.has_parent_path() ? Opened.parent_path() : fs::path(".");
    const fs::path ShownFolder = Out.has_parent_path() ? Out.parent_path() : fs::path(".");
    const std::string Name = GFileSystem::Text(Out.filename());
    GStagedFolder Staged(GFileSystem::Text(Folder));
    // Anything at either name counts, a link to nothing too: the files are
    // renamed over whatever is there.
    auto Shown = [&](const std::string& file) { return GFileSystem::Text(ShownFolder / GFileSystem::Path(file)); };
    // Both names are checked before either file is staged, so a refusal leaves the folder as it
    // was. The image name is taken relative to the output's folder, even when it was given with
    // --tiles.
    for (const std::string& File : {Name, Map.Image}) {
        if (!force && GFileSystem::KindAt(Staged.PathOf(File)) != GFileSystem::Missing) {
            throw GToolError(Shown(File), File == Name ? "exists already: give --force to replace it, or -o another file"
                                                       : "exists already: give --force to replace it, --tiles IMAGE to name "
                                                         "another tileset image, or -o another file");
        }
    }
    // The map names the image, so the two belong together. Both are staged before Commit, and a
    // failure in either throws first, so that neither replaces an existing file on its own.
    StageTilesetImage(Staged, Map.Image, Tileset, Columns, Rows);
    Staged.StageText(Name, json ? GTiledWriter::Json(Map) : GTiledWriter::Tmx(Map));
    Staged.Commit();

    // Warnings are handed over only after the commit; a refused export therefore reports its
    // refusal without them. Each finding is copied because its file name must be changed to the
    // user's form before Format builds the line.
    for (GFinding Warning : Found.All()) {
        Warning.File = world.Shown(Warning.File);
        done.Lines.push_back({true, Warning.Format()});
        done.Findings.push_back(Warning);
        done.Warnings++;
    }
    done.Lines.push_back({false, std::string(GExport::Me) + ": wrote " + GWords::Printable(output) + " (" + std::to_string(Side) + " x " +
                                     std::to_string(Side) + " tiles: " + std::to_string(Size) + " x " + std::to_string(Size) +
                                     " maps) and " + GWords::Printable(Shown(Map.Image)) + " (" + std::to_string(TilesetCells) +
                                     " cells)"});
    return 0;
}

}  // namespace

// Records a refusal twice, as a line to print and as a finding. The text is passed through
// GWords::Printable unless asSaid is set, which Run does for messages that are to appear
// unchanged. An empty file leaves out the "file: " prefix. Status is not touched here.
void GExport::Result::Refuse(const std::string& file, const std::string& what, bool asSaid) {
    const std::string Said = file.empty() ? what : file + ": " + what;
    Lines.push_back({true, std::string(Me) + ": " + (asSaid ? Said : GWords::Printable(Said))});
    GFinding Refusal;
    Refusal.File = file;
    Refusal.Line = 0;
    Refusal.Column = 0;
    Refusal.Level = GFinding::Error;
    Refusal.Code = GFindingCode::ExportRefused;
    Refusal.Text = what;
    Findings.push_back(Refusal);
    Errors++;
}

// The order of steps matters: the output path is resolved before the world folder is entered, and
// the area is loaded after, as its paths are read against the working folder. Status is 2 when the
// world is refused or cannot be entered, 1 when loading or exporting fails and 0 on success. Run
// does not go back to the folder it started in, and it leaves the global theArea cleaned up once
// loading has been tried.
GExport::Result GExport::Run(const Options& options) {
    Result Done;
    const GWorldFolder World(options.Area);
    if (World.Refused()) {
        Done.Refuse("", World.Refusal(), true);
        Done.Status = 2;
        return Done;
    }
    // Must come before Enter: a relative path such as out/w.tmj would afterwards be looked up
    // inside the world folder.
    const std::string OutputFile = World.FromHere(options.Output);
    std::string Why;
    if (!World.Enter(Why)) {
        Done.Refuse("", Why, true);
        Done.Status = 2;
        return Done;
    }
    // Any other extension, or none, gives TMX.
    const bool Json = GFiles::HasExtension(options.Output, ".tmj") || GFiles::HasExtension(options.Output, ".json");
    const std::string Area = World.Shown(World.Area());
    // Stands in for an empty operand, so that the command suggested below names a file.
    const std::string Asked = options.Area.empty() ? std::string(GWorldLayout::AreaFile) : options.Area;

    // Tilesets load through SDL_DisplayFormat, which needs a video mode; the
    // dummy driver gives one without a display.
    GHeadless::UseDummyDrivers(false);
    if (GHeadless::StartVideo() == nullptr) {
        Done.Refuse("", std::string("cannot start SDL: ") + SDL_GetError(), true);
        return Done;
    }
    // Stays 1 through each refusal below; only a return from Export replaces it.
    int Status = 1;
    // The game's own loader, as the game loads (no reading on): what it
    // cannot load, the game would not start with.
    GLoadTrace Trace(World.Area(), false);
    if (!Trace.Load(theArea)) {
        Done.Refuse(Area, "cannot load the area (the game would exit with status 255); run wendrake-check " + Asked + " to see why");
    } else if (theArea.GetSize() <= 0 || static_cast<int>(theArea.Maps.size()) != theArea.GetSize() * theArea.GetSize()) {
        Done.Refuse(Area, "the area has no maps (Size " + std::to_string(theArea.GetSize()) + "): there is nothing to export");
    } else {
        // A GToolError brings the file it is about, which the refusal keeps. Any other standard
        // exception names no file and is reported against the area.
        try {
            Status = Export(Trace, options.Output, OutputFile, Json, options.Force, options.Tiles, World, Done);
        } catch (const GToolError& Error) {
            Done.Refuse(Error.File, Error.what());
        } catch (const std::exception& Error) {
            Done.Refuse(Area, Error.what());
        }
    }
    // Reached after success and refusal alike, since both handlers fall through to here. The area
    // holds an SDL surface, so it is cleaned up while SDL is still running.
    theArea.Cleanup();
    SDL_Quit();
    Done.Status = Status;
    return Done;
}
