// VisibleBlits.cpp -- which tiles a view shows, as bare blits.
#include "bench/VisibleBlits.h"

#include "platform/GDisplay.h"
#include "world/GMap.h"

std::vector<Blit> VisibleBlits(GArea& area, int viewX, int viewY) {
    std::vector<Blit> Out;
    const int Columns = area.Tileset->w / TileSize;
    const int Cells = GMap::TilesetCells(area.Tileset);
    const int Size = area.GetSize();
    for (int Id = 0; Id < static_cast<int>(area.Maps.size()); Id++) {
        const int MapX = (Id % Size) * MapPixels - viewX;  // screen pixels
        const int MapY = (Id / Size) * MapPixels - viewY;
        if (MapX >= GDisplay::Width || MapY >= GDisplay::Height ||
            MapX + MapPixels <= 0 || MapY + MapPixels <= 0) {
            continue;
        }
        const GMap& Map = area.Maps[Id];
        for (int T = 0; T < MapTiles * MapTiles; T++) {
            const GTile& Tile = Map.Tiles[T];
            if (!Tile.Drawn(Cells)) continue;
            const int X = MapX + (T % MapTiles) * TileSize;
            const int Y = MapY + (T / MapTiles) * TileSize;
            if (X >= GDisplay::Width || Y >= GDisplay::Height || X + TileSize <= 0 ||
                Y + TileSize <= 0) {
                continue;
            }
            Blit B;
            B.Src.x = static_cast<Sint16>((Tile.TileIndex % Columns) * TileSize);
            B.Src.y = static_cast<Sint16>((Tile.TileIndex / Columns) * TileSize);
            B.Src.w = TileSize;
            B.Src.h = TileSize;
            B.Dst.x = static_cast<Sint16>(X);
            B.Dst.y = static_cast<Sint16>(Y);
            B.Dst.w = 0;
            B.Dst.h = 0;
            Out.push_back(B);
        }
    }
    return Out;
}
