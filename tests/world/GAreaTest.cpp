// GAreaTest.cpp -- reading area files, finding maps and tiles by world pixel, and drawing the visible maps.
#include "world/GArea.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

constexpr Uint32 Background = 0x000000;

// Names of exactly 254 and 255 characters, the longest path the game accepts
// and one more. The files exist, so a refusal is about the length alone.
const std::string Tileset254 = std::string(250, 't') + ".bmp";
const std::string Tileset255 = std::string(251, 't') + ".bmp";
const std::string Map254 = std::string(250, 'm') + ".map";
const std::string Map255 = std::string(251, 'm') + ".map";

// theArea in a private folder that is also the working directory, holding a
// 4 x 3 cell tileset (tiles.bmp), an 8 px wide bitmap (narrow.bmp), a map of
// ordinary tiles (m.map) and an empty map (e.map).
class AreaTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Cwd = std::make_unique<ScopedChdir>(Dir.Path());
        std::vector<Uint32> Colours;
        for (int N = 0; N < 12; N++) Colours.push_back(CellColour(N));
        Dir.WriteTileset("tiles.bmp", 4, 3, Colours);
        Dir.WriteTileset(Tileset254, 4, 3, Colours);
        Dir.WriteTileset(Tileset255, 4, 3, Colours);
        Dir.WriteBitmap("narrow.bmp", 8, 16, 0xFFFFFF);
        Dir.Write("m.map", UniformMapText(5, 1));
        Dir.Write(Map254, UniformMapText(5, 1));
        Dir.Write(Map255, UniformMapText(5, 1));
        Dir.Write("e.map", "");
        FillRect(Display, 0, 0, 640, 480, Background);
    }
    void TearDown() override {
        DisplayTest::TearDown();
        Cwd.reset();
    }

    bool LoadText(const std::string& Text) {
        Dir.Write("test.area", Text);
        return theArea.Load("test.area");
    }

    TempDir Dir;
    std::unique_ptr<ScopedChdir> Cwd;
};

// ---- Loading -------------------------------------------------------------

struct AreaLoadCase {
    const char* Name;
    std::string Text;
    int PriorSize;  // theArea.Size before Load, as an earlier load left it
    bool Result;
    int Maps;
    bool TilesetLoaded;
    int Size;  // GetSize() afterwards
};
void PrintTo(const AreaLoadCase& C, std::ostream* Out) { *Out << C.Name; }

class AreaLoadTest : public AreaTest, public ::testing::WithParamInterface<AreaLoadCase> {};

TEST_P(AreaLoadTest, LeavesMapsTilesetAndSize) {
    const AreaLoadCase& C = GetParam();
    theArea.Size = C.PriorSize;
    EXPECT_EQ(LoadText(C.Text), C.Result);
    EXPECT_EQ(theArea.Maps.size(), static_cast<size_t>(C.Maps));
    EXPECT_EQ(theArea.Tileset != nullptr, C.TilesetLoaded);
    EXPECT_EQ(theArea.GetSize(), C.Size);
    for (const GMap& M : theArea.Maps) {
        EXPECT_EQ(M.Tileset, theArea.Tileset);
        EXPECT_EQ(M.Tiles.size(), 1600u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AreaLoadTest,
    ::testing::Values(
        AreaLoadCase{"OneMap", "tiles.bmp\n1\nm.map\n", 0, true, 1, true, 1},
        // The last path read stands in for every missing one.
        AreaLoadCase{"FourMapsFromOnePath", "tiles.bmp 2 m.map", 0, true, 4, true, 2},
        AreaLoadCase{"MissingMapKeepsEarlierMaps", "tiles.bmp\n2\nm.map m.map\ngone.map m.map\n", 0, false, 2,
                     true, 2},
        AreaLoadCase{"MissingTileset", "gone.bmp\n1\nm.map\n", 0, false, 0, false, 0},
        AreaLoadCase{"TilesetNotABitmap", "m.map\n1\nm.map\n", 0, false, 0, false, 0},
        AreaLoadCase{"TilesetNarrowerThanACell", "narrow.bmp\n1\nm.map\n", 0, false, 0, false, 0},
        AreaLoadCase{"SizeZero", "tiles.bmp\n0\nm.map\n", 0, true, 0, true, 0},
        AreaLoadCase{"SizeMissingOnFirstLoad", "tiles.bmp\n", 0, true, 0, true, 0},
        AreaLoadCase{"SizeMissingNoMapPath", "tiles.bmp\n", 3, false, 0, true, 3},
        // Deliberate: a Size that is not a number keeps the previous one, and
        // the word is then read as the first map path.
        AreaLoadCase{"SizeNotANumberKeepsPrevious", "tiles.bmp\nm.map\n", 3, true, 9, true, 3},
        AreaLoadCase{"NegativeSize", "tiles.bmp\n-3\nm.map\n", 0, true, 0, true, -3},
        AreaLoadCase{"LargestSize", "tiles.bmp\n64\ne.map\n", 0, true, 4096, true, 64},
        AreaLoadCase{"SizeOverTheLimit", "tiles.bmp\n65\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"SizeIntMax", "tiles.bmp\n2147483647\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"SizeJustPastInt", "tiles.bmp\n2147483648\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"SizeThatWrapsToOne", "tiles.bmp\n4294967297\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"SizeFarPastAnyInteger", "tiles.bmp\n99999999999999999999999\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"SizeBelowInt", "tiles.bmp\n-2147483649\nm.map\n", 0, false, 0, true, 0},
        AreaLoadCase{"TilesetPathOf254", Tileset254 + "\n1\nm.map\n", 0, true, 1, true, 1},
        AreaLoadCase{"TilesetPathOf255", Tileset255 + "\n1\nm.map\n", 0, false, 0, false, 0},
        AreaLoadCase{"MapPathOf254", "tiles.bmp\n1\n" + Map254 + "\n", 0, true, 1, true, 1},
        AreaLoadCase{"MapPathOf255", "tiles.bmp\n2\nm.map " + Map255 + "\n", 0, false, 1, true, 2},
        // Refused, not cut short: its first 254 characters name a file that exists.
        AreaLoadCase{"TilesetPathOf255WhoseCutExists", Tileset254 + "x\n1\nm.map\n", 0, false, 0, false, 0},
        AreaLoadCase{"MapPathOf255WhoseCutExists", "tiles.bmp\n1\n" + Map254 + "x\n", 0, false, 0, true, 1},
        AreaLoadCase{"EmptyFile", "", 0, false, 0, false, 0},
        AreaLoadCase{"OnlyWhitespace", " \n\t\n", 0, false, 0, false, 0},
        AreaLoadCase{"TilesetButNoMapPath", "tiles.bmp\n1\n", 0, false, 0, true, 1}),
    [](const ::testing::TestParamInfo<AreaLoadCase>& Info) { return std::string(Info.param.Name); });

TEST_F(AreaTest, OneMapWorld) {
    ASSERT_TRUE(LoadText("tiles.bmp\n1\nm.map\n"));
    // 20 / 16 = 1, 40 / 16 = 2: tile 1 + 2 * 40 of map 0.
    EXPECT_EQ(theArea.GetTile(20, 40), &theArea.Maps[0].Tiles[81]);
    EXPECT_EQ(theArea.GetTile(639, 639), &theArea.Maps[0].Tiles[1599]);
    EXPECT_EQ(theArea.GetMap(640, 0), nullptr);
    EXPECT_EQ(theArea.GetMap(0, 640), nullptr);
    EXPECT_EQ(theArea.Maps[0].Tiles[81].TileIndex, 5);
    EXPECT_EQ(theArea.Maps[0].Tiles[81].TileKind, 1);
}

TEST_F(AreaTest, AMissingAreaFileLeavesTheTilesetAlone) {
    ASSERT_TRUE(LoadText("tiles.bmp 1 m.map"));
    SDL_Surface* const Tileset = theArea.Tileset;
    EXPECT_FALSE(theArea.Load("gone.area"));
    EXPECT_TRUE(theArea.Maps.empty());
    EXPECT_EQ(theArea.Tileset, Tileset);
    EXPECT_EQ(theArea.GetSize(), 1);
}

// Every path below frees a tileset; the sanitizer build turns a double free
// into a failure.
TEST_F(AreaTest, TheTilesetIsFreedOnceWhateverTheOrderOfLoadAndCleanup) {
    ASSERT_TRUE(LoadText("tiles.bmp 1 m.map"));
    ASSERT_TRUE(LoadText("tiles.bmp 2 m.map"));  // replaces the first tileset
    ASSERT_NE(theArea.Tileset, nullptr);
    EXPECT_EQ(theArea.Maps.size(), 4u);

    theArea.Cleanup();
    EXPECT_EQ(theArea.Tileset, nullptr);
    EXPECT_TRUE(theArea.Maps.empty());
    theArea.Cleanup();
    EXPECT_EQ(theArea.Tileset, nullptr);

    ASSERT_TRUE(LoadText("tiles.bmp 1 m.map"));
    EXPECT_FALSE(LoadText("gone.bmp 1 m.map"));  // frees the loaded one, keeps none
    EXPECT_EQ(theArea.Tileset, nullptr);
    theArea.Cleanup();

    ASSERT_TRUE(LoadText("tiles.bmp 1 m.map"));
    EXPECT_FALSE(LoadText(""));  // no tileset path at all: the loaded one is freed, none kept
    EXPECT_EQ(theArea.Tileset, nullptr);
    EXPECT_TRUE(theArea.Maps.empty());
    theArea.Cleanup();

    ASSERT_TRUE(LoadText("tiles.bmp 1 m.map"));
    EXPECT_FALSE(LoadText("tiles.bmp 1 gone.map"));
    EXPECT_NE(theArea.Tileset, nullptr);
    // The fixture's Cleanup frees this last one.
}

// ---- Lookups -------------------------------------------------------------

TEST_F(AreaTest, LookupsFindTheMapByWorldPixelAndTheTileByRemainder) {
    theArea.Size = 2;
    theArea.Maps.resize(4);
    for (GMap& M : theArea.Maps) M.Tiles.resize(1600);

    // World pixel -> map id, or -1 for null. Like the map's own lookup, x past
    // the world's width spills into the next row, and small negatives
    // truncate to 0.
    const struct {
        int X, Y, Map;
    } Maps[] = {
        {0, 0, 0},
        {700, 10, 1},
        {10, 700, 2},
        {1300, 10, 2},
        {1279, 1279, 3},
        {1280, 639, 2},
        {0, 1280, -1},
        {1300, 700, -1},
        {-1, -639, 0},
        {-640, 0, -1},
        {-640, 640, 1},
        {INT_MAX, 0, -1},
        {INT_MIN, 0, -1},
        {0, INT_MAX, -1},
        {INT_MIN, INT_MAX, -1},
    };
    for (const auto& C : Maps) {
        GMap* Expected = C.Map < 0 ? nullptr : &theArea.Maps[C.Map];
        EXPECT_EQ(theArea.GetMap(C.X, C.Y), Expected) << "(" << C.X << ", " << C.Y << ")";
    }

    // World pixel -> (map, tile) by the remainder of 640 within the map.
    const struct {
        int X, Y, Map, Tile;
    } Tiles[] = {
        {700, 10, 1, 3},       // (60, 10) of map 1
        {650, 1279, 3, 1560},  // (10, 639) of map 3
        {1300, 10, 2, 1},      // spilled into map 2 at (20, 10)
        {-1, -17, 0, -1},      // (-1, -17) of map 0: tile id -40
        {-20, 40, 0, 79},      // (-20, 40) of map 0: -1 + 2 * 40
        {1300, 700, -1, -1},
    };
    for (const auto& C : Tiles) {
        GTile* Expected = C.Tile < 0 ? nullptr : &theArea.Maps[C.Map].Tiles[C.Tile];
        EXPECT_EQ(theArea.GetTile(C.X, C.Y), Expected) << "(" << C.X << ", " << C.Y << ")";
    }
}

TEST_F(AreaTest, AnAreaWithoutMapsFindsNothingAndDrawsNothing) {
    for (const char* Text : {"tiles.bmp 0", "tiles.bmp -3 m.map"}) {
        ASSERT_TRUE(LoadText(Text)) << Text;
        const int Points[][2] = {{0, 0}, {639, 639}, {-1, -1}, {640, 640}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
        for (const auto& P : Points) {
            EXPECT_EQ(theArea.GetMap(P[0], P[1]), nullptr) << Text;
            EXPECT_EQ(theArea.GetTile(P[0], P[1]), nullptr) << Text;
        }
        for (const auto& P : Points) theArea.Render(Display, P[0], P[1]);
    }
    for (int Y = 0; Y < 480; Y += 7)
        for (int X = 0; X < 640; X += 7) ASSERT_EQ(PixelAt(Display, X, Y), Background) << X << "," << Y;
}

// ---- Drawing -------------------------------------------------------------

struct Probe {
    int X, Y;  // screen pixels
    int Map;   // the map whose colour is expected there, -1 for the untouched display
};

struct AreaRenderCase {
    const char* Name;
    int Size;
    int OffsetX, OffsetY;  // screen position of world pixel (0, 0)
    std::vector<Probe> Probes;
};
void PrintTo(const AreaRenderCase& C, std::ostream* Out) { *Out << C.Name; }

class AreaRenderTest : public AreaTest, public ::testing::WithParamInterface<AreaRenderCase> {};

// Map k is filled with tileset cell k, so a pixel's colour names its map.
TEST_P(AreaRenderTest, DrawsTheVisibleMapsAtTheirPlaces) {
    const AreaRenderCase& C = GetParam();
    std::string Text = "tiles.bmp\n" + std::to_string(C.Size) + "\n";
    for (int Id = 0; Id < C.Size * C.Size; Id++) {
        const std::string Name = "m" + std::to_string(Id) + ".map";
        Dir.Write(Name, UniformMapText(Id, 1));
        Text += Name + (Id % C.Size == C.Size - 1 ? "\n" : " ");
    }
    ASSERT_TRUE(LoadText(Text));

    theArea.Render(Display, C.OffsetX, C.OffsetY);
    for (const Probe& P : C.Probes) {
        const Uint32 Expected = P.Map < 0 ? Background : CellColour(P.Map);
        EXPECT_EQ(PixelAt(Display, P.X, P.Y), Expected) << "(" << P.X << ", " << P.Y << ") should show map " << P.Map;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, AreaRenderTest,
    ::testing::Values(
        AreaRenderCase{"OneMapAtOrigin", 1, 0, 0, {{0, 0, 0}, {639, 479, 0}}},
        AreaRenderCase{"OneMapScrolled", 1, -100, -300, {{0, 0, 0}, {539, 339, 0}, {540, 0, -1}, {0, 340, -1}, {639, 479, -1}}},
        AreaRenderCase{"OneMapLeftOfTheView", 1, 100, 50, {{99, 50, -1}, {100, 49, -1}, {100, 50, 0}, {639, 479, 0}}},
        // firstId 1: maps 1, 2, 4 and 5, map 1 at (-60, -100); 4 and 5 lie below the view.
        AreaRenderCase{"ThreeMapsFirstRow", 3, -700, -100, {{0, 0, 1}, {579, 479, 1}, {580, 0, 2}, {639, 479, 2}}},
        // firstId 4: the four maps meet at screen (280, 280).
        AreaRenderCase{"ThreeMapsFourCorners", 3, -1000, -1000, {{0, 0, 4}, {279, 279, 4}, {280, 279, 5}, {279, 280, 7}, {280, 280, 8}, {639, 479, 8}}},
        // Top-left map in the last column: its "right neighbour" is map 3,
        // the next row's first, drawn at its own place far off to the left.
        AreaRenderCase{"ThreeMapsLastColumn", 3, -1500, -100, {{0, 0, 2}, {419, 479, 2}, {420, 0, -1}, {639, 0, -1}, {420, 479, -1}, {639, 479, -1}}},
        AreaRenderCase{"ThreeMapsBottomRightCorner", 3, -1500, -1500, {{0, 0, 8}, {419, 419, 8}, {420, 0, -1}, {0, 420, -1}, {639, 479, -1}}},
        AreaRenderCase{"ThreeMapsPastTheRightEdge", 3, -2000, 0, {{0, 0, -1}, {639, 479, -1}}}),
    [](const ::testing::TestParamInfo<AreaRenderCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
