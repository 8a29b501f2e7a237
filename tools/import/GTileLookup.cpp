// GTileLookup.cpp -- global tile ids to tilesets, cells, kinds and blocking words.
#include "tools/import/GTileLookup.h"

#include <algorithm>

#include "tools/import/GShapeCells.h"
#include "tools/import/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

namespace {

// Whether a tile's collision shapes cover all of it: every one of its pixels'
// centres inside one of them. Tiles are TileSize pixels a side (the cutter
// refuses others).
bool CoversWhole(const std::vector<GTiledShape>& shapes, long long& budget, const GTiledTileset& tileset, long long id) {
    GShapeCells Pixels(TileSize, TileSize, 1.0, budget);
    for (const GTiledShape& Shape : shapes) {
        if (!Pixels.Add(Shape, 0, 0)) {
            throw GToolError(tileset.File, "tileset " + GWords::Quoted(tileset.Name) + ": tile " + std::to_string(id) +
                                               ": the tiles' collision shapes have more points than the importer reads");
        }
    }
    return Pixels.Count() == TileSize * TileSize;
}

}  // namespace

GTileLookup::GTileLookup(const std::vector<GTilesetCutter::Set>& sets) : Sets(sets) {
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
            T.Partly = !CoversWhole(Shapes, Budget, Source, Id);
        }
        for (const auto& [Id, Blocks] : Source.Collides) {
            if (Id < 0 || Id >= Set.Count) continue;
            Own& T = Of[static_cast<size_t>(Id)];
            T.Word = Blocks ? GTileWord::Blocking : GTileWord::Walkable;
            T.Partly = false;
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

bool GTileLookup::DrawnCell(const Tile& tile, std::uint32_t& cell, bool& animated) {
    const auto Frame = tile.Set->Source->FirstFrames.find(tile.Local);
    animated = Frame != tile.Set->Source->FirstFrames.end();
    const long long Shown = animated ? Frame->second : tile.Local;
    if (Shown < 0 || Shown >= tile.Set->Count) return false;
    cell = static_cast<std::uint32_t>(tile.Set->FirstCell + Shown);
    return true;
}

const GTileLookup::Own& GTileLookup::Of(const Tile& tile) const {
    return Tiles[static_cast<size_t>(tile.Set - Sets.data())][static_cast<size_t>(tile.Local)];
}

int GTileLookup::Kind(const Tile& tile) const {
    return Of(tile).Kind;
}

GTileWord GTileLookup::Word(const Tile& tile) const {
    return Of(tile).Word;
}

bool GTileLookup::PartlyCovered(const Tile& tile) const {
    return Of(tile).Partly;
}
