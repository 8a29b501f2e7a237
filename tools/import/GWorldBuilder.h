// GWorldBuilder.h -- turn a Tiled map into the game's world: check it, cut its tilesets, stack its layers, pack the game's tileset, place the map, make its files.
#ifndef WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H
#define WENDRAKE_TOOLS_IMPORT_GWORLDBUILDER_H

#include <cstdint>
#include <string>

#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"
#include "tools/import/GWorld.h"
#include "world/GArea.h"
#include "world/GMap.h"

// Everything the game cannot show is refused with a GToolError, before a
// single file is written; what it shows otherwise (empty cells, animated
// tiles, a start it cannot honour, a map where nothing blocks) becomes a
// warning in the result, and what it has no use for a line in Skipped. The
// world is closed: its outermost ring of cells blocks (unless
// Options::OpenEdges, and then, unless the map already holds an arrow's first
// step from the first-frame box as a closed world does, the first map's top
// row and left column; GFirstFrame). Where each cell came from in the map goes into the world's Source. The work is done by GTilesetCutter,
// GTileLookup, GCellStack, GCompositor, GTilesetPacker, GPlacement,
// GImportReport and GWorldFiles; this puts them in order. Nothing is read but
// through `files`, and nothing is written.
class GWorldBuilder {
public:
    struct Options {
        // The global tile id of the map's own tile that fills the world around
        // a map smaller than it; 0 to continue the map's edges outward.
        long long FillGid = 0;
        // Keep the world's outermost ring of cells as drawn; otherwise every
        // one blocks, so that the player cannot leave the world.
        bool OpenEdges = false;
        // World pixels a side of one map pixel (1 to GPlacement::MaxScale);
        // 0 for the smallest at which the map's tiles are whole cells.
        int Scale = 0;
        // Leave out the map's tiles before its start object where the map
        // cannot be moved far enough to honour it.
        bool CropToStart = false;
        // The layers are stacked one at a time, each decoded in turn, the
        // stacks of drawn tiles kept once for every cell that has them
        // (GLayerStacks). Where more than this many distinct stacks come
        // up, every layer is decoded at once instead, which then takes less
        // memory; 0 for the default, where that is so.
        long long StackNodes = 0;
    };

    // The largest map side the importer reads layer data for, in tiles: the
    // game's largest world.
    static constexpr long long MaxMapSide = static_cast<long long>(GArea::MaxSize) * MapTiles;

    // A Tiled map read through `files` (GTiledReader), refused by size
    // beyond MaxMapSide.
    static GTiledMap ReadMap(const std::string& file, const GTiledFiles& files = GTiledFiles::Disk());

    // The world of `map`, its tileset images read through `files`.
    static GWorld Build(const GTiledMap& map, const Options& options, const GTiledFiles& files = GTiledFiles::Disk());

    // The colour of the plain dark cell (0xRRGGBB).
    static constexpr std::uint32_t FillColour = 0x181818;
};

#endif
