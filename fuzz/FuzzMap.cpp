// FuzzMap.cpp -- fuzz target for the map-file reader: any bytes as a map file, loaded, looked up and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "support/GFiles.h"
#include "support/GPixels.h"
#include "support/GTestImages.h"
#include "world/GMap.h"

namespace {
SDL_Surface* Tileset = nullptr;  // 4 x 2 cells: indices 0 to 7 name a cell, the rest none
SDL_Surface* Target = nullptr;   // small, so most of a map's 1600 blits are clipped
std::string MapPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartVideo();
    const std::string Dir = FuzzSupport::ScratchDir();
    FUZZ_CHECK(GTestImages::WriteTileset(Dir + "/tiles.bmp", 4, 2));
    SDL_Surface* Loaded = SDL_LoadBMP((Dir + "/tiles.bmp").c_str());
    Tileset = SDL_DisplayFormat(Loaded);
    SDL_FreeSurface(Loaded);
    Target = GPixels::MakeDisplaySurface(96, 96, 0);
    FUZZ_CHECK(Tileset != nullptr && Target != nullptr);
    MapPath = Dir + "/fuzzed.map";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FUZZ_CHECK(GFiles::Write(MapPath, std::string(reinterpret_cast<const char*>(Data), Size)));

    GMap Map;
    FUZZ_CHECK(Map.Load(MapPath.c_str()));
    // Whatever the file holds, a loaded map has all its tiles.
    FUZZ_CHECK(Map.Tiles.size() == static_cast<size_t>(MapTiles * MapTiles));

    // Lookups inside, on the edges and outside the map (map pixels).
    static const int Probes[][2] = {{0, 0}, {639, 639}, {640, 0}, {0, 640}, {-1, -1}, {-16, 0}, {320, 320}, {2147483647, 2147483647}, {-2147483647 - 1, 5}};
    for (const auto& P : Probes) {
        GTile* Tile = Map.GetTile(P[0], P[1]);
        if (Tile != nullptr) FUZZ_CHECK(Tile >= Map.Tiles.data() && Tile < Map.Tiles.data() + Map.Tiles.size());
    }

    // Drawn with its top-left corner just off the small target (screen
    // pixels), so that cells are clipped on two sides; one draw per input,
    // since drawing every cell is most of the time an execution takes.
    Map.Tileset = Tileset;
    Map.Render(Target, -8, -8);
    return 0;
}
