// GWorldBuilder.cpp -- the map's checks, then its cells stacked layer by layer into the game's cells, the game's tileset packed, the map placed and its files made.
#include "tools/import/GWorldBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "tools/import/GCellStack.h"
#include "tools/import/GCompositor.h"
#include "tools/import/GImportReport.h"
#include "tools/import/GImportWords.h"
#include "tools/import/GPlacement.h"
#include "tools/import/GTiledReader.h"
#include "tools/import/GTiledValues.h"
#include "tools/import/GTileLookup.h"
#include "tools/import/GTilesetCutter.h"
#include "tools/import/GTilesetPacker.h"
#include "tools/import/GWorldFiles.h"
#include "platform/GSurface.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GMap.h"
#include "world/GTile.h"

namespace {

constexpr int CellPixels = GTilesetCutter::CellPixels;
// The most cells the game's tileset can hold: its largest bitmap in 16 x 16 cells.
constexpr long long MaxCells = GSurface::MaxBitmapPixels / CellPixels;

std::string Lower(std::string text) {
    for (char& C : text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return text;
}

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
        if (Lower(Layer.Name) == "collision") {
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
    for (const GTiledLayer* Layer : drawn) {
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
        Stack.push_back(D);
    }
    return Stack;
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
    std::vector<GTile> Cells(static_cast<size_t>(Side * Side));
    std::unordered_map<std::string, std::uint32_t> Stacks;  // stack -> composite number
    std::vector<std::vector<GDrawnTile>> Composites;
    std::vector<size_t> CompositeCellsAt;  // cells whose index is a composite number, to renumber
    GImportReport Report;
    for (long long Y = 0; Y < map.Height; Y++) {
        for (long long X = 0; X < map.Width; X++) {
            const size_t I = static_cast<size_t>(Y * map.Width + X);
            bool Blocked = false;
            for (const GTiledLayer* Layer : Picked.Collision) Blocked = Blocked || (Layer->Gids[I] & ~GidFlagBits) != 0;
            const size_t At = static_cast<size_t>((Placed.Top + Y) * Side + Placed.Left + X);
            GCellStack::Decision D = GCellStack::Decide(StackAt(map, Picked.Drawn, Lookup, I, X, Y, Report), Blocked);
            Cells[At] = D.Tile;
            if (D.What == GCellStack::Outcome::Nothing) (Blocked ? Report.BlockedEmpty : Report.Empty).Add(X, Y);
            if (D.What == GCellStack::Outcome::OnlyKindZero && !Blocked) Report.OnlyKindZero.Add(X, Y);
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

    Report.Composites = static_cast<long long>(Composites.size());
    Report.CompositeCells = static_cast<long long>(CompositeCellsAt.size());
    Report.Warnings(World.Warnings);
    Report.Notes(Placed, options.FillGid, World.Notes);
    GWorldFiles::Make(Cells, static_cast<int>(Placed.Size), World);
    return World;
}
