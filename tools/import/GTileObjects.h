// GTileObjects.h -- the map's tile objects drawn into the world's cells where Tiled shows them: each one's pixels cut into pieces a cell each, and what its tile says about blocking in each cell.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEOBJECTS_H
#define WENDRAKE_TOOLS_IMPORT_GTILEOBJECTS_H

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/import/GCellStack.h"
#include "tools/import/GImportReport.h"
#include "tools/import/GPlacement.h"
#include "tools/import/GTileLookup.h"

// A tile object is its tile drawn into a rectangle of the map (its width and
// height, the tile's own size by default), anchored at its position as its
// tileset aligns objects (bottom-left unless it says otherwise), turned by
// its rotation about that anchor and flipped as its tile id says. Every world
// pixel whose centre lies in that rectangle shows the tile's pixel under it
// (nearest neighbour): the objects are drawn at any pixel position, not only
// on the grid. Each cell an object covers gets a piece: the object's pixels
// there, see-through elsewhere, which stacks over the tiles below its layer
// as a tile of that layer does. A piece's word about blocking is what its
// tile says at the cell's centre: its kind or true or false property
// wherever the object covers the centre, its collision shapes where they
// cover it (turned, flipped and stretched with the tile), nothing elsewhere.
// Identical pieces are kept once. The work is bounded (MaxPieces), and so are
// the distinct pieces (each becomes a cell of the game's tileset), so that no
// file makes the importer run for ever or fill its memory; beyond them the map
// is refused.
class GTileObjects {
public:
    // `cells`: the cut tilesets' cells, to which the pieces' pixels are
    // appended (a piece's GDrawnTile::Cell is its place there); `drawnLayer`:
    // for each of map.ObjectLayers, its index among the drawn layers (the
    // record's layer), or -1 to leave it out.
    GTileObjects(const GTiledMap& map, const GPlacement& placed, const GTileLookup& lookup, const std::vector<int>& drawnLayer,
                 std::vector<std::uint32_t>& cells, GImportReport& report);

    // The pieces on world cell `at` (row-major in the world), bottom first.
    struct Span {
        const GDrawnTile* First = nullptr;
        size_t Count = 0;
    };
    Span At(size_t at) const;
    // Every piece with its world cell, cell by cell, each cell's as At gives them.
    void ForEach(const std::function<void(size_t at, const GDrawnTile& piece)>& visit) const;

    long long Outside() const { return Away; }  ///< objects that cover no cell of the map

    static constexpr long long MaxPieces = 1LL << 22;

private:
    std::vector<size_t> Where;       ///< each piece's world cell, in order
    std::vector<GDrawnTile> Pieces;  ///< the pieces, in the order of Where
    long long Away = 0;
};

#endif
