// GImportWords.cpp -- the game's tile size, largest world and tile positions in words.
#include "tools/import/GImportWords.h"

#include "world/GArea.h"
#include "world/GMap.h"

std::string GImportWords::GameTiles() {
    return std::to_string(TileSize) + " x " + std::to_string(TileSize);
}

std::string GImportWords::LargestWorld() {
    return std::to_string(GArea::MaxSize) + " x " + std::to_string(GArea::MaxSize) + " maps (" +
           std::to_string(GArea::MaxSize * MapTiles) + " tiles a side)";
}

std::string GImportWords::At(long long x, long long y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}
