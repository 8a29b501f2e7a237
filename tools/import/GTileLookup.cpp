// GTileLookup.cpp -- global tile ids to tilesets, cells, kinds and blocking words.
#include "tools/import/GTileLookup.h"

#include <algorithm>

#include "tools/import/GShapeCells.h"
#include "tools/import/tiled/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

namespace {

// Which of a tile's `k` x `k` cells its collision shapes block, row-major,
// and whether they leave part of a blocked cell uncovered (`partly`): the
// cells whose centres they cover; where that is none, the cells any of
// whose pixels' centres they cover; where that is none too, every cell.
std::vector<char> BlockedCells(const std::vector<GTiledShape>& shapes, long long k, long long& budget,
                               const GTiledTileset& tileset, long long id, bool& partly) {
    // The tile's pixels as drawn at the import's scale: 16 of them a side of
    // each cell. Its shapes are in the tile's own pixels.
    const long long Side = k * TileSize;
    const double Pixel = static_cast<double>(tileset.TileWidth) / static_cast<double>(Side);  // tile pixels
    GShapeCells Centres(k, k, Pixel * TileSize, budget);
    GShapeCells Pixels(Side, Side, Pixel, budget);
    for (const GTiledShape& Shape : shapes) {
        if (!Centres.Add(Shape, 0, 0) || !Pixels.Add(Shape, 0, 0)) {
            throw GToolError(tileset.File, "tileset " + GWords::Quoted(tileset.Name) + ": tile " + std::to_string(id) +
                                               ": the tiles' collision shapes have more points than the importer reads");
        }
    }
    const long long Span = TileSize;  // drawn pixels a side of one cell
    std::vector<char> Cells(static_cast<size_t>(k * k), 0);
    std::vector<long long> Covered(static_cast<size_t>(k * k), 0);  // pixels of each cell the shapes cover
    for (long long Y = 0; Y < Side; Y++) {
        for (long long X = 0; X < Side; X++) {
            if (Pixels.Marked(X, Y)) Covered[static_cast<size_t>((Y / Span) * k + X / Span)]++;
        }
    }
    for (long long C = 0; C < k * k; C++) {
        const size_t I = static_cast<size_t>(C);
        if (Centres.Count() > 0) Cells[I] = Centres.Marked(C % k, C / k);
        else Cells[I] = Pixels.Count() == 0 || Covered[I] > 0;
    }
    partly = false;
    for (size_t I = 0; I < Cells.size(); I++) partly = partly || (Cells[I] && Covered[I] < Span * Span);
    return Cells;
}

}  // namespace

GTileLookup::GTileLookup(const std::vector<GTilesetCutter::Set>& sets, long long tileCells) : Sets(sets), TileCells(tileCells) {
    long long Budget = GShapeCells::Budget;
    for (const GTilesetCutter::Set& Set : Sets) {
        const GTiledTileset& Source = *Set.Source;
        std::vector<Own> Of(static_cast<size_t>(Set.Count));
        for (const auto& [Id, Shapes] : Source.Shapes) {
            if (Id < 0 || Id >= Set.Count) continue;
            bool Any = false;
            for (const GTiledShape& Shape : Shapes) Any = Any || Shape.What != GTiledShape::Type::Point;
            if (!Any) continue;
            Own& T = Of[static_cast<size_t>(Id)];
            T.Word = GTileWord::Blocking;
            T.Cells = BlockedCells(Shapes, TileCells, Budget, Source, Id, T.Partly);
        }
        for (const auto& [Id, Blocks] : Source.Collides) {
            if (Id < 0 || Id >= Set.Count) continue;
            Own& T = Of[static_cast<size_t>(Id)];
            T.Word = Blocks ? GTileWord::Blocking : GTileWord::Walkable;
            T.Partly = false;
            T.Cells.clear();
        }
        for (const auto& [Id, Text] : Source.Kinds) {
            long long Kind = -1;
            if (!GTiledValues::ParseWhole(Text, Kind) || !GTile::NamedKind(Kind)) {
                throw GToolError(Source.File, "tileset " + GWords::Quoted(Source.Name) + ": tile " + std::to_string(Id) +
                                                  " has kind " + GWords::Quoted(Text) +
                                                  "; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)");
            }
            if (Id < 0 || Id >= Set.Count) continue;
            Own& T = Of[static_cast<size_t>(Id)];
            T.Kind = static_cast<int>(Kind);
            T.Word = Kind == TileKindBlocking ? GTileWord::Blocking : Kind == TileKindOrdinary ? GTileWord::Walkable
                                                                                               : GTileWord::None;
            T.Partly = false;
            T.Cells.clear();
        }
        Tiles.push_back(std::move(Of));
    }
}

// The last set whose firstgid is at most `gid`, found by halving (the sets
// are in firstgid order, and a map may have thousands).
bool GTileLookup::Find(std::uint32_t gid, Tile& tile) const {
    const auto After = std::upper_bound(Sets.begin(), Sets.end(), static_cast<long long>(gid),
                                        [](long long id, const GTilesetCutter::Set& set) { return id < set.Source->FirstGid; });
    tile.Set = After == Sets.begin() ? nullptr : &*(After - 1);
    if (tile.Set == nullptr) return false;
    tile.Local = gid - tile.Set->Source->FirstGid;
    return tile.Local < tile.Set->Count;
}

bool GTileLookup::ShownTile(const Tile& tile, long long& local, bool& animated) {
    const auto Frame = tile.Set->Source->FirstFrames.find(tile.Local);
    animated = Frame != tile.Set->Source->FirstFrames.end();
    local = animated ? Frame->second : tile.Local;
    return local >= 0 && local < tile.Set->Count;
}

bool GTileLookup::DrawnCell(const Tile& tile, std::uint32_t& cell, bool& animated, long long subX, long long subY) {
    long long Shown = 0;
    if (!ShownTile(tile, Shown, animated)) return false;
    cell = static_cast<std::uint32_t>(tile.Set->CellOf(Shown, subX, subY));
    return true;
}

const GTileLookup::Own& GTileLookup::Of(const Tile& tile) const {
    return Tiles[static_cast<size_t>(tile.Set - Sets.data())][static_cast<size_t>(tile.Local)];
}

int GTileLookup::Kind(const Tile& tile) const {
    return Of(tile).Kind;
}

GTileWord GTileLookup::Word(const Tile& tile, long long subX, long long subY) const {
    const Own& T = Of(tile);
    if (T.Cells.empty()) return T.Word;
    return T.Cells[static_cast<size_t>(subY * TileCells + subX)] ? GTileWord::Blocking : GTileWord::None;
}

bool GTileLookup::ByShapes(const Tile& tile) const {
    return !Of(tile).Cells.empty();
}

bool GTileLookup::PartlyCovered(const Tile& tile) const {
    return Of(tile).Partly;
}
