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
#include "tools/import/GTileObjects.h"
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

// The scale the map is drawn at (GPlacement::ScaleOf).
int CheckMap(const GTiledMap& map, int scale) {
    const std::string& File = map.File;
    if (map.Orientation != "orthogonal") {
        throw GToolError(File, "the map is " + GWords::Printable(GTiledValues::Shown(map.Orientation)) + "; the game draws orthogonal maps only: set Orientation to Orthogonal in Map Properties");
    }
    if (map.Infinite) {
        throw GToolError(File, "the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties");
    }
    const int Scale = GPlacement::ScaleOf(map, scale);
    const std::string Dimensions = std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles";
    if (map.Width < 1 || map.Height < 1) throw GToolError(File, "the map is " + Dimensions + "; it holds no cells");
    if (!GTiledReader::SizeReadable(map)) {
        throw GToolError(File, "the map is " + Dimensions + "; the game takes at most " + GImportWords::LargestWorld());
    }
    return Scale;
}

// One layer the game draws: a tile layer, or an object layer's tile objects.
struct DrawnLayer {
    const GTiledLayer* Tiles = nullptr;
    const GTiledObjectLayer* Objects = nullptr;
    const std::string& Name() const { return Tiles != nullptr ? Tiles->Name : Objects->Name; }
};

// The layers the game draws, bottom first, and every "collision" layer.
struct Layers {
    std::vector<const GTiledLayer*> Drawn;  ///< the tile layers drawn
    std::vector<const GTiledLayer*> Collision;
    std::vector<DrawnLayer> All;  ///< every layer drawn, the object layers among the tile layers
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
    // The object layers of tile objects, each above the tile layers before it.
    size_t NextObjects = 0, NextDrawn = 0;
    for (size_t I = 0; I <= map.Layers.size(); I++) {
        for (; NextObjects < map.ObjectLayers.size() && map.ObjectLayers[NextObjects].Above == I; NextObjects++) {
            Picked.All.push_back({nullptr, &map.ObjectLayers[NextObjects]});
        }
        if (I == map.Layers.size()) break;
        const GTiledLayer* Layer = &map.Layers[I];
        if (NextDrawn < Picked.Drawn.size() && Picked.Drawn[NextDrawn] == Layer) {
            Picked.All.push_back({Layer, nullptr});
            NextDrawn++;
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

// The cells --fill draws: one of the map's own tiles, its TileCells x
// TileCells cells row-major.
std::vector<int> FillCellsOf(const GTiledMap& map, const GTileLookup& lookup, long long gid, long long k) {
    GTileLookup::Tile Tile;
    std::uint32_t Cell = 0;
    bool Animated = false;
    if (gid < 0 || gid > 0xFFFFFFFFLL || (gid & GidFlagBits) != 0 || !lookup.Find(static_cast<std::uint32_t>(gid), Tile) ||
        !GTileLookup::DrawnCell(Tile, Cell, Animated)) {
        throw GToolError(map.File, "--fill " + std::to_string(gid) + " is no tile of the map's tilesets");
    }
    std::vector<int> Cells;
    for (long long Y = 0; Y < k; Y++) {
        for (long long X = 0; X < k; X++) {
            GTileLookup::DrawnCell(Tile, Cell, Animated, X, Y);
            Cells.push_back(static_cast<int>(Cell));
        }
    }
    return Cells;
}

// (x, y) of a flipped tile's cells (`k` a side): the cell of the unflipped
// tile it shows, as GCompositor::FlippedPixel finds a pixel.
void UnflipCell(long long& x, long long& y, std::uint32_t flips, long long k) {
    if (flips & GidFlipVertical) y = k - 1 - y;
    if (flips & GidFlipHorizontal) x = k - 1 - x;
    if (flips & GidFlipDiagonal) std::swap(x, y);
}

// Where one world cell is in the map: map cell `i` (map tile x, y) and the
// cell (subX, subY) of that tile; `at` the world cell, row-major.
struct Spot {
    size_t I;
    long long X, Y, SubX, SubY;
    size_t At;
};

// The tiles the visible layers draw in one world cell, and the tile objects'
// pieces there, bottom first.
std::vector<GDrawnTile> StackAt(const GTiledMap& map, const std::vector<DrawnLayer>& drawn, const GTileLookup& lookup,
                                const GTileObjects& objects, const Spot& spot, long long k, GImportReport& report) {
    std::vector<GDrawnTile> Stack;
    const GTileObjects::Span Pieces = objects.At(spot.At);
    size_t NextPiece = 0;
    for (size_t L = 0; L < drawn.size(); L++) {
        if (drawn[L].Objects != nullptr) {
            for (; NextPiece < Pieces.Count && Pieces.First[NextPiece].Layer == static_cast<int>(L); NextPiece++) {
                Stack.push_back(Pieces.First[NextPiece]);
            }
            continue;
        }
        const GTiledLayer* Layer = drawn[L].Tiles;
        const std::uint32_t Raw = Layer->Gids[spot.I];
        const std::uint32_t Gid = Raw & ~GidFlagBits;
        if (Gid == 0) continue;
        GTileLookup::Tile Tile;
        if (!lookup.Find(Gid, Tile)) {
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + ": tile id " + std::to_string(Gid) + " at " +
                                           GImportWords::At(spot.X, spot.Y) + " is in no tileset");
        }
        GDrawnTile D;
        D.Flips = Raw & (GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal);
        // The tile's own cell that shows here, its flips undone.
        long long SubX = spot.SubX, SubY = spot.SubY;
        UnflipCell(SubX, SubY, D.Flips, k);
        bool IsAnimated = false;
        if (!GTileLookup::DrawnCell(Tile, D.Cell, IsAnimated, SubX, SubY)) {
            throw GToolError(Tile.Set->Source->File, "tileset " + GWords::Quoted(Tile.Set->Source->Name) + ": tile " +
                                                         std::to_string(Tile.Local) +
                                                         "'s animation starts with a tile the tileset does not have");
        }
        if (IsAnimated && spot.SubX == 0 && spot.SubY == 0) report.Animated.Add(spot.X, spot.Y, Layer->Name);
        D.Alpha = static_cast<int>(std::lround(Layer->Opacity * 255));
        D.Kind = lookup.Kind(Tile);
        D.Word = lookup.Word(Tile, SubX, SubY);
        D.Gid = Gid;
        D.Layer = static_cast<int>(L);
        Stack.push_back(D);
    }
    return Stack;
}

// The map's cells under each object layer named for collision, cell by cell
// of the world the map covers (row-major there): the layer (its index in
// map.CollisionObjects) of the first that covers a cell's centre, -1 where
// none does; empty when the map has no such layer.
std::vector<int> CollisionObjectCells(const GTiledMap& map, const GPlacement& placed) {
    std::vector<int> Of;
    if (map.CollisionObjects.empty()) return Of;
    Of.assign(static_cast<size_t>(placed.Width * placed.Height), -1);
    long long Budget = GShapeCells::Budget;
    // A cell is 16 / scale map pixels a side; the grid begins at the first kept tile.
    const double CellSide = static_cast<double>(placed.TilePixels) / static_cast<double>(placed.TileCells);
    const double FromX = -static_cast<double>(placed.CropLeft * placed.TilePixels);
    const double FromY = -static_cast<double>(placed.CropTop * placed.TilePixels);
    for (size_t L = 0; L < map.CollisionObjects.size(); L++) {
        const GTiledCollisionObjects& Objects = map.CollisionObjects[L];
        GShapeCells Cells(placed.Width, placed.Height, CellSide, Budget);
        for (const GTiledShape& Shape : Objects.Shapes) {
            if (!Cells.Add(Shape, Objects.OffsetX + FromX, Objects.OffsetY + FromY)) {
                throw GToolError(map.File, "collision layer " + GWords::Quoted(Objects.Name) +
                                               ": its shapes take more work to place than the importer does: use fewer, "
                                               "smaller or simpler shapes");
            }
        }
        for (long long Y = 0; Y < placed.Height; Y++) {
            for (long long X = 0; X < placed.Width; X++) {
                int& Cell = Of[static_cast<size_t>(Y * placed.Width + X)];
                if (Cell < 0 && Cells.Marked(X, Y)) Cell = static_cast<int>(L);
            }
        }
    }
    return Of;
}

// A paint layer's runs of shapes of one paint, as [first, end) of its Shapes.
std::vector<std::pair<size_t, size_t>> PaintRuns(const GTiledPaint& paint) {
    std::vector<std::pair<size_t, size_t>> Runs;
    for (size_t First = 0, End = 0; First < paint.Shapes.size(); First = End) {
        while (End < paint.Shapes.size() && paint.Shapes[End].Blocks == paint.Shapes[First].Blocks) End++;
        Runs.emplace_back(First, End);
    }
    return Runs;
}

// The paint on each cell of the world the map covers (row-major there, as
// CollisionObjectCells): -1 for none, else (the paint layer's index in
// map.Paint) * 2, plus 1 where it blocks; empty when the map has no paint.
// Later shapes, and later layers, decide where they overlap: each run of
// shapes of one paint is marked on a grid of its own, its cells charged to
// the shapes' budget before any is marked, so that no layer of many
// alternating runs keeps the importer for long.
std::vector<int> PaintCells(const GTiledMap& map, const GPlacement& placed) {
    std::vector<int> Of;
    if (map.Paint.empty()) return Of;
    long long Budget = GShapeCells::Budget;
    const auto Refuse = [&](const GTiledPaint& paint) {
        throw GToolError(map.File, "paint layer " + GWords::Quoted(paint.Name) +
                                       ": its shapes take more work to place than the importer does: use fewer, smaller or "
                                       "simpler shapes, one paint after the other");
    };
    std::vector<std::vector<std::pair<size_t, size_t>>> Runs;
    for (const GTiledPaint& Paint : map.Paint) {
        Runs.push_back(PaintRuns(Paint));
        Budget -= static_cast<long long>(Runs.back().size()) * placed.Width * placed.Height;
        if (Budget < 0) Refuse(Paint);
    }
    Of.assign(static_cast<size_t>(placed.Width * placed.Height), -1);
    // A cell is 16 / scale map pixels a side; the grid begins at the first kept tile.
    const double CellSide = static_cast<double>(placed.TilePixels) / static_cast<double>(placed.TileCells);
    const double FromX = -static_cast<double>(placed.CropLeft * placed.TilePixels);
    const double FromY = -static_cast<double>(placed.CropTop * placed.TilePixels);
    for (size_t L = 0; L < map.Paint.size(); L++) {
        const GTiledPaint& Paint = map.Paint[L];
        for (const auto& [First, End] : Runs[L]) {
            GShapeCells Cells(placed.Width, placed.Height, CellSide, Budget);
            for (size_t S = First; S < End; S++) {
                if (!Cells.Add(Paint.Shapes[S].Outline, Paint.OffsetX + FromX, Paint.OffsetY + FromY)) Refuse(Paint);
            }
            const int Mark = static_cast<int>(L) * 2 + (Paint.Shapes[First].Blocks ? 1 : 0);
            for (long long Y = 0; Y < placed.Height; Y++) {
                for (long long X = 0; X < placed.Width; X++) {
                    if (Cells.Marked(X, Y)) Of[static_cast<size_t>(Y * placed.Width + X)] = Mark;
                }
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

// Where a map has no start object but one other point, that it may be meant as one.
std::string StartHint(const GTiledMap& map) {
    const GTiledPoint& P = map.FirstPoint;
    auto TileOf = [&map](double pixels) {
        return std::isfinite(pixels) && std::fabs(pixels) < 1e9 ? static_cast<long long>(std::floor(pixels / static_cast<double>(map.TileWidth)))
                                                                : -1;
    };
    return "hint: the map has no start object; the point " + GWords::Quoted(P.Name) + " in layer " + GWords::Quoted(P.Layer) +
           " at map tile " + GImportWords::At(TileOf(P.X), TileOf(P.Y)) +
           " is not named as one: name it start (or player start, spawn, spawn point) for the player to begin there";
}

// The map's file name, without its folder, for the record (on Windows a
// folder may end in a backslash too).
std::string FileName(const std::string& path) {
    return GFileSystem::Text(GFileSystem::Path(path).filename());
}

}  // namespace

GWorld GWorldBuilder::Build(const GTiledMap& map, const Options& options, const GTiledFiles& files) {
    const int Scale = CheckMap(map, options.Scale);
    GWorld World;
    World.Skipped = map.Skipped;
    const Layers Picked = PickLayers(map, World.Skipped);
    std::vector<std::uint32_t> BaseCells;
    const std::vector<GTilesetCutter::Set> Sets = GTilesetCutter::Cut(map, Scale, files, BaseCells);
    const long long BaseCount = static_cast<long long>(BaseCells.size() / CellPixels);
    const GPlacement Placed = GPlacement::Of(map, Scale, options.CropToStart, World.Warnings, World.Notes);
    const long long K = Placed.TileCells;  // world cells a side of one map tile
    const GTileLookup Lookup(Sets, K);
    if (map.Starts.empty() && map.OtherPoints == 1) World.Notes.push_back(StartHint(map));

    // The fill: one of the map's own tiles, or (by default) the map's edges
    // continued outward. A plain dark cell after every other is drawn where
    // there is nothing else to draw (an empty cell closed on the ring, an
    // empty cell at the map's edge continued).
    const std::vector<int> FillCells = options.FillGid != 0 ? FillCellsOf(map, Lookup, options.FillGid, K) : std::vector<int>();
    const long long Side = Placed.Side();  // world cells a side
    if (!Placed.Padded() && options.FillGid != 0) World.Skipped.push_back("--fill: the map fills the world, nothing is padded");
    // The fill tile's cell at world cell (x, y): its pattern repeats from the map's first tile.
    auto FillAt = [&](long long x, long long y) {
        const long long SubX = ((x - Placed.Left) % K + K) % K, SubY = ((y - Placed.Top) % K + K) % K;
        return FillCells[static_cast<size_t>(SubY * K + SubX)];
    };

    // The tile objects' pieces, drawn where Tiled shows them; their pixels
    // follow the tilesets' cells.
    GImportReport Report;
    Report.OpenEdges = options.OpenEdges;
    std::vector<int> ObjectLayerAt(map.ObjectLayers.size(), -1);
    for (size_t L = 0; L < Picked.All.size(); L++) {
        if (Picked.All[L].Objects != nullptr) ObjectLayerAt[static_cast<size_t>(Picked.All[L].Objects - map.ObjectLayers.data())] = static_cast<int>(L);
    }
    const GTileObjects Objects(map, Placed, Lookup, ObjectLayerAt, BaseCells, Report);
    if (Objects.Outside() > 0) {
        World.Skipped.push_back(GWords::Plural(Objects.Outside(), "tile object lies", "tile objects lie") +
                                " wholly outside the map: the game draws only what is on it");
    }

    // Every cell of the map: the visible layers' tiles bottom to top, stacked
    // (GCellStack); each distinct composite is numbered in the order found.
    // The record names the drawn layers, then the collision layers, then the
    // collision object layers.
    std::vector<GTile> Cells(static_cast<size_t>(Side * Side));
    std::vector<char> Blank(static_cast<size_t>(Side * Side), 0);  // cells that draw nothing
    std::unordered_map<std::string, std::uint32_t> Stacks;         // stack -> composite number
    std::vector<std::vector<GDrawnTile>> Composites;
    std::vector<size_t> CompositeCellsAt;  // cells whose index is a composite number, to renumber
    std::vector<size_t> ClosedEmpty;       // empty cells closed on the ring, drawn as the fill cell
    const std::vector<int> UnderObjects = CollisionObjectCells(map, Placed);
    const std::vector<int> Painted = PaintCells(map, Placed);
    GSourceRecord& Record = World.Source;
    Record.Map = FileName(map.File);
    Record.Size = static_cast<int>(Placed.Size);
    Record.Left = Placed.Left;
    Record.Top = Placed.Top;
    Record.Width = Placed.Width;
    Record.Height = Placed.Height;
    Record.TileCells = K;
    Record.CropLeft = Placed.CropLeft;
    Record.CropTop = Placed.CropTop;
    for (const DrawnLayer& Layer : Picked.All) Record.Layers.push_back(Layer.Name());
    for (const GTiledLayer* Layer : Picked.Collision) Record.Layers.push_back(Layer->Name);
    for (const GTiledCollisionObjects& Collision : map.CollisionObjects) Record.Layers.push_back(Collision.Name);
    for (const GTiledPaint& Paint : map.Paint) Record.Layers.push_back(Paint.Name);
    const int FirstCollision = static_cast<int>(Picked.All.size());
    const int FirstObjects = FirstCollision + static_cast<int>(Picked.Collision.size());
    const int FirstPaint = FirstObjects + static_cast<int>(map.CollisionObjects.size());
    Record.Cells.assign(static_cast<size_t>(Placed.Width * Placed.Height), GSourceRecord::Mark(-1));
    std::set<std::uint32_t> PartlyCovered;
    for (long long Y = Placed.CropTop; Y < map.Height; Y++) {
        for (long long X = Placed.CropLeft; X < map.Width; X++) {
            const size_t I = static_cast<size_t>(Y * map.Width + X);
            int TileBlockedBy = -1;  // the record's layer that blocks the whole tile whatever its tiles say
            for (size_t L = 0; L < Picked.Collision.size() && TileBlockedBy < 0; L++) {
                if ((Picked.Collision[L]->Gids[I] & ~GidFlagBits) != 0) TileBlockedBy = FirstCollision + static_cast<int>(L);
            }
            // What the tile's cells show, for the warnings about the map's tiles.
            bool Empty = false, BlockedEmpty = false, OnlyKindZero = false;
            for (long long SubY = 0; SubY < K; SubY++) {
                for (long long SubX = 0; SubX < K; SubX++) {
                    const long long InX = (X - Placed.CropLeft) * K + SubX, InY = (Y - Placed.CropTop) * K + SubY;
                    const long long WorldX = Placed.Left + InX, WorldY = Placed.Top + InY;
                    const size_t At = static_cast<size_t>(WorldY * Side + WorldX);
                    const size_t Here = static_cast<size_t>(InY * Placed.Width + InX);  // the cell in the record
                    int BlockedBy = TileBlockedBy;
                    if (BlockedBy < 0 && !UnderObjects.empty() && UnderObjects[Here] >= 0) BlockedBy = FirstObjects + UnderObjects[Here];
                    // Paint has the last word: blocking, or walkable whatever blocks the cell otherwise.
                    const int Paint = Painted.empty() ? -1 : Painted[Here];
                    const int PaintedBy = Paint >= 0 ? FirstPaint + Paint / 2 : -1;  // the record's layer of that paint
                    if (Paint >= 0) BlockedBy = Paint % 2 == 1 ? PaintedBy : -1;
                    const bool Blocked = BlockedBy >= 0;
                    GCellStack::Decision D =
                        GCellStack::Decide(StackAt(map, Picked.All, Lookup, Objects, Spot{I, X, Y, SubX, SubY, At}, K, Report), Blocked);
                    if (Paint >= 0 && !Blocked) {
                        D.Tile.TileKind = D.What == GCellStack::Outcome::Nothing || D.What == GCellStack::Outcome::OnlyKindZero
                                              ? TileKindEmpty
                                              : TileKindOrdinary;
                    }
                    Record.Cells[Here] = GSourceRecord::Mark(PaintedBy >= 0 ? PaintedBy : Blocked ? BlockedBy
                                                                                      : D.Decided ? D.Decider.Layer
                                                                                                  : D.TopLayer);
                    if (!Blocked && D.Decided && !D.Decider.Piece && D.Decider.Word == GTileWord::Blocking && D.Tile.Blocks() &&
                        PartlyCoveredAt(Lookup, D.Decider.Gid) && PartlyCovered.insert(D.Decider.Gid).second) {
                        if (Report.PartlyCovered.Count == 0) Report.PartlyCoveredTile = TileInWords(Lookup, D.Decider.Gid);
                        Report.PartlyCovered.Add(X, Y);
                    }
                    if (D.Tile.Blocks()) Report.BlockingCells++;
                    // The ring: the player's box can never leave a world whose
                    // outermost cells all block; an empty one gets the fill cell.
                    // The first-frame box is seen to below.
                    const bool Closing = !options.OpenEdges && Placed.OnRing(WorldX, WorldY) && !D.Tile.Blocks();
                    const bool Nothing = D.What == GCellStack::Outcome::Nothing || D.What == GCellStack::Outcome::OnlyKindZero;
                    Blank[At] = Nothing;
                    if (Closing) {
                        Report.RingClosed++;
                        if (Nothing) {
                            Report.RingEmpty++;
                            ClosedEmpty.push_back(At);
                        }
                        D.Tile.TileKind = TileKindBlocking;
                    }
                    Cells[At] = D.Tile;
                    if (!Closing) {
                        if (D.What == GCellStack::Outcome::Nothing) (Blocked ? BlockedEmpty : Empty) = true;
                        if (D.What == GCellStack::Outcome::OnlyKindZero && !Blocked) OnlyKindZero = true;
                    }
                    if (D.What != GCellStack::Outcome::Composite) continue;
                    const auto Found = Stacks.emplace(GCellStack::Key(D.Stack), static_cast<std::uint32_t>(Composites.size()));
                    if (Found.second) {
                        Composites.push_back(std::move(D.Stack));
                        if (BaseCount + static_cast<long long>(Composites.size()) + 1 > MaxCells) {
                            TooManyCells(map, BaseCount, Composites.size());
                        }
                    }
                    Cells[At].TileIndex = static_cast<int>(Found.first->second);
                    CompositeCellsAt.push_back(At);
                }
            }
            if (Empty) Report.Empty.Add(X, Y);
            if (BlockedEmpty) Report.BlockedEmpty.Add(X, Y);
            if (OnlyKindZero) Report.OnlyKindZero.Add(X, Y);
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
    const bool Dark = FillCells.empty() && (!ClosedEmpty.empty() || (Placed.Padded() && Placed.ContinuesBlank(Blank)));

    // The game's tileset: the tilesets' cells, the composites, then the dark
    // fill cell; as wide as the widest tileset (no wider than the cells need,
    // wider where the game's largest bitmap would otherwise be too high).
    const long long Total = BaseCount + static_cast<long long>(Composites.size()) + (Dark ? 1 : 0);
    if (Total > MaxCells) TooManyCells(map, BaseCount, Composites.size());
    long long WidestColumns = 1;
    for (const GTilesetCutter::Set& Set : Sets) WidestColumns = std::max(WidestColumns, Set.Columns * Set.TileCells);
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
    const int DarkCell = static_cast<int>(Total - 1);
    if (Dark) {
        std::fill(Drawing, Drawing + CellPixels, FillColour);
        Tileset.Place(DarkCell, Drawing);
    }
    World.CellCount = static_cast<int>(Total);
    World.TilesetWidth = Tileset.Width();
    World.TilesetHeight = Tileset.Height();
    World.TilesetPixels = std::move(Tileset.Pixels());

    // The world around the map: blocking, so that it stays closed.
    if (Placed.Padded()) {
        if (!FillCells.empty()) Placed.Fill(Cells, FillCells);
        else Placed.Continue(Cells, Blank, DarkCell);
    }
    for (size_t At : ClosedEmpty) {
        const long long X = static_cast<long long>(At) % Side, Y = static_cast<long long>(At) / Side;
        Cells[At] = GTile{FillCells.empty() ? DarkCell : FillAt(X, Y), TileKindBlocking};
    }

    Report.Composites = static_cast<long long>(Composites.size());
    Report.CompositeCells = static_cast<long long>(CompositeCellsAt.size());
    Report.Warnings(World.Warnings);
    Report.Notes(Placed, options.FillGid, World.Notes);
    GWorldFiles::Make(Cells, static_cast<int>(Placed.Size), World);
    World.Cells = std::move(Cells);
    World.Placement = Placed;
    return World;
}
