// GWorldPictureTest.cpp -- the maker page's picture of a view against the game's own drawing of the same maps, at several zooms, with the tiles the game leaves undrawn and the reach tint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/GameFixture.h"
#include "tools/common/GWorldPicture.h"
#include "world/GArea.h"
#include "world/GMap.h"

namespace {

constexpr std::uint32_t Grey = GWorldPicture::EmptyColour;

class WorldPictureTest : public DisplayTest {
protected:
    // A 2 x 2 world on a tileset of 3 columns and 1.5 rows of cells (a
    // ragged last row, 8 pixels high), every pixel of it its own colour, so
    // that a pixel taken from the wrong place in a cell shows. The tiles
    // cycle through the 5 cells, and among them: kind 0, an index past the
    // tileset, a cell of the ragged row, and map 3 holds only 1000 tiles.
    void SetUp() override {
        DisplayTest::SetUp();
        theArea.Size = 2;
        theArea.Tileset = MakeSurface(3 * TileSize, TileSize + TileSize / 2, 0);
        for (int Y = 0; Y < theArea.Tileset->h; Y++)
            for (int X = 0; X < theArea.Tileset->w; X++)
                GPixels::Set(theArea.Tileset, X, Y, static_cast<Uint32>(0x100000 * (X % 13) + 0x1000 * Y + 0x10 * X + (X + Y) % 2));
        theArea.Maps.assign(4, GMap());
        for (int Id = 0; Id < 4; Id++) {
            GMap& M = theArea.Maps[Id];
            M.Tileset = theArea.Tileset;
            for (int T = 0; T < (Id == 3 ? 1000 : 1600); T++) M.Tiles.push_back(GTile{(T * 7 + Id) % 5, TileKindOrdinary});
            M.Tiles[5] = GTile{1, TileKindEmpty};
            M.Tiles[6] = GTile{9, TileKindBlocking};
        }
    }
    void TearDown() override {
        theArea.Cleanup();
        DisplayTest::TearDown();
    }

    // The world as the game draws it, map by map with GMap::Render, on grey.
    SDL_Surface* GameDrawing() {
        SDL_Surface* All = MakeSurface(2 * MapPixels, 2 * MapPixels, Grey);
        for (int Id = 0; Id < 4; Id++) theArea.Maps[Id].Render(All, (Id % 2) * MapPixels, (Id / 2) * MapPixels);
        return All;
    }
};

// Pixel (x, y) of an RGBA picture as 0xRRGGBB, and its alpha.
std::uint32_t RgbAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::uint8_t* P = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (static_cast<std::uint32_t>(P[0]) << 16) | (P[1] << 8) | P[2];
}
int AlphaAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

}  // namespace

// Each picture pixel is the game's pixel under its centre, or see-through
// beyond the world: zoomed in, at one to one, zoomed out, off the world's
// edges, at fractional origins.
TEST_F(WorldPictureTest, EveryPixelIsTheGamesPixelUnderItsCentre) {
    SDL_Surface* Game = GameDrawing();
    const GWorldPicture Picture(theArea);
    ASSERT_EQ(Picture.Side(), 2 * MapTiles);
    struct Case {
        const char* Name;
        GWorldPicture::View View;
    };
    const Case Cases[] = {
        {"one to one, the whole world", {0, 0, 1, 2 * MapPixels, 2 * MapPixels, false}},
        {"zoomed in 4 times, a fractional origin", {100.3, 37.9, 0.25, 160, 120, false}},
        {"zoomed out, partly off the top-left", {-50, -20, 3.7, 200, 150, false}},
        {"off the bottom-right", {1200, 1150, 1.5, 100, 100, false}},
        {"wholly outside", {-500, 0, 1, 10, 10, false}},
        {"one pixel", {100.5, 37, 3, 1, 1, false}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<std::uint8_t> Rgba(static_cast<size_t>(C.View.Width) * C.View.Height * 4, 7);
        Picture.Draw(C.View, Rgba.data());
        int Wrong = 0;
        for (int Y = 0; Y < C.View.Height; Y++) {
            for (int X = 0; X < C.View.Width; X++) {
                const double WX = std::floor(C.View.Left + (X + 0.5) * C.View.Step);
                const double WY = std::floor(C.View.Top + (Y + 0.5) * C.View.Step);
                const bool Inside = WX >= 0 && WY >= 0 && WX < 2 * MapPixels && WY < 2 * MapPixels;
                if (!Inside) {
                    Wrong += AlphaAt(Rgba, C.View.Width, X, Y) != 0;
                    continue;
                }
                Wrong += AlphaAt(Rgba, C.View.Width, X, Y) != 255 ||
                         RgbAt(Rgba, C.View.Width, X, Y) != PixelAt(Game, static_cast<int>(WX), static_cast<int>(WY));
            }
        }
        EXPECT_EQ(Wrong, 0);
    }
    SDL_FreeSurface(Game);
}

// The tiles the game leaves undrawn are grey, each for its own reason.
TEST_F(WorldPictureTest, UndrawnTilesAreGrey) {
    const GWorldPicture Picture(theArea);
    std::vector<std::uint8_t> Rgba(static_cast<size_t>(2 * MapPixels) * 2 * MapPixels * 4);
    Picture.Draw({0, 0, 1, 2 * MapPixels, 2 * MapPixels, false}, Rgba.data());
    const int W = 2 * MapPixels;
    EXPECT_EQ(RgbAt(Rgba, W, 5 * TileSize + 3, 4), Grey) << "kind 0";
    EXPECT_EQ(RgbAt(Rgba, W, 6 * TileSize + 3, 4), Grey) << "an index past the tileset";
    // Tile 4 of map 0 draws cell 3 (4 * 7 % 5), of the ragged row.
    EXPECT_NE(RgbAt(Rgba, W, 4 * TileSize + 3, 7), Grey) << "the ragged row's first 8 pixels";
    EXPECT_EQ(RgbAt(Rgba, W, 4 * TileSize + 3, 8), Grey) << "past the ragged row's end";
    EXPECT_EQ(RgbAt(Rgba, W, MapPixels + 3, MapPixels + 25 * TileSize + 3), Grey) << "past a short map's 1000 tiles";
    EXPECT_EQ(Picture.Tile(40 + 5, 0).TileKind, TileKindEmpty);
    EXPECT_EQ(Picture.Tile(40 + 6, 0).TileIndex, 9);
    EXPECT_EQ(Picture.Tile(3, 41).TileIndex, 3) << "map 2's tile 43: (43 * 7 + 2) % 5";
}

// A view left as it is made: one to one from the world's top-left, unshaded,
// no pixels at all; an area without maps draws as nothing.
TEST_F(WorldPictureTest, DefaultsAndAnAreaWithoutMaps) {
    GWorldPicture Picture(theArea);
    std::vector<char> Touched(static_cast<size_t>(Picture.Side()) * Picture.Side(), 1);
    Picture.SetReach(Touched);
    std::vector<std::uint8_t> Sentinel(8, 7);
    Picture.Draw(GWorldPicture::View{}, Sentinel.data());
    EXPECT_EQ(Sentinel, std::vector<std::uint8_t>(8, 7)) << "a view of no pixels writes none";
    GWorldPicture::View One;
    One.Width = One.Height = 2;
    std::vector<std::uint8_t> Rgba(16);
    Picture.Draw(One, Rgba.data());
    SDL_Surface* Game = GameDrawing();
    for (int Y = 0; Y < 2; Y++)
        for (int X = 0; X < 2; X++) EXPECT_EQ(RgbAt(Rgba, 2, X, Y), PixelAt(Game, X, Y)) << X << ", " << Y;
    SDL_FreeSurface(Game);

    GArea Empty;
    const GWorldPicture Nothing(Empty);
    EXPECT_EQ(Nothing.Side(), 0);
    std::vector<std::uint8_t> Clear(4 * 4, 9);
    Nothing.Draw({0, 0, 1, 2, 2, true}, Clear.data());
    EXPECT_EQ(Clear, std::vector<std::uint8_t>(16, 0)) << "see-through";
}

// With the reach, the touched tiles are half-way to blue, the rest as drawn.
TEST_F(WorldPictureTest, ReachTintsTheTouchedTilesHalfWayToBlue) {
    GWorldPicture Picture(theArea);
    std::vector<char> Touched(static_cast<size_t>(Picture.Side()) * Picture.Side(), 0);
    Touched[1] = 1;  // world tile (1, 0)
    Picture.SetReach(Touched);
    std::vector<std::uint8_t> Plain(64 * 16 * 4), Reach(64 * 16 * 4), Asked(64 * 16 * 4);
    Picture.Draw({0, 0, 1, 64, 16, false}, Plain.data());
    Picture.Draw({0, 0, 1, 64, 16, true}, Reach.data());
    for (int X : {0, 15, 32}) EXPECT_EQ(RgbAt(Reach, 64, X, 3), RgbAt(Plain, 64, X, 3)) << X;
    for (int X : {16, 31}) {
        const std::uint32_t Was = RgbAt(Plain, 64, X, 3);
        const std::uint32_t Tinted = ((Was >> 16 & 255) / 2) << 16 | ((Was >> 8 & 255) / 2) << 8 | ((Was & 255) + 255) / 2;
        EXPECT_EQ(RgbAt(Reach, 64, X, 3), Tinted) << X;
    }
    Picture.SetReach({});
    Picture.Draw({0, 0, 1, 64, 16, true}, Asked.data());
    EXPECT_EQ(Asked, Plain) << "no reach, no tint";
}
