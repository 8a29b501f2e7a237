// GMapTest.cpp -- reading map files, finding tiles by pixel, and drawing a map on the dummy display.
#include "world/GMap.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/GSurface.h"
#include "tests/support/GameFixture.h"

namespace {

// (TileIndex, TileKind), which GoogleTest compares and prints.
using TileValue = std::pair<int, int>;
TileValue Of(const GTile& T) { return {T.TileIndex, T.TileKind}; }

// ---- Loading -------------------------------------------------------------

struct LoadCase {
    const char* Name;
    std::string Text;
    // Tiles that must hold a given value; every tile from FirstEmpty on must be (0, 0).
    std::vector<std::pair<int, TileValue>> Expected;
    int FirstEmpty;
};
void PrintTo(const LoadCase& C, std::ostream* Out) { *Out << C.Name; }

std::string FullMapWithFirstCell(const std::string& first) {
    std::string Text = UniformMapText(1, 1);
    return first + Text.substr(3);
}

class GMapLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(GMapLoadTest, GivesSixteenHundredTiles) {
    const LoadCase& C = GetParam();
    TempDir Dir;
    const std::string Path = Dir.Write("m.map", C.Text);

    GMap Map;
    ASSERT_TRUE(Map.Load(Path.c_str()));
    ASSERT_EQ(Map.Tiles.size(), 1600u);
    EXPECT_EQ(Map.Tileset, nullptr);
    for (const auto& [Id, Value] : C.Expected) EXPECT_EQ(Of(Map.Tiles[Id]), Value) << "tile " << Id;
    for (int Id = C.FirstEmpty; Id < 1600; Id++) {
        ASSERT_EQ(Of(Map.Tiles[Id]), TileValue(0, 0)) << "tile " << Id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GMapLoadTest,
    ::testing::Values(
        LoadCase{"Normal", FullMapWithFirstCell("3:2"), {{0, {3, 2}}, {1, {1, 1}}, {40, {1, 1}}, {1599, {1, 1}}}, 1600},
        LoadCase{"Empty", "", {}, 0},
        LoadCase{"Short", "3:2 4:7\n12:1", {{0, {3, 2}}, {1, {4, 7}}, {2, {12, 1}}}, 3},
        // Line breaks mean nothing: 1600 cells on one line, tabs between them.
        LoadCase{"OneLineWithTabs",
                 [] {
                     std::string T;
                     for (int I = 0; I < 1600; I++) T += std::to_string(I) + ":1\t";
                     return T;
                 }(),
                 {{0, {0, 1}}, {41, {41, 1}}, {1599, {1599, 1}}},
                 1600},
        // Deliberate: the space stops the first number, the colon is never
        // consumed, and every later cell reads as (0, 0).
        LoadCase{"SpaceBeforeColon", "5:1 3 :2 6:1 7:1", {{0, {5, 1}}, {1, {3, 0}}}, 2},
        LoadCase{"SpaceAfterColon", "3: 2 4:\n1", {{0, {3, 2}}, {1, {4, 1}}}, 2},
        LoadCase{"NotANumber", "2:1 x 3:1 4:1", {{0, {2, 1}}}, 1},
        LoadCase{"Garbage", "\x01\xff\xfe garbage", {}, 0},
        LoadCase{"NegativeNumbers", "-3:-2", {{0, {-3, -2}}}, 1}),
    [](const ::testing::TestParamInfo<LoadCase>& Info) { return std::string(Info.param.Name); });

TEST(GMapLoad, MissingFileIsFalseWithNoTiles) {
    TempDir Dir;
    GMap Map;
    ASSERT_TRUE(Map.Load(Dir.Write("m.map", "1:1").c_str()));
    EXPECT_FALSE(Map.Load(Dir.File("missing.map").c_str()));
    EXPECT_TRUE(Map.Tiles.empty());
}

TEST(GMapLoad, ASecondLoadReplacesTheTilesAndLeavesTheTilesetAlone) {
    TempDir Dir;
    SDL_Surface* const NotOwned = reinterpret_cast<SDL_Surface*>(0x1000);
    GMap Map;
    Map.Tileset = NotOwned;
    ASSERT_TRUE(Map.Load(Dir.Write("a.map", UniformMapText(4, 2)).c_str()));
    ASSERT_TRUE(Map.Load(Dir.Write("b.map", "9:1").c_str()));
    ASSERT_EQ(Map.Tiles.size(), 1600u);
    EXPECT_EQ(Of(Map.Tiles[0]), TileValue(9, 1));
    EXPECT_EQ(Of(Map.Tiles[1]), TileValue(0, 0));
    EXPECT_EQ(Of(Map.Tiles[1599]), TileValue(0, 0));
    EXPECT_EQ(Map.Tileset, NotOwned);
}

// ---- Tile lookup ---------------------------------------------------------

TEST(GMapGetTile, MapPixelsToRowMajorTileIds) {
    GMap Map;
    Map.Tiles.resize(1600);
    // (x, y) in map pixels -> tile id, or -1 for null. No per-axis check:
    // x of 640 spills into the next row, small negatives truncate to 0, and
    // larger negatives give whatever id the arithmetic gives.
    const struct {
        int X, Y, Id;
    } Cases[] = {
        {0, 0, 0},
        {15, 15, 0},
        {16, 0, 1},
        {20, 40, 81},
        {639, 639, 1599},
        {640, 0, 40},
        {0, 640, -1},
        {640, 639, -1},
        {-15, -1, 0},
        {-1, -15, 0},
        {-16, 0, -1},
        {0, -16, -1},
        {-16, 16, 39},
        {-32, 640, 1598},
        {INT_MAX, 0, -1},
        {0, INT_MAX, -1},
        {INT_MIN, 0, -1},
        {INT_MIN, INT_MAX, -1},
    };
    for (const auto& C : Cases) {
        GTile* Expected = C.Id < 0 ? nullptr : &Map.Tiles[C.Id];
        EXPECT_EQ(Map.GetTile(C.X, C.Y), Expected) << "(" << C.X << ", " << C.Y << ")";
    }
}

TEST(GMapGetTile, OnlyTilesTheMapHasAreFound) {
    GMap Map;
    EXPECT_EQ(Map.GetTile(0, 0), nullptr);
    Map.Tiles.resize(41);
    EXPECT_EQ(Map.GetTile(0, 16), &Map.Tiles[40]);
    EXPECT_EQ(Map.GetTile(16, 16), nullptr);
}

// ---- Drawing -------------------------------------------------------------

constexpr Uint32 Background = 0x000000;

// A map on a 4 x 3 cell tileset (64 x 48 pixels): 4 columns and 3 rows, so
// that a mix-up of width and height shows as a wrong cell.
class GMapRenderTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<Uint32> Colours;
        for (int N = 0; N < 12; N++) Colours.push_back(CellColour(N));
        Tileset = GSurface::LoadImage(Dir.WriteTileset("tiles.bmp", 4, 3, Colours).c_str());
        ASSERT_NE(Tileset, nullptr);
        ASSERT_EQ(Tileset->w, 64);
        Map.Tileset = Tileset;
        Map.Tiles.assign(1600, GTile());
        FillRect(Display, 0, 0, 640, 480, Background);
    }
    void TearDown() override {
        if (Tileset != nullptr) SDL_FreeSurface(Tileset);
        DisplayTest::TearDown();
    }

    void Set(int Col, int Row, int Index, int Kind) {
        Map.Tiles[Row * 40 + Col].TileIndex = Index;
        Map.Tiles[Row * 40 + Col].TileKind = Kind;
    }

    // Display pixels that are not the background colour.
    int DrawnPixels() {
        int Count = 0;
        for (int Y = 0; Y < 480; Y++)
            for (int X = 0; X < 640; X++) Count += PixelAt(Display, X, Y) != Background;
        return Count;
    }

    // The 16 x 16 square at screen (x, y) is one colour, and so is every
    // corner of it (checked pixel-exact, with the pixels just outside).
    void ExpectCell(int X, int Y, Uint32 Colour) {
        EXPECT_EQ(PixelAt(Display, X, Y), Colour) << "top-left " << X << "," << Y;
        EXPECT_EQ(PixelAt(Display, X + 15, Y), Colour) << "top-right " << X << "," << Y;
        EXPECT_EQ(PixelAt(Display, X, Y + 15), Colour) << "bottom-left " << X << "," << Y;
        EXPECT_EQ(PixelAt(Display, X + 15, Y + 15), Colour) << "bottom-right " << X << "," << Y;
    }

    TempDir Dir;
    SDL_Surface* Tileset = nullptr;
    GMap Map;
};

TEST_F(GMapRenderTest, DrawsEachTileFromItsCellAtItsPlace) {
    Set(3, 2, 5, TileKindOrdinary);   // 4 columns: cell 5 is the one at (16, 16)
    Set(0, 0, 11, TileKindBlocking);  // the last cell, bottom-right of the tileset
    Set(39, 39, 2, 7);                // any other kind is ordinary ground, drawn
    Map.Render(Display, 100, 50);

    ExpectCell(100 + 3 * 16, 50 + 2 * 16, CellColour(5));
    ExpectCell(100, 50, CellColour(11));
    EXPECT_EQ(PixelAt(Display, 99, 50), Background);
    EXPECT_EQ(PixelAt(Display, 116, 50), Background);
    EXPECT_EQ(PixelAt(Display, 100, 66), Background);
    EXPECT_EQ(PixelAt(Display, 147, 82), Background);
    EXPECT_EQ(PixelAt(Display, 164, 97), Background);
    // Tile (39, 39) lies at (724, 674), off the display.
    EXPECT_EQ(DrawnPixels(), 2 * 256);

    Map.Render(Display, -624 + 8, -624 + 4);
    EXPECT_EQ(PixelAt(Display, 8, 4), CellColour(2));
    EXPECT_EQ(PixelAt(Display, 23, 19), CellColour(2));
    EXPECT_EQ(PixelAt(Display, 24, 19), Background);
}

TEST_F(GMapRenderTest, EmptyTilesLeaveTheDisplayAlone) {
    FillRect(Display, 0, 0, 640, 480, 0x336699);
    for (GTile& T : Map.Tiles) T.TileIndex = 5;  // kind 0 everywhere
    Set(1, 1, 5, TileKindOrdinary);
    Map.Render(Display, 0, 0);
    EXPECT_EQ(PixelAt(Display, 0, 0), 0x336699u);
    EXPECT_EQ(PixelAt(Display, 639, 479), 0x336699u);
    EXPECT_EQ(PixelAt(Display, 15, 16), 0x336699u);
    ExpectCell(16, 16, CellColour(5));
}

TEST_F(GMapRenderTest, AnEmptyMapFileDrawsNothing) {
    ASSERT_TRUE(Map.Load(Dir.Write("empty.map", "").c_str()));
    Map.Render(Display, 0, 0);
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(GMapRenderTest, NegativeAndOffScreenPositionsAreClipped) {
    for (GTile& T : Map.Tiles) T = GTile{7, 1};

    // Partly off the top-left: tile (1, 2) of the map lands at (-4, 2).
    Set(1, 2, 9, 1);
    Map.Render(Display, -20, -30);
    EXPECT_EQ(PixelAt(Display, 0, 2), CellColour(9));
    EXPECT_EQ(PixelAt(Display, 11, 17), CellColour(9));
    EXPECT_EQ(PixelAt(Display, 12, 2), CellColour(7));
    EXPECT_EQ(PixelAt(Display, 619, 479), CellColour(7));  // the map's right edge is x 619
    EXPECT_EQ(PixelAt(Display, 620, 0), Background);

    // Wholly off-screen on each side, near and far: nothing lands.
    FillRect(Display, 0, 0, 640, 480, Background);
    const int Positions[][2] = {{640, 0}, {0, 480}, {-640, 0}, {0, -640}, {-40000, 0}, {40000, 0}, {0, -40000}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const auto& P : Positions) Map.Render(Display, P[0], P[1]);
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(GMapRenderTest, WithoutATilesetNothingIsDrawn) {
    for (GTile& T : Map.Tiles) T = GTile{1, 1};
    Map.Tileset = nullptr;
    Map.Render(Display, 0, 0);
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(GMapRenderTest, ATilesetNarrowerThanOneCellDrawsNothing) {
    for (GTile& T : Map.Tiles) T = GTile{1, 1};
    SDL_Surface* Narrow = MakeSurface(8, 64, 0xFFFFFF);
    Map.Tileset = Narrow;
    Map.Render(Display, 0, 0);
    EXPECT_EQ(DrawnPixels(), 0);
    SDL_FreeSurface(Narrow);
}

TEST_F(GMapRenderTest, IndicesNamingNoCellAreDrawnAsEmpty) {
    Set(0, 0, -1, 1);
    Set(1, 0, INT_MIN, 1);
    Set(2, 0, 12, 1);  // one past the last cell: row 3 of a 3-row tileset
    Set(3, 0, INT_MAX, 1);
    Set(4, 0, 11, 1);  // the last cell is still drawn
    Map.Render(Display, 0, 0);
    ExpectCell(64, 0, CellColour(11));
    EXPECT_EQ(DrawnPixels(), 256);
}

// A tileset 40 x 40 pixels: 2 whole columns (its right 8 pixels unused) and
// 3 rows, the last one only 8 pixels high. Cells 0 to 5 are drawn, cell 5
// cut short at its bottom; index 6 names no cell.
TEST_F(GMapRenderTest, ATilesetNotWholeCellsDrawsItsPartialLastRowAndNothingPastIt) {
    SDL_Surface* Odd = MakeSurface(40, 40, 0x000000);
    for (int Cell = 0; Cell < 6; Cell++) FillRect(Odd, (Cell % 2) * 16, (Cell / 2) * 16, 16, 16, CellColour(Cell));
    FillRect(Odd, 32, 0, 8, 40, 0xFFFFFF);  // the unused right edge
    Map.Tileset = Odd;
    Set(0, 0, 5, 1);  // the last cell, in the partial row
    Set(1, 0, 6, 1);  // one past it
    Set(2, 0, 1, 1);  // the right column, not the unused edge
    Map.Render(Display, 0, 0);
    EXPECT_EQ(PixelAt(Display, 0, 0), CellColour(5));
    EXPECT_EQ(PixelAt(Display, 15, 7), CellColour(5));
    EXPECT_EQ(PixelAt(Display, 0, 8), Background);  // below the tileset's last pixel row
    ExpectCell(32, 0, CellColour(1));
    EXPECT_EQ(DrawnPixels(), 16 * 8 + 256);
    Map.Tileset = Tileset;
    SDL_FreeSurface(Odd);
}

TEST_F(GMapRenderTest, AMapWithFewerTilesDrawsOnlyThose) {
    Map.Tiles.assign(41, GTile{3, 1});  // row 0 and the first tile of row 1
    Map.Render(Display, 0, 0);
    ExpectCell(0, 16, CellColour(3));
    ExpectCell(624, 0, CellColour(3));
    EXPECT_EQ(PixelAt(Display, 16, 16), Background);
    EXPECT_EQ(DrawnPixels(), 41 * 256);

    Map.Tiles.clear();
    FillRect(Display, 0, 0, 640, 480, Background);
    Map.Render(Display, 0, 0);
    EXPECT_EQ(DrawnPixels(), 0);
}

}  // namespace
