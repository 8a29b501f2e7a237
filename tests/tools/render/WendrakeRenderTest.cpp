// WendrakeRenderTest.cpp -- wendrake-render as a process: its image against what the game draws on the dummy display.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GBitmapWriter.h"
#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/PngImage.h"
#include "tests/tools/ToolProcess.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"

namespace {

constexpr Uint32 EmptyGrey = 0x808080;  // what the image shows where the game draws nothing

using Image = PngImage;
Image ReadPng(const std::string& file) { return PngImage::Read(file); }

// A 2 x 2 world of two maps over a 4 x 4 tileset: every cell of the tileset,
// blocking and ordinary tiles, empty tiles and indices past the tileset.
void WriteWorld(const TempDir& dir) {
    std::vector<Uint32> Colours;
    for (int N = 0; N < 16; N++) Colours.push_back(CellColour(N));
    dir.WriteTileset("Maps/tiles.bmp", 4, 4, Colours);
    std::vector<GTile> A(MapTiles * MapTiles), B(MapTiles * MapTiles);
    for (int Id = 0; Id < MapTiles * MapTiles; Id++) {
        A[Id] = GTile{Id % 18, Id % 7 == 0 ? TileKindEmpty : (Id % 5 == 0 ? TileKindBlocking : TileKindOrdinary)};
        B[Id] = GTile{(Id / MapTiles) % 16, Id % MapTiles < 20 ? TileKindBlocking : TileKindOrdinary};
    }
    dir.Write("Maps/a.map", GMapWriter::Text(A));
    dir.Write("Maps/b.map", GMapWriter::Text(B));
    dir.Write("Maps/test.area", "Maps/tiles.bmp\n2\nMaps/a.map Maps/b.map\nMaps/b.map Maps/a.map\n");
}

class WendrakeRenderTest : public DisplayTest {};

}  // namespace

// The whole image, seen through the game's own 640 x 480 view at a few view
// origins: every pixel as GArea::Render draws it over a display cleared to the
// image's grey.
TEST_F(WendrakeRenderTest, ImageIsWhatTheGameDraws) {
    TempDir Dir;
    WriteWorld(Dir);
    const ToolRun Run = RunTool("wendrake-render", "", Dir.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Text();
    EXPECT_EQ(Run.Text(), "wrote world.png (1280 x 1280 pixels)\n");
    const Image World = ReadPng(Dir.File("world.png"));
    ASSERT_EQ(World.Width, 1280);
    ASSERT_EQ(World.Height, 1280);

    ScopedChdir Here(Dir.Path());
    ASSERT_TRUE(theArea.Load("Maps/test.area"));
    const int Views[][2] = {{0, 0}, {300, 500}, {640, 800}};  // view origins, world pixels
    for (const auto& V : Views) {
        FillRect(Display, 0, 0, 640, 480, EmptyGrey);
        theArea.Render(Display, -V[0], -V[1]);
        int Wrong = 0;
        for (int Y = 0; Y < 480; Y++) {
            for (int X = 0; X < 640; X++) {
                if (PixelAt(Display, X, Y) != World.At(V[0] + X, V[1] + Y) && Wrong++ == 0) {
                    ADD_FAILURE() << "view (" << V[0] << ", " << V[1] << "): screen (" << X << ", " << Y << ")";
                }
            }
        }
        EXPECT_EQ(Wrong, 0);
    }
    // Spot checks in world pixels: map 0's tile 1 is cell 1 of the tileset, its
    // tile 0 (kind 0) and tile 17 (index 17, past the 16 cells) are not drawn.
    EXPECT_EQ(World.At(16 + 5, 5), CellColour(1));
    EXPECT_EQ(World.At(5, 5), EmptyGrey);
    EXPECT_EQ(World.At(17 * 16 + 5, 5), EmptyGrey);
    EXPECT_EQ(World.At(640 + 5, 16 * 3 + 5), CellColour(3));  // map 1, row 3
}

// --blocking tints blocking tiles half-way to red; --start outlines the start
// box at world (320, 240) in yellow and the first-frame box at (0, 0) in cyan,
// 2 pixels thick inside each 64 x 75 box. BMP output holds the same pixels.
TEST_F(WendrakeRenderTest, OptionsAndBmpOutput) {
    TempDir Dir;
    WriteWorld(Dir);
    ASSERT_EQ(RunTool("wendrake-render", "-o plain.png", Dir.Path()).Status, 0);
    ASSERT_EQ(RunTool("wendrake-render", "--blocking --start -o marked.png", Dir.Path()).Status, 0);
    ASSERT_EQ(RunTool("wendrake-render", "Maps/test.area -o plain.bmp", Dir.Path()).Status, 0);
    const Image Plain = ReadPng(Dir.File("plain.png"));
    const Image Marked = ReadPng(Dir.File("marked.png"));
    ASSERT_EQ(Marked.Width, 1280);

    auto Tinted = [](Uint32 C) {
        return (Uint32(((C >> 16) + 255) / 2) << 16) | (Uint32(((C >> 8) & 255) / 2) << 8) | ((C & 255) / 2);
    };
    // Map 1 (world x 640 to 1279, y 0 to 639): columns 0 to 19 block, 20 to 39 do not.
    EXPECT_EQ(Marked.At(640 + 5, 300), Tinted(Plain.At(640 + 5, 300)));
    EXPECT_EQ(Marked.At(640 + 25 * 16, 300), Plain.At(640 + 25 * 16, 300));
    EXPECT_EQ(Marked.At(320, 240), 0xFFFF00u);
    EXPECT_EQ(Marked.At(321, 314), 0xFFFF00u);
    EXPECT_EQ(Marked.At(383, 300), 0xFFFF00u);
    EXPECT_EQ(Marked.At(322, 242), Tinted(Plain.At(322, 242)));  // inside the outline: map 0's tile 620 blocks
    EXPECT_EQ(Marked.At(1, 1), 0x00FFFFu);
    EXPECT_EQ(Marked.At(63, 74), 0x00FFFFu);

    SDL_Surface* Bmp = SDL_LoadBMP(Dir.File("plain.bmp").c_str());
    ASSERT_NE(Bmp, nullptr);
    ASSERT_EQ(Bmp->w, 1280);
    ASSERT_EQ(Bmp->h, 1280);
    int Wrong = 0;
    for (int Y = 0; Y < 1280; Y += 7) {
        for (int X = 0; X < 1280; X += 3) Wrong += PixelAt(Bmp, X, Y) != Plain.At(X, Y);
    }
    SDL_FreeSurface(Bmp);
    EXPECT_EQ(Wrong, 0);
}

// --reach tints blue the tiles the player's box touches walking from its
// start: a walled map split by a wall whose doorway is one tile narrower than
// the box, so that the ground beyond it, and the doorway, stay untinted.
TEST(WendrakeRender, ReachTintsWhatThePlayersBoxTouches) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {CellColour(0), CellColour(1)});
    std::vector<GTile> Tiles;
    for (int Row = 0; Row < MapTiles; Row++)
        for (int Col = 0; Col < MapTiles; Col++) {
            const bool Wall = Row == 0 || Row == 39 || Col == 0 || Col == 39 || (Row == 20 && (Col < 10 || Col > 12));
            Tiles.push_back(Wall ? GTile{1, TileKindBlocking} : GTile{0, TileKindOrdinary});
        }
    Dir.Write("Maps/m.map", GMapWriter::Text(Tiles));
    Dir.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\n");
    ASSERT_EQ(RunTool("wendrake-render", "--reach -o reach.png", Dir.Path()).Status, 0);
    const Image Reach = ReadPng(Dir.File("reach.png"));
    ASSERT_EQ(Reach.Width, 640);

    auto Blue = [](Uint32 C) { return (Uint32((C >> 16) / 2) << 16) | (Uint32(((C >> 8) & 255) / 2) << 8) | (((C & 255) + 255) / 2); };
    struct Spot {
        const char* What;
        int Col, Row;  // world tile
        Uint32 Colour;
    };
    const Spot Spots[] = {
        {"the start", 21, 16, Blue(CellColour(0))},
        {"open ground the box walks to", 1, 1, Blue(CellColour(0))},
        {"ground just above the wall", 11, 19, Blue(CellColour(0))},
        {"the doorway", 11, 20, CellColour(0)},
        {"ground beyond the doorway", 20, 30, CellColour(0)},
        {"a wall", 0, 0, CellColour(1)},
    };
    for (const Spot& S : Spots)
        EXPECT_EQ(Reach.At(S.Col * 16 + 8, S.Row * 16 + 8), S.Colour) << S.What;

    // Where the start box itself is blocked, it says so and tints nothing.
    Dir.Write("Maps/m.map", UniformMapText(1, TileKindBlocking));
    const ToolRun Blocked = RunTool("wendrake-render", "--reach -o blocked.png", Dir.Path());
    EXPECT_EQ(Blocked.Status, 0);
    EXPECT_EQ(Blocked.Lines.at(0), "wendrake-render: the player's start box (world (320, 240)) is blocked: --reach tints nothing");
    EXPECT_EQ(ReadPng(Dir.File("blocked.png")).At(328, 248), CellColour(1));
}

TEST_F(WendrakeRenderTest, ProgressOnLargerWorlds) {
    TempDir Dir;
    WriteWorld(Dir);
    Dir.Write("Maps/big.area", "Maps/tiles.bmp\n3\nMaps/a.map\n");  // nine maps, all a.map
    const ToolRun Run = RunTool("wendrake-render", "Maps/big.area -o big.png", Dir.Path());
    EXPECT_EQ(Run.Text(),
              "wendrake-render: drawn map row 1 of 3\n"
              "wendrake-render: drawn map row 2 of 3\n"
              "wendrake-render: drawn map row 3 of 3\n"
              "wrote big.png (1920 x 1920 pixels)\n");
    EXPECT_EQ(Run.Status, 0);
}

TEST(WendrakeRender, FailuresSayWhyAndExitNonZero) {
    TempDir Dir;
    WriteWorld(Dir);
    Dir.Write("Maps/empty.area", "Maps/tiles.bmp\n0\n");
    struct Case {
        std::string Args;
        std::string Line;
        int Status;
    };
    const Case Cases[] = {
        {"Maps/none.area",
         "wendrake-render: cannot load the area \"Maps/none.area\" (the game would exit with status 255); run wendrake-check Maps/none.area to see why",
         1},
        {"Maps/empty.area",
         "wendrake-render: the area \"Maps/empty.area\" has no maps (Size 0): there is nothing to draw", 1},
        {"-o no/such/folder/w.png", "wendrake-render: cannot write no/such/folder/w.png: No such file or directory", 1},
        {"a.area b.area", "wendrake-render: too many operands (at most 1)", 2},
        {"--start=yes", "wendrake-render: option --start takes no value", 2},
        {"-o world.jpg", "wendrake-render: cannot write world.jpg: the image is written as a PNG (.png) or a BMP (.bmp)", 2},
        {"-o world", "wendrake-render: cannot write world: the image is written as a PNG (.png) or a BMP (.bmp)", 2},
    };
    for (const Case& C : Cases) {
        const ToolRun Run = RunTool("wendrake-render", C.Args, Dir.Path());
        EXPECT_FALSE(Run.Lines.empty()) << C.Args;
        if (!Run.Lines.empty()) {
            EXPECT_EQ(Run.Lines[0], C.Line);
        }
        EXPECT_EQ(Run.Status, C.Status) << C.Args;
    }
}

// A world folder or its area file, from anywhere: the area's paths read from
// the world's folder, the image written where the renderer was started.
TEST(WendrakeRender, TakesAWorldFolderOrItsAreaFile) {
    TempDir Dir;
    TempDir World;
    WriteWorld(World);
    const std::string W = "'" + World.Path() + "'";
    struct Row {
        const char* Name;
        std::string Args;
        std::string Line;  ///< the first line printed
        int Status;
        std::string Image;  ///< written in the test folder, "" for none
    } Rows[] = {
        {"the folder", W + " -o a.png", "wrote a.png (1280 x 1280 pixels)", 0, "a.png"},
        {"its area file", "'" + World.File("Maps/test.area") + "' -o b.bmp", "wrote b.bmp (1280 x 1280 pixels)", 0, "b.bmp"},
        {"the chart", "--tileset " + W + " -o c.png", "wrote c.png (202 x 202 pixels: the 16 cells of the tileset)", 0, "c.png"},
        {"a folder without a world", "'" + Dir.Path() + "' -o d.png",
         "wendrake-render: " + Dir.Path() + ": no Maps/test.area here: give a world folder (one that holds Maps/test.area) or an area file",
         2, ""},
        {"a mistyped world folder", "'" + World.Path() + "x' -o e.png", "wendrake-render: " + World.Path() + "x: no such folder", 2, ""},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const ToolRun Run = RunTool("wendrake-render", R.Args, Dir.Path());
        ASSERT_FALSE(Run.Lines.empty());
        EXPECT_EQ(Run.Lines[0], R.Line);
        EXPECT_EQ(Run.Status, R.Status);
        if (!R.Image.empty()) {
            EXPECT_TRUE(std::filesystem::exists(Dir.File(R.Image)));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(World.File("a.png"))) << "nothing written into the world";
    // A world that does not load points at the checker with the same operand.
    World.Write("Maps/test.area", "Maps/gone.bmp\n1\nMaps/a.map\n");
    const ToolRun Broken = RunTool("wendrake-render", W, Dir.Path());
    EXPECT_EQ(Broken.Lines.at(0), "wendrake-render: cannot load the area \"" + World.File("Maps/test.area") +
                                      "\" (the game would exit with status 255); run wendrake-check " + World.Path() + " to see why");
}

// --tileset: the tileset 3 times as large, 2 pixels between cells, each with
// its index in white on black at its top-left; with --blocking a frame 3
// pixels wide shows how the world uses the cell. The tileset here is 3 cells
// across and a row and a half high: the half row's missing pixels are grey.
TEST(WendrakeRender, TilesetChartNumbersAndFramesTheCells) {
    TempDir Dir;
    std::vector<std::uint32_t> Pixels;
    for (int Y = 0; Y < 24; Y++)
        for (int X = 0; X < 48; X++) Pixels.push_back(CellColour(X / 16 + (Y / 16) * 3));
    ASSERT_TRUE(GFiles::MakeParents(Dir.File("Maps/tiles.bmp")) && GBitmapWriter::Save(Dir.File("Maps/tiles.bmp"), 48, 24, Pixels));
    std::vector<GTile> Tiles(MapTiles * MapTiles, GTile{0, TileKindOrdinary});
    Tiles[1] = GTile{1, TileKindBlocking};  // always blocking
    Tiles[2] = GTile{2, TileKindBlocking};  // blocking here,
    Tiles[3] = GTile{2, TileKindOrdinary};  // walkable there
    Tiles[4] = GTile{4, TileKindEmpty};     // not drawn: no use
    Dir.Write("Maps/m.map", GMapWriter::Text(Tiles));
    Dir.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\n");

    const ToolRun Run = RunTool("wendrake-render", "--tileset --blocking", Dir.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Text();
    EXPECT_EQ(Run.Text(), "wrote tileset.png (152 x 102 pixels: the 6 cells of the tileset)\n");
    ASSERT_EQ(RunTool("wendrake-render", "--tileset -o plain.png", Dir.Path()).Status, 0);
    const Image Chart = ReadPng(Dir.File("tileset.png"));
    const Image Plain = ReadPng(Dir.File("plain.png"));
    ASSERT_EQ(Chart.Width, 152);
    ASSERT_EQ(Chart.Height, 102);
    auto Left = [](int cell) { return 2 + (cell % 3) * 50; };
    auto Top = [](int cell) { return 2 + (cell / 3) * 50; };
    const Uint32 Red = 0xFF0000, Orange = 0xFFA000, Ground = 0x202020;
    struct Spot {
        const char* What;
        int Cell, X, Y;  ///< pixel (X, Y) of the cell's 48 x 48 square
        Uint32 Chart, Plain;
    };
    const std::vector<Spot> Spots = {
        {"a cell's pixels, enlarged", 0, 30, 30, CellColour(0), CellColour(0)},
        {"the label's box", 0, 0, 0, 0x000000, 0x000000},
        {"the label's box, last pixel", 0, 9, 13, 0x000000, 0x000000},
        {"the top of the 0", 0, 2, 2, 0xFFFFFF, 0xFFFFFF},
        {"the hole in the 0", 0, 4, 6, 0x000000, 0x000000},
        {"beside the label", 0, 10, 20, CellColour(0), CellColour(0)},
        {"no frame on a walkable cell", 0, 1, 30, CellColour(0), CellColour(0)},
        {"a cell every use of which blocks", 1, 1, 30, Red, CellColour(1)},
        {"its frame, inside edge", 1, 45, 30, Red, CellColour(1)},
        {"inside the frame", 1, 3, 30, CellColour(1), CellColour(1)},
        {"a cell some uses of which block", 2, 47, 47, Orange, CellColour(2)},
        {"a cell used only as empty", 4, 1, 20, CellColour(4), CellColour(4)},
        {"the half row", 5, 30, 23, CellColour(5), CellColour(5)},
        {"past the half row", 5, 30, 24, EmptyGrey, EmptyGrey},
        {"between cells", 0, 48, 20, Ground, Ground},
    };
    for (const Spot& S : Spots) {
        EXPECT_EQ(Chart.At(Left(S.Cell) + S.X, Top(S.Cell) + S.Y), S.Chart) << S.What;
        EXPECT_EQ(Plain.At(Left(S.Cell) + S.X, Top(S.Cell) + S.Y), S.Plain) << S.What;
    }
    EXPECT_EQ(Chart.At(0, 0), Ground);
    EXPECT_EQ(RunTool("wendrake-render", "--tileset --start", Dir.Path()).Status, 2);
}

// docs/maps.md shows the shipped tileset's chart for map makers to read cell
// numbers off: it must be the chart of the world as it is shipped.
TEST(WendrakeRender, ShippedTilesetChartInTheDocsIsCurrent) {
    TempDir Dir;
    const ToolRun Run = RunTool("wendrake-render", "--tileset --blocking -o '" + Dir.File("chart.png") + "'", WENDRAKE_SOURCE_DIR);
    ASSERT_EQ(Run.Status, 0) << Run.Text();
    const Image Drawn = ReadPng(Dir.File("chart.png"));
    const Image Docs = ReadPng(WENDRAKE_SOURCE_DIR "/docs/tileset-chart.png");
    ASSERT_GT(Drawn.Width, 0);
    EXPECT_TRUE(Drawn.Width == Docs.Width && Drawn.Height == Docs.Height && Drawn.Rgb == Docs.Rgb)
        << "docs/tileset-chart.png is out of date: ./build/wendrake-render --tileset --blocking -o docs/tileset-chart.png";
}

#endif  // WENDRAKE_HAVE_TOOLS
