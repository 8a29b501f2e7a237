// GWorldBuilder.cpp -- the map's checks, then its cells stacked layer by layer into the game's cells, the game's tileset packed, the map placed and its files made.
#include "tools/import/GWorldBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "tools/import/GCellRule.h"
#include "tools/import/GCellStack.h"
#include "analysis/GFirstFrame.h"
#include "tools/import/GCompositor.h"
#include "tools/import/GImportReport.h"
#include "tools/import/GImportWords.h"
#include "tools/import/GLayerStacks.h"
#include "tools/import/GPlacement.h"
#include "tools/import/GShapeCells.h"
#include "tools/import/tiled/GTiledLayers.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/tiled/GTiledValues.h"
#include "tools/import/GTileObjects.h"
#include "tools/import/GTileLookup.h"
#include "tools/import/GTilesetCutter.h"
#include "tools/import/GTilesetPacker.h"
#include "tools/import/GWorldFiles.h"
#include "platform/GSurface.h"
#include "support/GFileSystem.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GArea.h"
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
        const long long Cells = map.Width * map.Height;
        if (Layer->Cells != Cells) {
            const std::string Held = Layer->Cells > Cells ? "more than " + std::to_string(Cells) : std::to_string(Layer->Cells);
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

// Tile layer `layer`'s tile `raw` (a global tile id with its flags), the
// `l`th layer drawn, as it shows in the cell (subX, subY) of map tile (x, y):
// false where it is none. A tile the tilesets do not hold, or whose animation
// starts with one they do not, refuses the map.
bool DrawnTileOf(const GTiledMap& map, const GTiledLayer& layer, int l, std::uint32_t raw, const GTileLookup& lookup, long long x,
                 long long y, long long subX, long long subY, long long k, GDrawnTile& out, bool& animated) {
    const std::uint32_t Gid = raw & ~GidFlagBits;
    if (Gid == 0) return false;
    GTileLookup::Tile Tile;
    if (!lookup.Find(Gid, Tile)) {
        throw GToolError(map.File, "layer " + GWords::Quoted(layer.Name) + ": tile id " + std::to_string(Gid) + " at " +
                                       GImportWords::At(x, y) + " is in no tileset");
    }
    GDrawnTile D;
    D.Flips = raw & (GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal);
    // The tile's own cell that shows here, its flips undone.
    UnflipCell(subX, subY, D.Flips, k);
    if (!GTileLookup::DrawnCell(Tile, D.Cell, animated, subX, subY)) {
        throw GToolError(Tile.Set->Source->File, "tileset " + GWords::Quoted(Tile.Set->Source->Name) + ": tile " +
                                                     std::to_string(Tile.Local) + "'s animation starts with a tile the tileset does not have");
    }
    D.Alpha = static_cast<int>(std::lround(layer.Opacity * 255));
    D.Kind = lookup.Kind(Tile);
    D.Word = lookup.Word(Tile, subX, subY);
    D.Gid = Gid;
    D.Layer = l;
    out = D;
    return true;
}

// The tiles the visible layers draw in one world cell, and the tile objects'
// pieces there, bottom first: `gids`, each drawn tile layer's decoded.
std::vector<GDrawnTile> StackAt(const GTiledMap& map, const std::vector<DrawnLayer>& drawn, const std::vector<std::vector<std::uint32_t>>& gids,
                                const GTileLookup& lookup, const GTileObjects& objects, const Spot& spot, long long k, GImportReport& report) {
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
        GDrawnTile D;
        bool IsAnimated = false;
        if (!DrawnTileOf(map, *drawn[L].Tiles, static_cast<int>(L), gids[L][spot.I], lookup, spot.X, spot.Y, spot.SubX, spot.SubY, k, D,
                         IsAnimated)) {
            continue;
        }
        if (IsAnimated && spot.SubX == 0 && spot.SubY == 0) report.Animated.Add(spot.X, spot.Y, drawn[L].Tiles->Name);
        Stack.push_back(D);
    }
    return Stack;
}

// The stacks of the map's cells, the layers decoded and stacked one at a
// time (GLayerStacks), so that no more than one is held decoded. A tile the
// stacking refuses is refused where a walk through the cells in reading
// order, every layer of each bottom to top, meets it first (ThrowAt), as the
// game's cells are made; so is the count of animated tiles its first. Where
// the cells' stacks differ too much for GLayerStacks to share them, every
// layer is decoded at once and each cell's stack made as it is asked for.
class StackedCells {
public:
    StackedCells(const GTiledMap& map, const std::vector<DrawnLayer>& drawn, const GTileLookup& lookup, const GTileObjects& objects,
                 const GPlacement& placed, long long maxNodes)
        : Map(map), Drawn(drawn), Lookup(lookup), Objects(objects), Placed(placed),
          Stacks(static_cast<size_t>(placed.Width * placed.Height), maxNodes) {
        for (size_t L = 0; L < drawn.size() && !Stacks.Full(); L++) {
            if (drawn[L].Objects != nullptr) {
                StackPieces(static_cast<int>(L));
            } else {
                StackLayer(static_cast<int>(L));
            }
        }
        if (!Stacks.Full()) return;
        // Every layer at once, the stacks made cell by cell (StackAt).
        Stacks = GLayerStacks(0, 0);
        Failure.reset();
        for (const DrawnLayer& Layer : drawn) Gids.push_back(Layer.Tiles != nullptr ? Layer.Tiles->Gids() : std::vector<std::uint32_t>());
        AllAtOnce = true;
    }

    // Refuses the map where the stacking of map cell `i` does, the first
    // cell of reading order that it refuses.
    void ThrowAt(size_t i) const {
        if (Failure && Failure->Cell == i) throw Failure->Error;
    }

    // The animated tiles the tile layers show, for the report, after those
    // of the tile objects, which it has already (made cell by cell by
    // Decide, every layer at once).
    void CountAnimated(GImportReport& report) const {
        if (AllAtOnce || AnimatedCount == 0) return;
        if (report.Animated.Count == 0) report.Animated = AnimatedFirst;
        report.Animated.Count += AnimatedCount;
    }

    // Cell `here`'s drawn tiles: the same number for two cells exactly when
    // they composite alike (GLayerStacks::DrawnOf); 0 where it cannot tell.
    std::uint32_t DrawnOf(size_t here) const { return AllAtOnce ? 0 : Stacks.DrawnOf(here); }

    // The stack of world cell `spot` (`here` in the placed map), decided as
    // GCellStack::Decide decides it.
    GCellStack::Decision Decide(const Spot& spot, size_t here, bool blocked, GImportReport& report) const {
        if (AllAtOnce) return GCellStack::Decide(StackAt(Map, Drawn, Gids, Lookup, Objects, spot, Placed.TileCells, report), blocked);
        return Stacks.Decide(here, blocked);
    }

private:
    // A refusal of the stacking, in map cell `Cell`'s layer `Layer`.
    struct Refusal {
        size_t Cell;
        int Layer;
        GToolError Error;
    };

    // Whether map cell `i`'s layer `l` comes before the first refusal in the
    // walk: what lies after it is never asked for.
    bool BeforeFailure(size_t i, int l) const { return !Failure || i < Failure->Cell || (i == Failure->Cell && l < Failure->Layer); }

    void Fail(size_t i, int l, const GToolError& error) {
        if (BeforeFailure(i, l)) Failure.emplace(Refusal{i, l, error});
    }

    void StackLayer(int l) {
        const GTiledLayer& Layer = *Drawn[static_cast<size_t>(l)].Tiles;
        const std::vector<std::uint32_t> Ids = Layer.Gids();
        const long long K = Placed.TileCells;
        // A run of one tile takes the tiles made for its first cell.
        std::vector<GDrawnTile> Tiles(static_cast<size_t>(K * K));
        std::uint32_t Made = 0;
        bool Shown = false, Animated = false;
        for (long long Y = Placed.CropTop; Y < Map.Height; Y++) {
            for (long long X = Placed.CropLeft; X < Map.Width; X++) {
                const size_t I = static_cast<size_t>(Y * Map.Width + X);
                if (!BeforeFailure(I, l)) return;
                const std::uint32_t Raw = Ids[I];
                if ((Raw & ~GidFlagBits) == 0) continue;
                if (Raw != Made || !Shown) {
                    try {
                        for (long long SubY = 0; SubY < K; SubY++) {
                            for (long long SubX = 0; SubX < K; SubX++) {
                                bool Frame = false;
                                DrawnTileOf(Map, Layer, l, Raw, Lookup, X, Y, SubX, SubY, K, Tiles[static_cast<size_t>(SubY * K + SubX)], Frame);
                                if (SubX == 0 && SubY == 0) Animated = Frame;
                            }
                        }
                    } catch (const GToolError& Error) {
                        Fail(I, l, Error);
                        return;
                    }
                    Made = Raw;
                    Shown = true;
                }
                if (Animated) CountAnimatedAt(X, Y, l);
                const long long InX = (X - Placed.CropLeft) * K, InY = (Y - Placed.CropTop) * K;
                for (long long SubY = 0; SubY < K; SubY++) {
                    for (long long SubX = 0; SubX < K; SubX++) {
                        Stacks.Push(static_cast<size_t>((InY + SubY) * Placed.Width + InX + SubX), Tiles[static_cast<size_t>(SubY * K + SubX)]);
                    }
                }
                if (Stacks.Full()) return;
            }
        }
    }

    void StackPieces(int l) {
        const long long K = Placed.TileCells, Side = Placed.Side();
        Objects.ForEach([&](size_t at, const GDrawnTile& piece) {
            const long long WX = static_cast<long long>(at) % Side, WY = static_cast<long long>(at) / Side;
            if (piece.Layer != l || !Placed.Covers(WX, WY)) return;
            const long long InX = WX - Placed.Left, InY = WY - Placed.Top;
            const size_t I = static_cast<size_t>((InY / K + Placed.CropTop) * Map.Width + InX / K + Placed.CropLeft);
            if (BeforeFailure(I, l)) Stacks.Push(static_cast<size_t>(InY * Placed.Width + InX), piece);
        });
    }

    // The animated tiles, counted as the walk counts them: one a map cell
    // and layer, the first in reading order (every layer of a cell bottom to
    // top) named.
    void CountAnimatedAt(long long x, long long y, int l) {
        const size_t I = static_cast<size_t>(y * Map.Width + x);
        if (AnimatedCount++ == 0 || I < AnimatedCell || (I == AnimatedCell && l < AnimatedLayer)) {
            AnimatedCell = I;
            AnimatedLayer = l;
            AnimatedFirst.X = x;
            AnimatedFirst.Y = y;
            AnimatedFirst.Layer = Drawn[static_cast<size_t>(l)].Tiles->Name;
        }
    }

    const GTiledMap& Map;
    const std::vector<DrawnLayer>& Drawn;
    const GTileLookup& Lookup;
    const GTileObjects& Objects;
    const GPlacement& Placed;
    GLayerStacks Stacks;
    std::optional<Refusal> Failure;
    long long AnimatedCount = 0;
    size_t AnimatedCell = 0;
    int AnimatedLayer = 0;
    GImportReport::Tally AnimatedFirst;
    bool AllAtOnce = false;
    std::vector<std::vector<std::uint32_t>> Gids;  ///< every drawn tile layer's, decoded, AllAtOnce
};

// The map cells' first blocking "collision" tile layer, each decoded in
// turn: the record's layer + 1 (the 62nd and later as the 62nd, which the
// record marks alike), 0 where none blocks; empty for a map without them.
std::vector<std::uint8_t> CollisionTileCells(const GTiledMap& map, const std::vector<const GTiledLayer*>& collision, int first) {
    std::vector<std::uint8_t> Of;
    if (collision.empty()) return Of;
    Of.assign(static_cast<size_t>(map.Width * map.Height), 0);
    for (size_t L = 0; L < collision.size(); L++) {
        const std::vector<std::uint32_t> Ids = collision[L]->Gids();
        const std::uint8_t Mark = static_cast<std::uint8_t>(std::min<int>(first + static_cast<int>(L), 62) + 1);
        for (size_t I = 0; I < Of.size(); I++) {
            if (Of[I] == 0 && (Ids[I] & ~GidFlagBits) != 0) Of[I] = Mark;
        }
    }
    return Of;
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

// The world's first maps as the game's loader would hold them, for the
// first-frame test: the maps a first step of up to GFirstFrame::LongestStep
// pixels looks at (the first, the one right of it and the one below it),
// the fill, not yet in place, blocking; every other map empty.
GArea AroundTheFirstFrame(const std::vector<GTile>& cells, const GPlacement& placed) {
    GArea Area;
    Area.Size = static_cast<int>(placed.Size);
    Area.Maps.resize(static_cast<size_t>(placed.Size * placed.Size));
    const long long Side = placed.Side();
    for (const long long Id : {0LL, 1LL, placed.Size}) {
        if (Id >= placed.Size * placed.Size || (Id == 1 && placed.Size == 1)) continue;
        GMap& Map = Area.Maps[static_cast<size_t>(Id)];
        const long long Left = Id % placed.Size * MapTiles, Top = Id / placed.Size * MapTiles;
        for (long long Y = Top; Y < Top + MapTiles; Y++) {
            for (long long X = Left; X < Left + MapTiles; X++) {
                const GTile& Cell = cells[static_cast<size_t>(Y * Side + X)];
                Map.Tiles.push_back(placed.Covers(X, Y) ? Cell : GTile{Cell.TileIndex, TileKindBlocking});
            }
        }
    }
    return Area;
}

// The map's file name, without its folder, for the record (on Windows a
// folder may end in a backslash too).
std::string FileName(const std::string& path) {
    return GFileSystem::Text(GFileSystem::Path(path).filename());
}

// The world's cells as the cell rule made them, and what the tileset and the
// fill still need of them.
struct MadeCells {
    std::vector<GTile> Cells;                         ///< Side x Side, row-major
    std::vector<char> Blank;                          ///< cells that draw nothing
    std::vector<std::vector<GDrawnTile>> Composites;  ///< each distinct composite, in the order found
    std::vector<size_t> CompositeCellsAt;             ///< cells whose index is a composite number, to renumber
    std::vector<size_t> ClosedEmpty;                  ///< empty cells closed on the ring, drawn as the fill cell
};

// The record of where each cell came from (Maps/source.json): where the map
// lies, and its layers as the cell rule counts them (GCellRule), no cell
// marked yet.
void StartRecord(const GTiledMap& map, const Layers& Picked, const GPlacement& Placed, GSourceRecord& Record) {
    const long long K = Placed.TileCells;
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
    Record.Cells.assign(static_cast<size_t>(Placed.Width * Placed.Height), GSourceRecord::Mark(GCellRule::NoLayer));
}

// Every cell of the map, stacked and decided by the cell rule, marked in
// the record; the composites numbered from 0.
MadeCells MakeCells(const GTiledMap& map, const Layers& Picked, const GTileLookup& Lookup, const GTileObjects& Objects,
                    const GPlacement& Placed, const GWorldBuilder::Options& options, long long BaseCount, GSourceRecord& Record,
                    GImportReport& Report) {
    const long long K = Placed.TileCells;  // world cells a side of one map tile
    const long long Side = Placed.Side();  // world cells a side
    // Every cell of the map: the visible layers' tiles bottom to top, stacked
    // (GCellStack); each distinct composite is numbered in the order found.
    // The record names the drawn layers, then the collision layers, then the
    // collision object layers, then the paint layers.
    const std::vector<int> UnderObjects = CollisionObjectCells(map, Placed);
    const std::vector<int> Painted = PaintCells(map, Placed);
    const int FirstCollision = static_cast<int>(Picked.All.size());
    const int FirstObjects = FirstCollision + static_cast<int>(Picked.Collision.size());
    const int FirstPaint = FirstObjects + static_cast<int>(map.CollisionObjects.size());
    // The layers decoded, stacked and forgotten one at a time.
    const std::vector<std::uint8_t> CollisionAt = CollisionTileCells(map, Picked.Collision, FirstCollision);
    const long long PlacedCells = Placed.Width * Placed.Height;
    std::optional<StackedCells> Stacked;  // until the cells are made
    Stacked.emplace(map, Picked.All, Lookup, Objects, Placed,
                    options.StackNodes > 0 ? options.StackNodes
                                           : std::max<long long>(1LL << 20, PlacedCells * static_cast<long long>(Picked.All.size()) / 8));
    Stacked->CountAnimated(Report);
    MadeCells Made;
    std::vector<GTile>& Cells = Made.Cells;
    std::vector<char>& Blank = Made.Blank;
    Cells.resize(static_cast<size_t>(Side * Side));
    Blank.assign(static_cast<size_t>(Side * Side), 0);
    std::unordered_map<std::string, std::uint32_t> Stacks;  // stack -> composite number
    std::vector<std::vector<GDrawnTile>>& Composites = Made.Composites;
    std::vector<size_t>& CompositeCellsAt = Made.CompositeCellsAt;
    std::vector<size_t>& ClosedEmpty = Made.ClosedEmpty;
    std::set<std::uint32_t> PartlyCovered;
    std::uint32_t LastDrawn = 0, LastComposite = 0;  // the last composite's drawn tiles (StackedCells::DrawnOf), and its number
    for (long long Y = Placed.CropTop; Y < map.Height; Y++) {
        for (long long X = Placed.CropLeft; X < map.Width; X++) {
            const size_t I = static_cast<size_t>(Y * map.Width + X);
            Stacked->ThrowAt(I);
            // The record's layer that blocks the whole tile whatever its tiles say.
            const int TileBlockedBy = CollisionAt.empty() || CollisionAt[I] == 0 ? GCellRule::NoLayer : CollisionAt[I] - 1;
            // What the tile's cells show, for the warnings about the map's tiles.
            bool Empty = false, BlockedEmpty = false, OnlyKindZero = false;
            for (long long SubY = 0; SubY < K; SubY++) {
                for (long long SubX = 0; SubX < K; SubX++) {
                    const long long InX = (X - Placed.CropLeft) * K + SubX, InY = (Y - Placed.CropTop) * K + SubY;
                    const long long WorldX = Placed.Left + InX, WorldY = Placed.Top + InY;
                    const size_t At = static_cast<size_t>(WorldY * Side + WorldX);
                    const size_t Here = static_cast<size_t>(InY * Placed.Width + InX);  // the cell in the record
                    GCellRule::Over Over;
                    Over.CollisionLayer = TileBlockedBy;
                    if (!UnderObjects.empty() && UnderObjects[Here] >= 0) Over.CollisionObject = FirstObjects + UnderObjects[Here];
                    if (!Painted.empty() && Painted[Here] >= 0) {
                        Over.Paint = FirstPaint + Painted[Here] / 2;
                        Over.PaintBlocks = Painted[Here] % 2 == 1;
                    }
                    const bool Blocked = GCellRule::BlockedBy(Over) != GCellRule::NoLayer;
                    GCellStack::Decision D = Stacked->Decide(Spot{I, X, Y, SubX, SubY, At}, Here, Blocked, Report);
                    const GCellRule::Cell Rule = GCellRule::Settle(Over, D, Placed.OnRing(WorldX, WorldY), options.OpenEdges);
                    Record.Cells[Here] = GSourceRecord::Mark(Rule.Layer);
                    // Whether the cell blocks but for the ring (which closes only cells that do not).
                    const bool Blocks = Rule.Tile.Blocks() && !Rule.Closed;
                    if (!Blocked && D.Decided && !D.Decider.Piece && D.Decider.Word == GTileWord::Blocking && Blocks &&
                        PartlyCoveredAt(Lookup, D.Decider.Gid) && PartlyCovered.insert(D.Decider.Gid).second) {
                        if (Report.PartlyCovered.Count == 0) Report.PartlyCoveredTile = TileInWords(Lookup, D.Decider.Gid);
                        Report.PartlyCovered.Add(X, Y);
                    }
                    if (Blocks) Report.BlockingCells++;
                    // The ring closed (GCellRule); an empty cell on it gets the
                    // fill cell. The first-frame box is seen to below.
                    const bool Closing = Rule.Closed;
                    const bool Nothing = Rule.DrawsNothing;
                    Blank[At] = Nothing;
                    if (Closing) {
                        Report.RingClosed++;
                        if (Nothing) {
                            Report.RingEmpty++;
                            ClosedEmpty.push_back(At);
                        }
                    }
                    Cells[At] = Rule.Tile;
                    if (!Closing) {
                        if (D.What == GCellStack::Outcome::Nothing) (Blocked ? BlockedEmpty : Empty) = true;
                        if (D.What == GCellStack::Outcome::OnlyKindZero && !Blocked) OnlyKindZero = true;
                    }
                    if (D.What != GCellStack::Outcome::Composite) continue;
                    // A composite found before for the same drawn tiles is that one.
                    const std::uint32_t Drawn = Stacked->DrawnOf(Here);
                    if (Drawn == 0 || Drawn != LastDrawn) {
                        const auto Found = Stacks.emplace(GCellStack::Key(D.Stack), static_cast<std::uint32_t>(Composites.size()));
                        if (Found.second) {
                            Composites.push_back(std::move(D.Stack));
                            if (BaseCount + static_cast<long long>(Composites.size()) + 1 > MaxCells) {
                                TooManyCells(map, BaseCount, Composites.size());
                            }
                        }
                        LastDrawn = Drawn;
                        LastComposite = Found.first->second;
                    }
                    Cells[At].TileIndex = static_cast<int>(LastComposite);
                    CompositeCellsAt.push_back(At);
                }
            }
            if (Empty) Report.Empty.Add(X, Y);
            if (BlockedEmpty) Report.BlockedEmpty.Add(X, Y);
            if (OnlyKindZero) Report.OnlyKindZero.Add(X, Y);
        }
    }
    return Made;
}

// With open edges, the first-frame box: the closed ring holds every arrow's
// first step from it (GFirstFrame); where the map does not, the first map's
// top row and left column are closed as the ring would be.
void CloseFirstFrame(MadeCells& Made, const GPlacement& Placed, GImportReport& Report) {
    std::vector<GTile>& Cells = Made.Cells;
    const long long Side = Placed.Side();
    GArea FirstMaps = AroundTheFirstFrame(Cells, Placed);
    GFirstFrame::Step LetThrough;
    if (!GFirstFrame::FirstLetThrough(FirstMaps, LetThrough)) return;
    for (long long I = 0; I < std::min<long long>(Side, MapTiles); I++) {
        // Row 0's cell I, then column 0's (the corner, once blocking, is not counted twice).
        for (const size_t At : {static_cast<size_t>(I), static_cast<size_t>(I * Side)}) {
            if (!Placed.Covers(static_cast<long long>(At) % Side, static_cast<long long>(At) / Side) || Cells[At].Blocks()) continue;
            if (Made.Blank[At]) Made.ClosedEmpty.push_back(At);
            Cells[At].TileKind = TileKindBlocking;
            Report.FirstFrameClosed++;
        }
    }
}
// The game's tileset: the tilesets' cells, the composites, then the dark
// fill cell where `dark`; as wide as the widest tileset (no wider than the
// cells need, wider where the game's largest bitmap would otherwise be too
// high). The composites' cells renumbered after the tilesets' BaseCount
// cells (BaseCells holds the tile objects' pieces after them); the dark
// cell's index returned.
int PackTileset(const GTiledMap& map, const std::vector<GTilesetCutter::Set>& Sets, const std::vector<std::uint32_t>& BaseCells,
                long long BaseCount, bool Dark, MadeCells& Made, GWorld& World) {
    const std::vector<std::vector<GDrawnTile>>& Composites = Made.Composites;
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
    for (size_t At : Made.CompositeCellsAt) Made.Cells[At].TileIndex += static_cast<int>(BaseCount);
    const int DarkCell = static_cast<int>(Total - 1);
    if (Dark) {
        std::fill(Drawing, Drawing + CellPixels, GWorldBuilder::FillColour);
        Tileset.Place(DarkCell, Drawing);
    }
    World.CellCount = static_cast<int>(Total);
    World.TilesetWidth = Tileset.Width();
    World.TilesetHeight = Tileset.Height();
    World.TilesetPixels = std::move(Tileset.Pixels());
    return DarkCell;
}

// The world around the map, blocking, so that it stays closed: the fill
// tile's cells (its pattern repeating from the map's first tile), or the
// map's edges continued; and the empty cells closed on the ring, drawn as the
// fill cell.
void FillAround(const GPlacement& Placed, const std::vector<int>& FillCells, int DarkCell, MadeCells& Made) {
    const long long K = Placed.TileCells, Side = Placed.Side();
    std::vector<GTile>& Cells = Made.Cells;
    if (Placed.Padded()) {
        if (!FillCells.empty()) Placed.Fill(Cells, FillCells);
        else Placed.Continue(Cells, Made.Blank, DarkCell);
    }
    for (size_t At : Made.ClosedEmpty) {
        const long long X = static_cast<long long>(At) % Side, Y = static_cast<long long>(At) / Side;
        if (!FillCells.empty()) {
            const long long SubX = ((X - Placed.Left) % K + K) % K, SubY = ((Y - Placed.Top) % K + K) % K;
            Cells[At] = GTile{FillCells[static_cast<size_t>(SubY * K + SubX)], TileKindBlocking};
        } else {
            Cells[At] = GTile{DarkCell, TileKindBlocking};
        }
    }
}

}  // namespace

GTiledMap GWorldBuilder::ReadMap(const std::string& file, const GTiledFiles& files) {
    return GTiledReader::ReadMap(file, files, MaxMapSide);
}

GWorld GWorldBuilder::Build(const GTiledMap& map, const Options& options, const GTiledFiles& files) {
    const int Scale = CheckMap(map, options.Scale);
    GWorld World;
    World.Skipped = map.Skipped;
    const Layers Picked = PickLayers(map, World.Skipped);
    std::vector<std::uint32_t> BaseCells;
    const std::vector<GTilesetCutter::Set> Sets = GTilesetCutter::Cut(map, Scale, files, BaseCells);
    const long long BaseCount = static_cast<long long>(BaseCells.size() / CellPixels);
    const GPlacement Placed = GPlacement::Of(map, Scale, options.CropToStart, World.Warnings, World.Notes);
    const GTileLookup Lookup(Sets, Placed.TileCells);
    if (map.Starts.empty() && map.OtherPoints == 1) World.Notes.push_back(StartHint(map));

    // The fill: one of the map's own tiles, or (by default) the map's edges
    // continued outward. A plain dark cell after every other is drawn where
    // there is nothing else to draw (an empty cell closed on the ring, an
    // empty cell at the map's edge continued).
    const std::vector<int> FillCells =
        options.FillGid != 0 ? FillCellsOf(map, Lookup, options.FillGid, Placed.TileCells) : std::vector<int>();
    if (!Placed.Padded() && options.FillGid != 0) World.Skipped.push_back("--fill: the map fills the world, nothing is padded");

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

    StartRecord(map, Picked, Placed, World.Source);
    MadeCells Made = MakeCells(map, Picked, Lookup, Objects, Placed, options, BaseCount, World.Source, Report);
    if (options.OpenEdges) CloseFirstFrame(Made, Placed, Report);
    const bool Dark = FillCells.empty() && (!Made.ClosedEmpty.empty() || (Placed.Padded() && Placed.ContinuesBlank(Made.Blank)));
    const int DarkCell = PackTileset(map, Sets, BaseCells, BaseCount, Dark, Made, World);
    FillAround(Placed, FillCells, DarkCell, Made);

    Report.Composites = static_cast<long long>(Made.Composites.size());
    Report.CompositeCells = static_cast<long long>(Made.CompositeCellsAt.size());
    Report.Warnings(World.Warnings);
    Report.Notes(Placed, options.FillGid, World.Notes);
    GWorldFiles::Make(Made.Cells, static_cast<int>(Placed.Size), World);
    World.Cells = std::move(Made.Cells);
    World.Placement = Placed;
    return World;
}
