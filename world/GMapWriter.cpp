// GMapWriter.cpp -- map file text from tiles.
#include "world/GMapWriter.h"

#include <cassert>

#include "world/GMap.h"

std::string GMapWriter::Text(const std::vector<GTile>& tiles) {
    assert(tiles.size() == static_cast<size_t>(MapTiles * MapTiles));
    std::string Out;
    Out.reserve(tiles.size() * 6);
    for (size_t Id = 0; Id < tiles.size(); Id++) {
        Out += std::to_string(tiles[Id].TileIndex);
        Out += ':';
        Out += std::to_string(tiles[Id].TileKind);
        Out += (Id % MapTiles == MapTiles - 1) ? '\n' : ' ';
    }
    return Out;
}

std::vector<GTile> GMapWriter::Cut(const std::vector<GTile>& world, int worldTiles, int mapRow, int mapColumn) {
    assert(worldTiles % MapTiles == 0 && mapRow >= 0 && mapColumn >= 0);
    assert((mapRow + 1) * MapTiles <= worldTiles && (mapColumn + 1) * MapTiles <= worldTiles);
    assert(world.size() == static_cast<size_t>(worldTiles) * static_cast<size_t>(worldTiles));
    std::vector<GTile> Tiles;
    Tiles.reserve(MapTiles * MapTiles);
    for (int Row = 0; Row < MapTiles; Row++) {
        const size_t First = static_cast<size_t>(mapRow * MapTiles + Row) * static_cast<size_t>(worldTiles) +
                             static_cast<size_t>(mapColumn * MapTiles);
        Tiles.insert(Tiles.end(), world.begin() + static_cast<long>(First), world.begin() + static_cast<long>(First + MapTiles));
    }
    return Tiles;
}
