// GMapCullingTest.cpp -- a map drawn only where it meets the display gives exactly the pixels of blitting all 1600 tiles.
#include "world/GMap.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/GSurface.h"
#include "tests/support/GameFixture.h"

namespace {

class GMapCullingTest : public DisplayTest {
protected:
    static constexpr Uint32 Background = 0x5A005A;
    static constexpr int TilesetColumns = 4;
    static constexpr int TilesetRows = 4;

    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<Uint32> Colours;
        for (int N = 0; N < TilesetColumns * TilesetRows; N++) Colours.push_back(CellColour(N));
        Tileset = GSurface::LoadImage(Dir.WriteTileset("tiles.bmp", TilesetColumns, TilesetRows, Colours).c_str());
        ASSERT_NE(Tileset, nullptr);
        // Every tile tells its place by its cell; some are empty, some name no
        // cell of the tileset (16 and 17) and are drawn as empty.
        Map.Tileset = Tileset;
        for (int Id = 0; Id < MapTiles * MapTiles; Id++) {
            const int Row = Id / MapTiles, Col = Id % MapTiles;
            GTile Tile;
            Tile.TileIndex = (Row * 3 + Col) % 18;
            Tile.TileKind = (Row + Col) % 7 == 0 ? TileKindEmpty : TileKindOrdinary;
            Map.Tiles.push_back(Tile);
        }
    }

    void TearDown() override {
        SDL_FreeSurface(Tileset);
        DisplayTest::TearDown();
    }

    // What the map must look like: every tile the map has handed to SDL,
    // which clips it to the clip rectangle.
    void DrawEveryTile(SDL_Surface* target, int mapX, int mapY) {
        for (int Id = 0; Id < static_cast<int>(Map.Tiles.size()) && Id < MapTiles * MapTiles; Id++) {
            const GTile& Tile = Map.Tiles[Id];
            if (Tile.TileKind == TileKindEmpty || Tile.TileIndex < 0 ||
                Tile.TileIndex >= TilesetColumns * TilesetRows) {
                continue;
            }
            const long long X = mapX + static_cast<long long>(Id % MapTiles) * TileSize;
            const long long Y = mapY + static_cast<long long>(Id / MapTiles) * TileSize;
            if (X < -32768 || X > 32767 || Y < -32768 || Y > 32767) continue;  // off every surface
            SDL_Rect Src = {static_cast<Sint16>((Tile.TileIndex % TilesetColumns) * TileSize),
                            static_cast<Sint16>((Tile.TileIndex / TilesetColumns) * TileSize), TileSize, TileSize};
            SDL_Rect Dst = {static_cast<Sint16>(X), static_cast<Sint16>(Y), 0, 0};
            SDL_BlitSurface(Tileset, &Src, target, &Dst);
        }
    }

    // Number of pixel rows on which the two surfaces differ.
    static int RowsDiffering(SDL_Surface* a, SDL_Surface* b) {
        int Differing = 0;
        for (int Y = 0; Y < a->h; Y++) {
            const Uint8* RowA = static_cast<const Uint8*>(a->pixels) + Y * a->pitch;
            const Uint8* RowB = static_cast<const Uint8*>(b->pixels) + Y * b->pitch;
            if (std::memcmp(RowA, RowB, static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0) Differing++;
        }
        return Differing;
    }

    TempDir Dir;
    SDL_Surface* Tileset = nullptr;
    GMap Map;
};

struct CullCase {
    const char* Name;
    int MapX, MapY;  // screen position of the map's top-left pixel
    SDL_Rect Clip;   // the display's clip rectangle; w = 0 for the whole display
    int TilesKept;   // tiles the map has (a map cut short by a bad file has fewer)
};

TEST_F(GMapCullingTest, DrawsExactlyWhatBlittingEveryTileDraws) {
    const CullCase Cases[] = {
        {"at the origin", 0, 0, {0, 0, 0, 0}, 1600},
        {"a few pixels up and left", -7, -3, {0, 0, 0, 0}, 1600},
        {"only its bottom-right tile shows, partly", -633, -465, {0, 0, 0, 0}, 1600},
        {"one pixel of it shows", -639, -639, {0, 0, 0, 0}, 1600},
        {"just off the left edge", -640, 0, {0, 0, 0, 0}, 1600},
        {"just off the top edge", 0, -640, {0, 0, 0, 0}, 1600},
        {"its top-left tile shows, partly", 633, 477, {0, 0, 0, 0}, 1600},
        {"its top-left pixel is the display's last", 639, 479, {0, 0, 0, 0}, 1600},
        {"just off the right edge", 640, 0, {0, 0, 0, 0}, 1600},
        {"just off the bottom edge", 0, 480, {0, 0, 0, 0}, 1600},
        {"far away", -100000, 40000, {0, 0, 0, 0}, 1600},
        {"inside a clip rectangle", -5, -9, {100, 50, 203, 101}, 1600},
        {"beside a clip rectangle", 300, 0, {0, 0, 300, 480}, 1600},
        {"with tiles missing", -20, -30, {0, 0, 0, 0}, 850},
    };
    SDL_Surface* Expected = MakeSurface(640, 480, Background);
    for (const CullCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Map.Tiles.resize(C.TilesKept);
        FillRect(Display, 0, 0, 640, 480, Background);
        FillRect(Expected, 0, 0, 640, 480, Background);
        SDL_SetClipRect(Display, C.Clip.w > 0 ? &C.Clip : nullptr);
        SDL_SetClipRect(Expected, C.Clip.w > 0 ? &C.Clip : nullptr);

        Map.Render(Display, C.MapX, C.MapY);
        DrawEveryTile(Expected, C.MapX, C.MapY);

        SDL_SetClipRect(Display, nullptr);
        SDL_SetClipRect(Expected, nullptr);
        EXPECT_EQ(RowsDiffering(Display, Expected), 0);
    }
    SDL_FreeSurface(Expected);
}

}  // namespace
