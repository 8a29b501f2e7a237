// GWorldBuilder.cpp -- the map's checks, then its cells stacked layer by layer into the game's cells, the game's tileset packed, the map placed and its files made.
#include "tools/import/GWorldBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_map>

#include "tools/import/GCellStack.h"
#include "tools/import/GCompositor.h"
#include "tools/import/GImportReport.h"
#include "tools/import/GImportWords.h"
#include "tools/import/GPlacement.h"
#include "tools/import/GShapeCells.h"
#include "tools/import/GTiledLayers.h"
#include "tools/import/GTiledReader.h"
#include "tools/import/GTiledValues.h"
#include "tools/import/GTileLookup.h"
#include "tools/import/GTilesetCutter.h"
#include "tools/import/GTilesetPacker.h"
#include "tools/import/GWorldFiles.h"
#include "platform/GSurface.h"
#include "support/GFileSystem.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GMap.h"
#include "world/GTile.h"

namespace {

constexpr int CellPixels = GTilesetCutter::CellPixels;
// The most cells the game's tileset can hold: its largest bitmap in 16 x 16 cells.
constexpr long long MaxCells = GSurface::MaxBitmapPixels / CellPixels;

void CheckMap(const GTiledMap& map) {
    const std::string& File = map.File;
    if (map.Orientation != "orthogonal") {
        throw GToolError(File, "the map is " + GWords::Printable(GTiledValues::Shown(map.Orientation)) + "; the game draws orthogonal maps only: set Orientation to Orthogonal in Map Properties");
    }
    if (map.Infinite) {
        throw GToolError(File, "the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties");
    }
    if (map.TileWidth != TileSize || map.TileHeight != TileSize) {
        throw GToolError(File, "the map's tiles are " + std::to_string(map.TileWidth) + " x " +
                                   std::to_string(map.TileHeight) + " pixels; the game's tiles are " + GImportWords::GameTiles() +
                                   ": set Tile Width and Height to " + std::to_string(TileSize) + " in Map Properties");
    }
    const std::string Dimensions = std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles";
    if (map.Width < 1 || map.Height < 1) throw GToolError(File, "the map is " + Dimensions + "; it holds no cells");
    if (!GTiledReader::SizeReadable(map)) {
        throw GToolError(File, "the map is " + Dimensions + "; the game takes at most " + GImportWords::LargestWorld());
    }
}

// The layers the game draws, bottom first, and every "collision" layer.
struct Layers {
    std::vector<const GTiledLayer*> Drawn;
    std::vector<const GTiledLayer*> Collision;
};

Layers PickLayers(const GTiledMap& map, std::vector<std::string>& skipped) {
    Layers Picked;
    bool AnyDrawing = false;
    for (const GTiledLayer& Layer : map.Layers) {
        if (GTiledLayers::IsCollisionTiles(Layer.Name)) {
            Picked.Collision.push_back(&Layer);
            continue;
        }
        AnyDrawing = true;
        if (!Layer.Visible) {
            skipped.push_back("layer " + GWords::Quoted(Layer.Name) + " is hidden: the game draws only what Tiled shows");
        } else if (Layer.Opacity <= 0) {
            skipped.push_back("layer " + GWords::Quoted(Layer.Name) + " is fully transparent: nothing of it shows");
        } else {
            Picked.Drawn.push_back(&Layer);
        }
    }
    if (!AnyDrawing) throw GToolError(map.File, "the map has no tile layer to draw");
    if (Picked.Drawn.empty()) throw GToolError(map.File, "the map's tile layers are all hidden: show the ones to draw");
    std::vector<const GTiledLayer*> Used = Picked.Drawn;
    Used.insert(Used.end(), Picked.Collision.begin(), Picked.Collision.end());
    for (const GTiledLayer* Layer : Used) {
        if (Layer->Width != map.Width || Layer->Height != map.Height) {
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + " is " + std::to_string(Layer->Width) + " x " +
                                           std::to_string(Layer->Height) + " tiles; the map is " +
                                           std::to_string(map.Width) + " x " + std::to_string(map.Height));
        }
        const size_t Cells = static_cast<size_t>(map.Width * map.Height);
        if (Layer->Gids.size() != Cells) {
            const std::string Held = Layer->Gids.size() > Cells ? "more than " + std::to_string(Cells)
                                                                : std::to_string(Layer->Gids.size());
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + " has " + Held + " cells; a " +
                                           std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                                           " map has " + std::to_string(Cells));
        }
    }
    return Picked;
}

// Refused as soon as the count is known to be too high, before the stacks
// of a large map take their memory.
[[noreturn]] void TooManyCells(const GTiledMap& map, long long tiles, size_t composites) {
    throw GToolError(map.File, "the map's " + std::to_string(tiles) +
                                   " tiles and its distinct stacks, flipped or see-through "
                                   "tiles (" +
                                   std::to_string(composites) + " so far) make more tileset cells than the " +
                                   std::to_string(MaxCells) + " the game's tileset can hold: use fewer distinct combinations");
}

// The cell --fill draws: one of the map's own tiles.
long long FillCellOf(const GTiledMap& map, const GTileLookup& lookup, long long gid) {
    GTileLookup::Tile Tile;
    std::uint32_t Cell = 0;
    bool Animated = false;
    if (gid < 0 || gid > 0xFFFFFFFFLL || (gid & GidFlagBits) != 0 || !lookup.Find(static_cast<std::uint32_t>(gid), Tile) ||
        !GTileLookup::DrawnCell(Tile, Cell, Animated)) {
        throw GToolError(map.File, "--fill " + std::to_string(gid) + " is no tile of the map's tilesets");
    }
    return Cell;
}

// The tiles the visible layers draw in map cell `i` (map tile x, y), bottom first.
std::vector<GDrawnTile> StackAt(const GTiledMap& map, const std::vector<const GTiledLayer*>& drawn, const GTileLookup& lookup,
                                size_t i, long long x, long long y, GImportReport& report) {
    std::vector<GDrawnTile> Stack;
    for (size_t L = 0; L < drawn.size(); L++) {
        const GTiledLayer* Layer = drawn[L];
        const std::uint32_t Raw = Layer->Gids[i];
        const std::uint32_t Gid = Raw & ~GidFlagBits;
        if (Gid == 0) continue;
        GTileLookup::Tile Tile;
        if (!lookup.Find(Gid, Tile)) {
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + ": tile id " + std::to_string(Gid) + " at " +
                                           GImportWords::At(x, y) + " is in no tileset");
        }
        GDrawnTile D;
        bool IsAnimated = false;
        if (!GTileLookup::DrawnCell(Tile, D.Cell, IsAnimated)) {
            throw GToolError(Tile.Set->Source->File, "tileset " + GWords::Quoted(Tile.Set->Source->Name) + ": tile " +
                                                         std::to_string(Tile.Local) +
                                                         "'s animation starts with a tile the tileset does not have");
        }
        if (IsAnimated) report.Animated.Add(x, y, Layer->Name);
        D.Flips = Raw & (GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal);
        D.Alpha = static_cast<int>(std::lround(Layer->Opacity * 255));
        D.Kind = lookup.Kind(Tile);
        D.Word = lookup.Word(Tile);
        D.Gid = Gid;
        D.Layer = static_cast<int>(L);
        Stack.push_back(D);
    }
    return Stack;
}

// The map's cells under each object layer named for collision: the layer
// (its index in map.CollisionObjects) of the first that covers a cell, -1
// where none does; empty when the map has no such layer.
std::vector<int> CollisionObjectCells(const GTiledMap& map) {
    std::vector<int> Of;
    if (map.CollisionObjects.empty()) return Of;
    Of.assign(static_cast<size_t>(map.Width * map.Height), -1);
    long long Budget = GShapeCells::Budget;
    for (size_t L = 0; L < map.CollisionObjects.size(); L++) {
        const GTiledCollisionObjects& Objects = map.CollisionObjects[L];
        GShapeCells Cells(map.Width, map.Height, TileSize, Budget);
        for (const GTiledShape& Shape : Objects.Shapes) {
            if (!Cells.Add(Shape, Objects.OffsetX, Objects.OffsetY)) {
                throw GToolError(map.File, "collision layer " + GWords::Quoted(Objects.Name) +
                                               ": its shapes take more work to place than the importer does: use fewer, "
                                               "smaller or simpler shapes");
            }
        }
        for (long long Y = 0; Y < map.Height; Y++) {
            for (long long X = 0; X < map.Width; X++) {
                int& Cell = Of[static_cast<size_t>(Y * map.Width + X)];
                if (Cell < 0 && Cells.Marked(X, Y)) Cell = static_cast<int>(L);
            }
        }
    }
    return Of;
}

// Tile `gid` blocks by collision shapes that leave part of it uncovered.
bool PartlyCoveredAt(const GTileLookup& lookup, std::uint32_t gid) {
    GTileLookup::Tile Tile;
    return lookup.Find(gid, Tile) && lookup.PartlyCovered(Tile);
}

// "tile 3 of tileset "beach"".
std::string TileInWords(const GTileLookup& lookup, std::uint32_t gid) {
    GTileLookup::Tile Tile;
    if (!lookup.Find(gid, Tile)) return "tile id " + std::to_string(gid);
    return "tile " + std::to_string(Tile.Local) + " of tileset " + GWords::Quoted(Tile.Set->Source->Name);
}

// The map's file name, without its folder, for the record (on Windows a
// folder may end in a backslash too).
std::string FileName(const std::string& path) {
    return GFileSystem::Text(GFileSystem::Path(path).filename());
}

}  // namespace

GWorld GWorldBuilder::Build(const GTiledMap& map, const Options& options, const GTiledFiles& files) {
    CheckMap(map);
    GWorld World;
    World.Skipped = map.Skipped;
    const Layers Picked = PickLayers(map, World.Skipped);
    std::vector<std::uint32_t> BaseCells;
    const std::vector<GTilesetCutter::Set> Sets = GTilesetCutter::Cut(map, files, BaseCells);
    const GTileLookup Lookup(Sets);
    const long long BaseCount = static_cast<long long>(BaseCells.size() / CellPixels);

    // The fill cell: one of the map's own tiles, or (later, when needed) a
    // plain dark cell after every other.
    long long FillCell = options.FillGid != 0 ? FillCellOf(map, Lookup, options.FillGid) : -1;
    const GPlacement Placed = GPlacement::Of(map, World.Warnings);
    const long long Side = Placed.Side();  // world tiles a side
    if (!Placed.Padded() && options.FillGid != 0) World.Skipped.push_back("--fill: the map fills the world, nothing is padded");
    if (Placed.Padded() && FillCell < 0) FillCell = -2;  // the dark cell, numbered once the composites are known

    // Every cell of the map: the visible layers' tiles bottom to top, stacked
    // (GCellStack); each distinct composite is numbered in the order found.
    // The record names the drawn layers, then the collision layers, then the
    // collision object layers.
    std::vector<GTile> Cells(static_cast<size_t>(Side * Side));
    std::unordered_map<std::string, std::uint32_t> Stacks;  // stack -> composite number
    std::vector<std::vector<GDrawnTile>> Composites;
    std::vector<size_t> CompositeCellsAt;  // cells whose index is a composite number, to renumber
    std::vector<size_t> ClosedEmpty;       // empty cells closed on the ring, drawn as the fill cell
    const std::vector<int> UnderObjects = CollisionObjectCells(map);
    GSourceRecord& Record = World.Source;
    Record.Map = FileName(map.File);
    Record.Size = static_cast<int>(Placed.Size);
    Record.Left = Placed.Left;
    Record.Top = Placed.Top;
    Record.Width = map.Width;
    Record.Height = map.Height;
    for (const GTiledLayer* Layer : Picked.Drawn) Record.Layers.push_back(Layer->Name);
    for (const GTiledLayer* Layer : Picked.Collision) Record.Layers.push_back(Layer->Name);
    for (const GTiledCollisionObjects& Objects : map.CollisionObjects) Record.Layers.push_back(Objects.Name);
    const int FirstCollision = static_cast<int>(Picked.Drawn.size());
    const int FirstObjects = FirstCollision + static_cast<int>(Picked.Collision.size());
    Record.Cells.assign(static_cast<size_t>(map.Width * map.Height), GSourceRecord::Mark(-1));
    std::set<std::uint32_t> PartlyCovered;
    GImportReport Report;
    Report.OpenEdges = options.OpenEdges;
    for (long long Y = 0; Y < map.Height; Y++) {
        for (long long X = 0; X < map.Width; X++) {
            const size_t I = static_cast<size_t>(Y * map.Width + X);
            int BlockedBy = -1;  // the record's layer that blocks the cell whatever its tiles say
            for (size_t L = 0; L < Picked.Collision.size() && BlockedBy < 0; L++) {
                if ((Picked.Collision[L]->Gids[I] & ~GidFlagBits) != 0) BlockedBy = FirstCollision + static_cast<int>(L);
            }
            if (BlockedBy < 0 && !UnderObjects.empty() && UnderObjects[I] >= 0) BlockedBy = FirstObjects + UnderObjects[I];
            const bool Blocked = BlockedBy >= 0;
            const long long WorldX = Placed.Left + X, WorldY = Placed.Top + Y;
            const size_t At = static_cast<size_t>(WorldY * Side + WorldX);
            GCellStack::Decision D = GCellStack::Decide(StackAt(map, Picked.Drawn, Lookup, I, X, Y, Report), Blocked);
            Record.Cells[I] = GSourceRecord::Mark(Blocked ? BlockedBy : D.Decided ? D.Decider.Layer
                                                                                  : D.TopLayer);
            if (!Blocked && D.Decided && D.Decider.Word == GTileWord::Blocking && D.Tile.Blocks() &&
                PartlyCoveredAt(Lookup, D.Decider.Gid) && PartlyCovered.insert(D.Decider.Gid).second) {
                if (Report.PartlyCovered.Count == 0) Report.PartlyCoveredTile = TileInWords(Lookup, D.Decider.Gid);
                Report.PartlyCovered.Add(X, Y);
            }
            if (D.Tile.Blocks()) Report.BlockingCells++;
            // The ring: the player's box can never leave a world whose
            // outermost cells all block; an empty one gets the fill cell.
            // The first-frame box is seen to below.
            const bool Closing = !options.OpenEdges && Placed.OnRing(WorldX, WorldY) && !D.Tile.Blocks();
            const bool Empty = D.What == GCellStack::Outcome::Nothing || D.What == GCellStack::Outcome::OnlyKindZero;
            if (Closing) {
                Report.RingClosed++;
                if (Empty) {
                    Report.RingEmpty++;
                    ClosedEmpty.push_back(At);
                }
                D.Tile.TileKind = TileKindBlocking;
            }
            Cells[At] = D.Tile;
            if (!Closing) {
                if (D.What == GCellStack::Outcome::Nothing) (Blocked ? Report.BlockedEmpty : Report.Empty).Add(X, Y);
                if (D.What == GCellStack::Outcome::OnlyKindZero && !Blocked) Report.OnlyKindZero.Add(X, Y);
            }
            if (D.What != GCellStack::Outcome::Composite) continue;
            const auto Found = Stacks.emplace(GCellStack::Key(D.Stack), static_cast<std::uint32_t>(Composites.size()));
            if (Found.second) {
                Composites.push_back(std::move(D.Stack));
                if (BaseCount + static_cast<long long>(Composites.size()) + 1 > MaxCells) TooManyCells(map, BaseCount, Composites.size());
            }
            Cells[At].TileIndex = static_cast<int>(Found.first->second);
            CompositeCellsAt.push_back(At);
        }
    }

    // The first-frame box: with the ring closed its corner tile blocks; with
    // open edges, where none of its tiles does, world tile (0, 0) is made to.
    bool FirstFrameBlocks = false;
    for (long long Y = 0; Y < std::min<long long>(Side, MapTiles); Y++) {
        for (long long X = 0; X < std::min<long long>(Side, MapTiles); X++) {
            if (!GPlacement::UnderFirstFrameBox(X, Y)) continue;
            // The fill, not yet in place, blocks too.
            FirstFrameBlocks = FirstFrameBlocks || Cells[static_cast<size_t>(Y * Side + X)].Blocks() || !Placed.Covers(X, Y);
        }
    }
    if (!FirstFrameBlocks) {
        GTile& Corner = Cells[0];
        if (Corner.IsEmpty()) ClosedEmpty.push_back(0);
        Corner.TileKind = TileKindBlocking;
        Report.FirstFrameClosed = true;
    }
    if (!ClosedEmpty.empty() && FillCell < 0) FillCell = -2;  // the dark cell, numbered once the composites are known

    // The game's tileset: the tilesets' cells, the composites, then the dark
    // fill cell; as wide as the widest tileset (no wider than the cells need,
    // wider where the game's largest bitmap would otherwise be too high).
    const long long Total = BaseCount + static_cast<long long>(Composites.size()) + (FillCell == -2 ? 1 : 0);
    if (Total > MaxCells) TooManyCells(map, BaseCount, Composites.size());
    long long WidestColumns = 1;
    for (const GTilesetCutter::Set& Set : Sets) WidestColumns = std::max(WidestColumns, Set.Columns);
    GTilesetPacker Tileset(Total, WidestColumns);
    std::uint32_t Drawing[CellPixels];
    for (long long C = 0; C < BaseCount; C++) {
        GCompositor::Composite({GDrawnTile{static_cast<std::uint32_t>(C), 0, 255, TileKindOrdinary}}, BaseCells, Drawing);
        Tileset.Place(C, Drawing);
    }
    for (size_t C = 0; C < Composites.size(); C++) {
        GCompositor::Composite(Composites[C], BaseCells, Drawing);
        Tileset.Place(BaseCount + static_cast<long long>(C), Drawing);
    }
    for (size_t At : CompositeCellsAt) Cells[At].TileIndex += static_cast<int>(BaseCount);
    if (FillCell == -2) {
        FillCell = Total - 1;
        std::fill(Drawing, Drawing + CellPixels, FillColour);
        Tileset.Place(FillCell, Drawing);
    }
    World.CellCount = static_cast<int>(Total);
    World.TilesetWidth = Tileset.Width();
    World.TilesetHeight = Tileset.Height();
    World.TilesetPixels = std::move(Tileset.Pixels());

    // The world around the map: blocking, so that it stays closed.
    if (Placed.Padded()) Placed.Fill(Cells, static_cast<int>(FillCell));
    for (size_t At : ClosedEmpty) Cells[At] = GTile{static_cast<int>(FillCell), TileKindBlocking};

    Report.Composites = static_cast<long long>(Composites.size());
    Report.CompositeCells = static_cast<long long>(CompositeCellsAt.size());
    Report.Warnings(World.Warnings);
    Report.Notes(Placed, options.FillGid, World.Notes);
    GWorldFiles::Make(Cells, static_cast<int>(Placed.Size), World);
    return World;
}
