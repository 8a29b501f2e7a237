// GTileLookup.cpp -- global tile ids to tilesets, cells and kinds.
#include "tools/import/GTileLookup.h"

#include <algorithm>

#include "tools/import/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

GTileLookup::GTileLookup(const std::vector<GTilesetCutter::Set>& sets) : Sets(sets) {
    for (const GTilesetCutter::Set& Set : Sets) {
        std::vector<int> Of(static_cast<size_t>(Set.Count), TileKindOrdinary);
        for (const auto& [Id, Text] : Set.Source->Kinds) {
            long long Kind = -1;
            if (!GTiledValues::ParseWhole(Text, Kind) || !GTile::NamedKind(Kind)) {
                throw GToolError(Set.Source->File, "tileset " + GWords::Quoted(Set.Source->Name) + ": tile " +
                                                       std::to_string(Id) + " has kind " + GWords::Quoted(Text) +
                                                       "; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)");
            }
            if (Id >= 0 && Id < Set.Count) Of[static_cast<size_t>(Id)] = static_cast<int>(Kind);
        }
        Kinds.push_back(std::move(Of));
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

int GTileLookup::Kind(const Tile& tile) const {
    return Kinds[static_cast<size_t>(tile.Set - Sets.data())][static_cast<size_t>(tile.Local)];
}
