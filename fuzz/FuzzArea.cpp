// FuzzArea.cpp -- fuzz target for the area-file reader: a fuzzed area file naming good, bad and fuzzed tilesets and maps.
//
// The input is up to three parts split at NUL bytes: the area file's text, then
// the bytes of "f.map", then the bytes of "f.bmp" (missing parts give empty
// files). Beside them in the private working folder lie a good tileset
// "t.bmp", a tileset 8 pixels wide "w.bmp", a good map "m.map", an empty map
// "e.map", a folder "d" and a FIFO "p" (which must be refused, not waited
// on), so the fuzzer can reach every branch of the reader with names of one
// or two letters. Each input is loaded twice: as the
// game loads it, and as wendrake-check does (reading on past failures).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "support/GFiles.h"
#include "support/GPixels.h"
#include "support/GTestImages.h"
#include "world/GArea.h"
#include "world/GAreaLoadObserver.h"
#include "world/GMapWriter.h"

namespace {

// Area files asking for more than this many maps per side are not tried.
// Every map is read by the same loop whatever the Size, and a map file of
// 1600 cells takes about half a millisecond to read under the sanitizers: an
// area of 64 x 64 maps that reuses its last path would take two seconds per
// input, and even 6 x 6 would be 20 ms, leaving the fuzzer re-reading one map.
// Sizes 1 to 3 show every row, column and reuse case; sizes above
// GArea::MaxSize are still tried (they fail before any map is read). The
// bad-input process test loads a full 64 x 64 area.
constexpr int LargestSizeTried = 3;

// The largest tileset f.bmp tried, pixels (FuzzSupport::BitmapWithinBound):
// the shipped 256 x 240 tileset fits; every cell of a tileset is cut and
// drawn the same way, however many there are.
constexpr long long LargestTilesetTried = 256 * 256;

SDL_Surface* Target = nullptr;  // small, so most blits are clipped

// The Size the reader will see: the first word is the tileset path, the next
// number is Size. Read with the reader's own formats.
bool SizeWithinBound(const uint8_t* Text, size_t Length) {
    if (Length == 0) return true;
    FILE* In = fmemopen(const_cast<uint8_t*>(Text), Length, "r");
    if (In == nullptr) return true;
    char Word[GArea::MaxPathLength + 1];
    int Size = 0;
    bool Within = true;
    if (std::fscanf(In, "%254s", Word) == 1) {
        if (std::fscanf(In, "\n") < 0) {
            // end of text: no Size
        }
        if (std::fscanf(In, "%d", &Size) == 1 && Size > LargestSizeTried && Size <= GArea::MaxSize) {
            Within = false;
        }
    }
    std::fclose(In);
    return Within;
}

// The map text of a good map: every kind and a spread of indices, some of them
// past the good tileset's 8 cells.
std::string GoodMapText() {
    std::vector<GTile> Tiles(MapTiles * MapTiles);
    for (int Id = 0; Id < MapTiles * MapTiles; Id++) Tiles[Id] = GTile{Id % 11, Id % 4};
    return GMapWriter::Text(Tiles);
}

// Loads a.area as the game does (no observer) or as the checker does (an
// observer that reads on past a failed step), and checks what it leaves.
void LoadAndCheck(GAreaLoadObserver* observer) {
    GArea Area;
    const bool Loaded = Area.Load("a.area", observer);

    // What any load leaves: a usable tileset or none, whole maps that all draw
    // from it, and never more maps than Size x Size.
    if (Area.Tileset != nullptr) FUZZ_CHECK(Area.Tileset->w >= TileSize);
    const long long Side = Area.GetSize() > 0 ? Area.GetSize() : 0;
    FUZZ_CHECK(static_cast<long long>(Area.Maps.size()) <= Side * Side);
    if (Loaded) FUZZ_CHECK(static_cast<long long>(Area.Maps.size()) == Side * Side);
    for (const GMap& Map : Area.Maps) {
        // Read on, a map that did not open stands in its place without tiles.
        FUZZ_CHECK(Map.Tiles.size() == static_cast<size_t>(MapTiles * MapTiles) ||
                   (observer != nullptr && Map.Tiles.empty()));
        FUZZ_CHECK(Map.Tileset == Area.Tileset);
    }

    // World-pixel lookups inside, on the edges of and outside the world.
    // (A failed load may leave any Size; only up to MaxSize does it have maps.)
    const int WorldPixels = static_cast<int>(Side < GArea::MaxSize ? Side : GArea::MaxSize) * MapPixels;
    const int Probes[][2] = {{0, 0}, {WorldPixels - 1, WorldPixels - 1}, {WorldPixels, 0}, {0, WorldPixels}, {-1, -1}, {700, 10}, {10, 700}, {-641, 5}, {2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}};
    for (const auto& P : Probes) {
        GMap* Map = Area.GetMap(P[0], P[1]);
        if (Map != nullptr) FUZZ_CHECK(Map >= Area.Maps.data() && Map < Area.Maps.data() + Area.Maps.size());
        Area.GetTile(P[0], P[1]);
    }

    // Drawn with the view at the world's origin, inside it and far outside
    // (offsets are the screen position of world pixel 0, 0).
    const int Offsets[][2] = {{-700, -100}, {-WorldPixels + 40, -WorldPixels + 40}, {2147483647, -2147483647 - 1}};
    for (const auto& O : Offsets) Area.Render(Target, O[0], O[1]);

    Area.Cleanup();
    FUZZ_CHECK(Area.Tileset == nullptr && Area.Maps.empty());
}

// The checker's way of loading: every step told, the reading carried on
// past a tileset or map that fails.
class ReadingOn : public GAreaLoadObserver {
    bool ReadOn() const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartVideo();
    const std::string& Dir = FuzzSupport::ScratchDir();
    FUZZ_CHECK(chdir(Dir.c_str()) == 0);  // the area file's paths are relative
    FUZZ_CHECK(GTestImages::WriteTileset("t.bmp", 4, 2));
    FUZZ_CHECK(GTestImages::WriteFilled("w.bmp", 8, 32, 0));  // narrower than one cell
    FUZZ_CHECK(GFiles::Write("m.map", GoodMapText()));
    FUZZ_CHECK(GFiles::Write("e.map", ""));
    FUZZ_CHECK(mkdir("d", 0700) == 0);
    FUZZ_CHECK(mkfifo("p", 0600) == 0);
    Target = GPixels::MakeDisplaySurface(96, 96, 0);
    FUZZ_CHECK(Target != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const uint8_t* End = Data + Size;
    const uint8_t* AreaEnd = static_cast<const uint8_t*>(std::memchr(Data, 0, Size));
    if (AreaEnd == nullptr) AreaEnd = End;
    const uint8_t* MapStart = AreaEnd < End ? AreaEnd + 1 : End;
    const uint8_t* MapEnd = static_cast<const uint8_t*>(std::memchr(MapStart, 0, End - MapStart));
    if (MapEnd == nullptr) MapEnd = End;
    const uint8_t* BmpStart = MapEnd < End ? MapEnd + 1 : End;

    if (!SizeWithinBound(Data, AreaEnd - Data)) return -1;  // not worth keeping: see LargestSizeTried
    if (!FuzzSupport::BitmapWithinBound(BmpStart, End - BmpStart, LargestTilesetTried)) return -1;

    auto Bytes = [](const uint8_t* from, const uint8_t* to) {
        return std::string(reinterpret_cast<const char*>(from), static_cast<size_t>(to - from));
    };
    FUZZ_CHECK(GFiles::Write("a.area", Bytes(Data, AreaEnd)));
    FUZZ_CHECK(GFiles::Write("f.map", Bytes(MapStart, MapEnd)));
    FUZZ_CHECK(GFiles::Write("f.bmp", Bytes(BmpStart, End)));

    LoadAndCheck(nullptr);
    ReadingOn Checker;
    LoadAndCheck(&Checker);
    return 0;
}
