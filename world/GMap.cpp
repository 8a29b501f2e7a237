// GMap.cpp -- reading, drawing and looking up one map.
#include "world/GMap.h"

#include <algorithm>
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

// Every tile is redrawn each frame; nothing is cached. Only the rows and
// columns that reach the display's clip rectangle are walked: SDL would clip
// every other tile to nothing, and asking it to do so cost more than the
// drawing itself (a view touching four maps visits 6400 tiles and shows about
// 1240 of them). The pixels are exactly those of blitting all 1600.
void GMap::Render(SDL_Surface* display, int mapX, int mapY) {
    if (Tileset == nullptr || display == nullptr) return;

    const int Columns = Tileset->w / TileSize;  // the tileset's height is only used to bound the indices
    if (Columns <= 0) return;                   // narrower than one cell: there is nothing to draw from
    // A map this far right or down is off every surface; stopping here also
    // keeps mapX + col * 16 (screen pixels) from overflowing.
    if (mapX > INT_MAX - MapPixels || mapY > INT_MAX - MapPixels) return;
    const int Cells = TilesetCells(Tileset);

    // A map that has not been loaded whole has fewer than 1600 tiles; never
    // walk past the ones it has.
    const int Count = static_cast<int>(Tiles.size()) < MapTiles * MapTiles
                          ? static_cast<int>(Tiles.size())
                          : MapTiles * MapTiles;

    // Tile column Col covers screen x from mapX + Col * 16 to 15 pixels
    // further; it is drawn when that span meets the clip rectangle, which
    // holds for Col from (clip left - mapX) / 16, rounded down, up to but not
    // including (clip right - mapX) / 16, rounded up. Likewise rows. Wide
    // arithmetic: mapX may be any int.
    const SDL_Rect& Clip = display->clip_rect;
    auto Span = [](long long mapPos, long long clipPos, long long clipLength, int& first, int& end) {
        const long long Before = clipPos - mapPos;                   // clip start, map pixels
        const long long After = clipPos + clipLength - mapPos;       // clip end, map pixels
        first = static_cast<int>(std::max(0LL, Before / TileSize));  // negative: from 0 anyway
        end = After <= 0 ? 0 : static_cast<int>(std::min<long long>(MapTiles, (After + TileSize - 1) / TileSize));
    };
    int FirstCol, EndCol, FirstRow, EndRow;
    Span(mapX, Clip.x, Clip.w, FirstCol, EndCol);
    Span(mapY, Clip.y, Clip.h, FirstRow, EndRow);

    for (int Row = FirstRow; Row < EndRow; Row++) {
        for (int Col = FirstCol; Col < EndCol; Col++) {
            const int Id = Row * MapTiles + Col;
            if (Id >= Count) return;
            const GTile& Tile = Tiles[Id];
            // Empty tiles, and indices that name no cell of the tileset
            // (negative, or below its last row), are drawn as nothing rather
            // than from outside the image.
            if (!Tile.Drawn(Cells)) continue;

            GSurface::DrawPart(display, Tileset, mapX + Col * TileSize, mapY + Row * TileSize,
                               (Tile.TileIndex % Columns) * TileSize, (Tile.TileIndex / Columns) * TileSize,
                               TileSize, TileSize);
        }
    }
}

GTile* GMap::GetTile(int x, int y) {
    // Wide arithmetic so that no pixel position can overflow the id.
    const long long Id = x / TileSize + static_cast<long long>(y / TileSize) * MapTiles;
    if (Id < 0 || Id >= static_cast<long long>(Tiles.size())) return nullptr;
    return &Tiles[Id];
}
