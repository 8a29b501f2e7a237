// WorldPicture.cpp -- the world's colours, tile by tile, from the game's loader.
#include "tests/shotcheck/WorldPicture.h"

#include "world/GWorldLayout.h"
#include "support/GPixels.h"

bool WorldPicture::Load() {
    if (!World.Load(GWorldLayout::AreaFile) || World.GetSize() < 1) {
        Error = std::string(GWorldLayout::AreaFile) + ": the game does not load it, or it has no maps";
        return false;
    }
    return true;
}

bool WorldPicture::GroundAt(int x, int y, Uint32& rgb) {
    if (x < 0 || y < 0 || x >= GetWorldPixels() || y >= GetWorldPixels()) return false;
    const GTile* T = World.GetTile(x, y);
    if (T == nullptr || T->TileKind == TileKindEmpty || T->TileIndex < 0 ||
        T->TileIndex >= GMap::TilesetCells(World.Tileset)) {
        return false;
    }
    const int Columns = World.Tileset->w / TilePixels;
    const int CellX = T->TileIndex % Columns * TilePixels + x % TilePixels;
    const int CellY = T->TileIndex / Columns * TilePixels + y % TilePixels;
    if (CellY >= World.Tileset->h) return false;  // below a partial last row: nothing drawn there
    rgb = GPixels::Get(World.Tileset, CellX, CellY);
    return true;
}
