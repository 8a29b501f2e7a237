// BenchWorld.h -- writes generated worlds (area file, tileset, maps, sprite sheet) for the benchmarks.
#ifndef WENDRAKE_BENCH_BENCHWORLD_H
#define WENDRAKE_BENCH_BENCHWORLD_H

#include <string>
#include <vector>

#include "world/GTile.h"

// A world laid out as the game expects it under its working directory:
// Maps/test.area naming Maps/tileset.bmp (8 x 8 cells of 16 x 16 pixels) and
// Size x Size distinct map files (GWorldLayout's names), plus
// Resource/ninja.bmp (8 x 4 frames of 64 x 75 pixels on black). Every tile is
// drawn: the cells of a map's outer ring are blocking, all others ordinary,
// so a player walking from the start (world pixel 320, 240) to the right and
// down ends pressed into the corner of map 0, where the view touches four maps.
class BenchWorld {
public:
    static constexpr int TilesetColumns = 8;  // cells per tileset row
    static constexpr int TilesetRows = 8;

    // Write the world into `dir` (created if missing), all or nothing
    // (GWorldWriter). False when a file cannot be written.
    static bool Write(const std::string& dir, int size);

    // The file of map (0, 0), relative to the world's folder.
    static std::string FirstMap();

private:
    static std::vector<GTile> MapTiles(int mapRow, int mapCol);
};

#endif
