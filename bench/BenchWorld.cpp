// BenchWorld.cpp -- the generated benchmark worlds: their pictures and their maps.
#include "bench/BenchWorld.h"

#include <cstdint>

#include "support/GToolError.h"
#include "support/GWorldWriter.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace {

// Tileset cell n: a colour of its own with a lighter diagonal, so that every
// cell holds real, varied pixels.
std::uint32_t TilesetColour(int x, int y) {
    const int Cell = (y / TileSize) * BenchWorld::TilesetColumns + x / TileSize;
    const std::uint32_t Base = 0x203040u + static_cast<std::uint32_t>(Cell) * 0x0B1725u;
    return ((x % TileSize) == (y % TileSize)) ? (Base | 0x808080u) : (Base & 0x7F7F7Fu);
}

// Sprite sheet: a filled figure in each frame, black (transparent) around it.
std::uint32_t SpriteColour(int x, int y) {
    const int FrameX = x % GWorldLayout::PlayerFrameWidth;
    const int FrameY = y % GWorldLayout::PlayerFrameHeight;
    const bool Inside = FrameX >= 16 && FrameX < 48 && FrameY >= 8 && FrameY < 70;
    return Inside ? 0xC03020u + static_cast<std::uint32_t>((x / GWorldLayout::PlayerFrameWidth) * 0x001810) : 0u;
}

std::vector<std::uint32_t> Picture(int w, int h, std::uint32_t (*colour)(int x, int y)) {
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(w) * h);
    for (int Y = 0; Y < h; Y++) {
        for (int X = 0; X < w; X++) Pixels[static_cast<size_t>(Y) * w + X] = colour(X, Y);
    }
    return Pixels;
}

}  // namespace

std::vector<GTile> BenchWorld::MapTiles(int mapRow, int mapCol) {
    std::vector<GTile> Tiles;
    const int Cells = TilesetColumns * TilesetRows;
    for (int Row = 0; Row < ::MapTiles; Row++) {
        for (int Col = 0; Col < ::MapTiles; Col++) {
            const bool Ring = Row == 0 || Col == 0 || Row == ::MapTiles - 1 || Col == ::MapTiles - 1;
            GTile Tile;
            Tile.TileIndex = (Row * 7 + Col * 3 + mapRow * 5 + mapCol) % Cells;
            Tile.TileKind = Ring ? TileKindBlocking : TileKindOrdinary;
            Tiles.push_back(Tile);
        }
    }
    return Tiles;
}

std::string BenchWorld::FirstMap() { return GWorldLayout::MapPaths(1).front(); }

bool BenchWorld::Write(const std::string& dir, int size) {
    try {
        GWorldWriter World(dir);
        for (int Row = 0; Row < size; Row++) {
            for (int Col = 0; Col < size; Col++) World.StageMap(Row, Col, MapTiles(Row, Col));
        }
        const int TilesetW = TilesetColumns * TileSize, TilesetH = TilesetRows * TileSize;
        World.StageTileset(TilesetW, TilesetH, Picture(TilesetW, TilesetH, TilesetColour));
        World.StageSpriteSheet(GWorldLayout::SheetWidth, GWorldLayout::SheetHeight,
                               Picture(GWorldLayout::SheetWidth, GWorldLayout::SheetHeight, SpriteColour));
        World.Commit(size);
        return true;
    } catch (const GToolError&) {
        return false;
    }
}
