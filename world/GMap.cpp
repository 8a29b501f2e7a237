// GMap.cpp -- reading, drawing and looking up one map.
#include "world/GMap.h"

#include <climits>

#include "platform/GSurface.h"
#include "world/GMapReader.h"

GMap::GMap() : Tileset(nullptr) {}

// The reading itself, quirks and all, is GMapReader's, which the map tools
// share: a cell that does not parse leaves its unread fields at 0 and every
// later cell of the file reads as (0, 0).
bool GMap::Load(const char* file) {
    Tiles.clear();
    GMapReader Reader;
    if (!Reader.Open(file)) return false;

    Tiles.reserve(GMapReader::CellCount);
    GTile tempTile;
    while (Reader.Next(tempTile)) Tiles.push_back(tempTile);
    return true;
}

int GMap::TilesetCells(const SDL_Surface* tileset) {
    if (tileset == nullptr) return 0;
    const int Columns = tileset->w / TileSize;
    const int Rows = (tileset->h + TileSize - 1) / TileSize;
    return Columns * Rows;
}

void GMap::Render(SDL_Surface* display, int mapX, int mapY) {
    if (Tileset == nullptr) return;

    const int Columns = Tileset->w / TileSize;  // the tileset's height is only used to bound the indices
    if (Columns <= 0) return;  // narrower than one cell: there is nothing to draw from
    // A map this far right or down is off every surface; stopping here also
    // keeps mapX + col * 16 (screen pixels) from overflowing.
    if (mapX > INT_MAX - MapPixels || mapY > INT_MAX - MapPixels) return;
    const int Cells = TilesetCells(Tileset);

    // A map that has not been loaded whole has fewer than 1600 tiles; never
    // walk past the ones it has.
    const int Count = static_cast<int>(Tiles.size()) < MapTiles * MapTiles
                          ? static_cast<int>(Tiles.size())
                          : MapTiles * MapTiles;

    for (int Id = 0; Id < Count; Id++) {
        const GTile& Tile = Tiles[Id];
        if (Tile.TileKind == TileKindEmpty) continue;
        // Indices that name no cell of the tileset (negative, or below its
        // last row) are drawn as empty rather than from outside the image.
        if (Tile.TileIndex < 0 || Tile.TileIndex >= Cells) continue;

        const int Row = Id / MapTiles;
        const int Col = Id % MapTiles;
        GSurface::DrawPart(display, Tileset, mapX + Col * TileSize, mapY + Row * TileSize,
                           (Tile.TileIndex % Columns) * TileSize, (Tile.TileIndex / Columns) * TileSize,
                           TileSize, TileSize);
    }
}

GTile* GMap::GetTile(int x, int y) {
    // Wide arithmetic so that no pixel position can overflow the id.
    const long long Id = x / TileSize + static_cast<long long>(y / TileSize) * MapTiles;
    if (Id < 0 || Id >= static_cast<long long>(Tiles.size())) return nullptr;
    return &Tiles[Id];
}
