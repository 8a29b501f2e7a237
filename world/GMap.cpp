// GMap.cpp -- reading, drawing and looking up one map.
#include "world/GMap.h"

#include <climits>
#include <cstdio>

#include "platform/GSurface.h"

GMap::GMap() : Tileset(nullptr) {}

// The cells are read with fscanf and its results are deliberately not
// examined: a cell that does not parse leaves its unread fields at 0 and, as
// the offending character is never skipped, every later cell reads as (0, 0).
// Stored map files may rely on this, so it stays.
bool GMap::Load(const char* file) {
    Tiles.clear();
    FILE* FileHandle = std::fopen(file, "r");
    if (FileHandle == nullptr) return false;

    Tiles.reserve(MapTiles * MapTiles);
    for (int Row = 0; Row < MapTiles; Row++) {
        for (int Col = 0; Col < MapTiles; Col++) {
            GTile tempTile;
            if (std::fscanf(FileHandle, "%d:%d", &tempTile.TileIndex, &tempTile.TileKind) < 0) {
                // End of file: fscanf would only say so again for every
                // remaining cell, each of which reads as (0, 0).
            }
            Tiles.push_back(tempTile);
        }
        if (std::fscanf(FileHandle, "\n") < 0) {
            // Whitespace between rows is optional; nothing to check.
        }
    }

    std::fclose(FileHandle);
    return true;
}

void GMap::Render(SDL_Surface* display, int mapX, int mapY) {
    if (Tileset == nullptr) return;

    const int Columns = Tileset->w / TileSize;  // the tileset's height is not consulted
    if (Columns <= 0) return;  // narrower than one cell: there is nothing to draw from
    // A map this far right or down is off every surface; stopping here also
    // keeps mapX + col * 16 (screen pixels) from overflowing.
    if (mapX > INT_MAX - MapPixels || mapY > INT_MAX - MapPixels) return;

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
        if (Tile.TileIndex < 0) continue;
        const int CellRow = Tile.TileIndex / Columns;
        if (CellRow >= (Tileset->h + TileSize - 1) / TileSize) continue;

        const int Row = Id / MapTiles;
        const int Col = Id % MapTiles;
        GSurface::DrawPart(display, Tileset, mapX + Col * TileSize, mapY + Row * TileSize,
                           (Tile.TileIndex % Columns) * TileSize, CellRow * TileSize,
                           TileSize, TileSize);
    }
}

GTile* GMap::GetTile(int x, int y) {
    // Wide arithmetic so that no pixel position can overflow the id.
    const long long Id = x / TileSize + static_cast<long long>(y / TileSize) * MapTiles;
    if (Id < 0 || Id >= static_cast<long long>(Tiles.size())) return nullptr;
    return &Tiles[Id];
}
