// WendrakeExportTest.cpp -- wendrake-export as a process, and the round trip through wendrake-import: the same cells back, cell for cell.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/PngImage.h"
#include "tests/tools/ToolProcess.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"

namespace fs = std::filesystem;

namespace {

using RunResult = GProcess::Result;

RunResult RunTo(const std::string& tool, const std::string& cwd, const std::string& arguments, const std::string& fault = "") {
    return RunToolOutput(tool, arguments, cwd, false, fault);
}

// A world of size x size maps in `folder` as the tools write it: a tileset of
// columns x rows cells of distinct colours, map (row, column) holding
// cell(id, i) at its tile i.
void WriteWorld(const TempDir& dir, const std::string& folder, int size, int columns, int rows,
                const std::function<GTile(int, int)>& cell) {
    dir.WriteWorld(folder, size, columns, rows, [&cell](int id) {
        std::vector<GTile> Tiles;
        for (int I = 0; I < MapTiles * MapTiles; I++) Tiles.push_back(cell(id, I));
        return Tiles;
    });
}

// The world in `folder` as the game loads it: every map's tiles, and the
// tileset's pixels as 0xRRGGBB.
struct Loaded {
    int Size = -1;
    std::vector<std::vector<GTile>> Maps;
    int TilesetW = 0, TilesetH = 0;
    std::vector<Uint32> Tileset;
};

Loaded Load(const std::string& folder) {
    Loaded World;
    ScopedChdir In(folder);
    GArea Area;
    if (!Area.Load("./Maps/test.area")) return World;
    World.Size = Area.GetSize();
    for (const GMap& Map : Area.Maps) World.Maps.push_back(Map.Tiles);
    World.TilesetW = Area.Tileset->w;
    World.TilesetH = Area.Tileset->h;
    for (int Y = 0; Y < Area.Tileset->h; Y++) {
        for (int X = 0; X < Area.Tileset->w; X++) World.Tileset.push_back(GPixels::Get(Area.Tileset, X, Y));
    }
    Area.Cleanup();
    return World;
}

// Cell for cell, and the tileset pixel for pixel.
void ExpectSameWorld(const Loaded& back, const Loaded& original) {
    ASSERT_EQ(back.Size, original.Size);
    ASSERT_EQ(back.Maps.size(), original.Maps.size());
    for (size_t Id = 0; Id < original.Maps.size(); Id++) {
        for (size_t I = 0; I < original.Maps[Id].size(); I++) {
            const GTile& A = back.Maps[Id][I];
            const GTile& B = original.Maps[Id][I];
            ASSERT_TRUE(A.TileIndex == B.TileIndex && A.TileKind == B.TileKind)
                << "map " << Id << " cell " << I << ": " << A.TileIndex << ":" << A.TileKind << ", not " << B.TileIndex << ":" << B.TileKind;
        }
    }
    EXPECT_EQ(back.TilesetW, original.TilesetW);
    EXPECT_EQ(back.TilesetH, original.TilesetH);
    EXPECT_TRUE(back.Tileset == original.Tileset) << "the tileset's pixels differ";
}

// Export the world in `folder` to FILE (a name in the test folder), import it
// into `back`, its edges as drawn (these worlds leave them open, but for the
// first map's top row and left column, which they block, so that the import
// has nothing to close for the first frame); both must succeed, the export
// without a warning.
void RoundTrip(const TempDir& dir, const std::string& folder, const std::string& file, const std::string& back) {
    const RunResult Export = RunTo("wendrake-export", dir.File(folder), "-o '" + dir.File(file) + "'");
    ASSERT_EQ(Export.Status, 0) << Export.Err;
    EXPECT_EQ(Export.Err, "");
    const RunResult Import = RunTo("wendrake-import", dir.Path(), file + " -o " + back + " --no-sprite --open-edges");
    ASSERT_TRUE(ImportWrote(Import.Status)) << Import.Err;
}

class ExportTest : public DisplayTest {
protected:
    TempDir Dir;
};

// `cell`, but `wall` (an index -1: the cell's own index, blocking) where it
// is on map 0's top row or left column.
GTile HeldFirstFrame(int id, int i, GTile cell, GTile wall = GTile{-1, TileKindBlocking}) {
    if (id != 0 || (i >= MapTiles && i % MapTiles != 0)) return cell;
    return wall.TileIndex >= 0 ? wall : GTile{cell.TileIndex, TileKindBlocking};
}

TEST_F(ExportTest, SmallWorldsComeBackCellForCell) {
    struct Row {
        const char* Name;
        int Size, Columns, Rows;  ///< maps a side; the tileset's cells
        std::function<GTile(int, int)> Cell;
        bool Paint;  ///< whether kinds need the paint layer
        GTile Wall;  ///< map 0's top row and left column (HeldFirstFrame)
    };
    const GTile Own{-1, 2};
    const std::vector<Row> Rows = {
        {"kinds by tile property", 1, 4, 2, [](int, int I) { return GTile{I % 8, I % 8 == 3 || I % 8 == 6 ? 2 : 1}; }, false, {3, 2}},
        {"kinds by paint", 2, 4, 2,
         [](int Id, int I) { return GTile{(I + Id) % 8, (I * 7 + Id) % 5 == 0 ? 2 : 1}; }, true, Own},
        {"empty cells", 1, 4, 2, [](int, int I) { return I % 9 == 0 ? GTile{0, 0} : GTile{I % 3, I % 11 == 0 ? 2 : 1}; }, true, Own},
        {"blocking empty cells as the importer writes them", 2, 4, 2, [](int, int I) { return I % 7 == 0 ? GTile{0, 2} : GTile{1 + I % 7, 1}; }, false, {0, 2}},
        {"several tilesets' worth of indices", 3, 20, 15, [](int Id, int I) { return GTile{(I * 7 + Id * 31) % 300, (I * 7 + Id * 31) % 300 >= 290 ? 2 : 1}; }, false, {299, 2}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const std::string Name = "w" + std::to_string(&R - Rows.data());
        WriteWorld(Dir, Name, R.Size, R.Columns, R.Rows, [&R](int Id, int I) { return HeldFirstFrame(Id, I, R.Cell(Id, I), R.Wall); });
        const Loaded Original = Load(Dir.File(Name));
        ASSERT_EQ(Original.Size, R.Size);
        for (const char* Format : {"tmj", "tmx"}) {
            SCOPED_TRACE(Format);
            const std::string File = Name + "-" + Format + "." + Format;
            RoundTrip(Dir, Name, File, Name + "-" + Format);
            ExpectSameWorld(Load(Dir.File(Name + "-" + Format)), Original);
            const std::string Text = GFiles::Read(Dir.File(File));
            EXPECT_EQ(Text.find("wendrake paint") != std::string::npos, R.Paint);
            // The start's layer follows the ground's, and the paint's where there is paint.
            const std::string StartId = R.Paint ? "3" : "2";
            EXPECT_NE(Text.find(std::string(Format) == "tmx" ? "<objectgroup id=\"" + StartId + "\" name=\"start\">"
                                                             : "\"id\": " + StartId + ",\n      \"name\": \"start\""),
                      std::string::npos);
        }
    }
}

// The cells that block though their tile does not become few rectangles of
// paint: each row's runs, carried down while the rows below repeat them, and
// not where they do not (a run of the same start but another width); the ids
// follow on from the start object's, and the next id after them.
TEST_F(ExportTest, BlockingCellsOfWalkableTilesBecomeRectanglesOfPaint) {
    // Tile 1 is walkable but for a 5 x 3 block (rows 10 to 12, columns 5 to
    // 9), a shorter run below it (row 13, columns 5 and 6) and one beside (row
    // 14, columns 7 to 9); tile 2 blocks everywhere, by its property, and
    // walls the top row and left column (HeldFirstFrame).
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int I) {
        const int Col = I % 40, Row = I / 40;
        if (Row == 0 || Col == 0) return GTile{2, 2};
        const bool Blocks = (Row >= 10 && Row <= 12 && Col >= 5 && Col <= 9) || (Row == 13 && Col >= 5 && Col <= 6) ||
                            (Row == 14 && Col >= 7 && Col <= 9);
        return GTile{1, Blocks ? 2 : 1};
    });
    const Loaded Original = Load(Dir.File("w"));
    for (const char* File : {"w.tmj", "w.tmx"}) {
        SCOPED_TRACE(File);
        ASSERT_EQ(RunTo("wendrake-export", Dir.Path(), std::string("w -o ") + File).Status, 0);
        const std::string Text = GFiles::Read(Dir.File(File));
        const bool Json = GFiles::HasExtension(File, ".tmj");
        const std::vector<std::string> Rects =
            Json ? std::vector<std::string>{"\"x\": 80, \"y\": 160, \"width\": 80, \"height\": 48", "\"x\": 80, \"y\": 208, \"width\": 32, \"height\": 16",
                                            "\"x\": 112, \"y\": 224, \"width\": 48, \"height\": 16"}
                 : std::vector<std::string>{"x=\"80\" y=\"160\" width=\"80\" height=\"48\"", "x=\"80\" y=\"208\" width=\"32\" height=\"16\"",
                                            "x=\"112\" y=\"224\" width=\"48\" height=\"16\""};
        for (size_t I = 0; I < Rects.size(); I++) {
            const std::string Id = Json ? "{\"id\": " + std::to_string(I + 2) + ", \"name\": \"blocks\", \"type\": \"blocks\", " + Rects[I]
                                        : "<object id=\"" + std::to_string(I + 2) + "\" name=\"blocks\" type=\"blocks\" " + Rects[I];
            EXPECT_NE(Text.find(Id), std::string::npos) << Id << "\n"
                                                        << Text.substr(Text.find("wendrake paint"), 900);
        }
        EXPECT_EQ(Text.find(Json ? "{\"id\": 5," : "<object id=\"5\""), std::string::npos) << "three rectangles, no more";
        EXPECT_NE(Text.find(Json ? "\"nextobjectid\": 5," : "nextobjectid=\"5\""), std::string::npos);
        // The layers: ground 1, paint 2, start 3.
        EXPECT_NE(Text.find(Json ? "\"nextlayerid\": 4," : "nextlayerid=\"4\""), std::string::npos);
        EXPECT_NE(Text.find(Json ? "\"id\": 3,\n      \"name\": \"start\"" : "<objectgroup id=\"3\" name=\"start\">"), std::string::npos);
        EXPECT_NE(Text.find(Json ? "\"id\": 2,\n      \"name\": \"wendrake paint\"" : "<objectgroup id=\"2\" name=\"wendrake paint\""), std::string::npos);
        const std::string Back = std::string("back-") + File;
        ASSERT_EQ(RunTo("wendrake-import", Dir.Path(), std::string(File) + " -o " + Back + " --no-sprite --open-edges").Status, 0);
        ExpectSameWorld(Load(Dir.File(Back)), Original);
    }
}

// Whether every '&' in `xml` begins one of XML's entities or a character
// reference, as well-formed XML needs (a lenient reader takes a bare one).
bool AmpersandsAreEntities(const std::string& xml) {
    for (size_t At = xml.find('&'); At != std::string::npos; At = xml.find('&', At + 1)) {
        const size_t End = xml.find(';', At);
        if (End == std::string::npos) return false;
        const std::string Name = xml.substr(At + 1, End - At - 1);
        const bool Reference = Name.size() > 1 && Name[0] == '#' &&
                               Name.find_first_not_of("0123456789abcdefABCDEFx", 1) == std::string::npos;
        if (Name != "amp" && Name != "lt" && Name != "gt" && Name != "quot" && Name != "apos" && !Reference) return false;
    }
    return true;
}

// The output's name becomes the tileset's name and its image's: written
// into JSON and XML, it is escaped as each needs, so both still parse, the
// TMX well-formed XML.
TEST_F(ExportTest, ANameWithABackslashOrAnAmpersandStillGivesAMapThatImports) {
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int I) { return HeldFirstFrame(0, I, GTile{I % 8, I % 5 == 0 ? 2 : 1}); });  // by a collision layer
    const Loaded Original = Load(Dir.File("w"));
    for (const char* File : {"back\\slash & \"quote\" <tag>.tmj", "back\\slash & \"quote\" <tag> too.tmx"}) {
        SCOPED_TRACE(File);
        const std::string Back = std::string("back-") + (GFiles::HasExtension(File, ".tmj") ? "json" : "tmx");
        const RunResult Export = RunTo("wendrake-export", Dir.File("w"), "-o '" + Dir.File(File) + "'");
        ASSERT_EQ(Export.Status, 0) << Export.Err;
        if (!GFiles::HasExtension(File, ".tmj")) {
            const std::string Tmx = GFiles::Read(Dir.File(File));
            EXPECT_TRUE(AmpersandsAreEntities(Tmx)) << Tmx.substr(0, 400);
            EXPECT_NE(Tmx.find("\"back\\slash &amp; &quot;quote&quot; &lt;tag&gt; too"), std::string::npos) << Tmx.substr(0, 400);
        }
        const RunResult Import = RunTo("wendrake-import", Dir.Path(), "'" + std::string(File) + "' -o " + Back + " --no-sprite --open-edges");
        ASSERT_TRUE(ImportWrote(Import.Status)) << Import.Err;
        ExpectSameWorld(Load(Dir.File(Back)), Original);
    }
}

// A name that is no printable UTF-8 text could be written into neither
// format so that Tiled reads it back: refused before anything is written.
TEST_F(ExportTest, ANameThatIsNoPrintableTextIsRefused) {
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int I) { return GTile{I % 8, 1}; });
    struct Case {
        const char* Arguments;  // for /bin/sh: printf gives the raw bytes
        const char* Shown;
    };
    for (const Case& C : {Case{"-o \"$(printf 'bad\\377.tmj')\"", "bad\\xff.tmj"},
                          Case{"-o \"$(printf 'line\\nbreak.tmx')\"", "line\\x0abreak.tmx"},
                          Case{"-o ok.tmj --tiles \"$(printf 't\\033[2J.png')\"", "t\\x1b[2J.png"}}) {
        SCOPED_TRACE(C.Arguments);
        const RunResult Export = RunTo("wendrake-export", Dir.File("w"), C.Arguments);
        EXPECT_EQ(Export.Status, 2);
        EXPECT_NE(Export.Err.find(std::string("the name \"") + C.Shown + "\" holds bytes that are no printable UTF-8 text"), std::string::npos)
            << Export.Err;
    }
    for (const auto& Entry : fs::directory_iterator(Dir.File("w"))) {
        EXPECT_TRUE(Entry.is_directory()) << "written: " << Entry.path();
    }
}

// A world folder given from its parent; both formats side by side, each with
// its own tileset image; blocking tiles carry Tiled's full-tile collision
// rectangle, which alone gives the same cells back; --tiles names the image.
TEST_F(ExportTest, AWorldFolderExportsToBothFormatsWithCollisionShapes) {
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int I) { return GTile{I % 8, I % 8 == 3 || I < 40 ? 2 : 1}; });
    const Loaded Original = Load(Dir.File("w"));
    const RunResult Json = RunTo("wendrake-export", Dir.Path(), "w -o w.tmj");
    ASSERT_EQ(Json.Status, 0) << Json.Err;
    EXPECT_EQ(Json.Out, "wendrake-export: wrote w.tmj (40 x 40 tiles: 1 x 1 maps) and ./w-tiles.png (8 cells)\n");
    const RunResult Tmx = RunTo("wendrake-export", Dir.Path(), "w/Maps/test.area -o w.tmx");
    ASSERT_EQ(Tmx.Status, 0) << Tmx.Err;
    EXPECT_EQ(Tmx.Out, "wendrake-export: wrote w.tmx (40 x 40 tiles: 1 x 1 maps) and ./w-tmx-tiles.png (8 cells)\n");
    EXPECT_FALSE(fs::exists(Dir.File("w/w.tmj"))) << "written where the exporter was started, not in the world";

    const std::string TmxText = GFiles::Read(Dir.File("w.tmx"));
    const std::string JsonText = GFiles::Read(Dir.File("w.tmj"));
    EXPECT_NE(TmxText.find("<image source=\"w-tmx-tiles.png\""), std::string::npos);
    EXPECT_NE(JsonText.find("\"image\": \"w-tiles.png\""), std::string::npos);
    // Tile 3 blocks wherever it is used; the others' blocking cells are paint.
    EXPECT_NE(TmxText.find("  <tile id=\"3\">\n   <properties>\n    <property name=\"kind\" type=\"int\" value=\"2\"/>\n   </properties>\n"
                           "   <objectgroup draworder=\"index\" id=\"2\">\n    <object id=\"1\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>\n"
                           "   </objectgroup>\n  </tile>\n"),
              std::string::npos);
    EXPECT_NE(JsonText.find("{\"id\": 3, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}], \"objectgroup\": "),
              std::string::npos);
    for (const char* File : {"w.tmj", "w.tmx"}) {
        SCOPED_TRACE(File);
        const std::string Back = std::string("back-") + File;
        ASSERT_TRUE(ImportWrote(RunTo("wendrake-import", Dir.Path(), std::string(File) + " -o " + Back + " --no-sprite --open-edges").Status));
        ExpectSameWorld(Load(Dir.File(Back)), Original);
    }
    // The shapes alone, as Tiled's collision editor shows them, block as the property does.
    std::string ShapesOnly = TmxText;
    const std::string Kind = "   <properties>\n    <property name=\"kind\" type=\"int\" value=\"2\"/>\n   </properties>\n";
    for (size_t At = ShapesOnly.find(Kind); At != std::string::npos; At = ShapesOnly.find(Kind)) ShapesOnly.erase(At, Kind.size());
    Dir.Write("shapes.tmx", ShapesOnly);
    ASSERT_TRUE(ImportWrote(RunTo("wendrake-import", Dir.Path(), "shapes.tmx -o back-shapes --no-sprite --open-edges").Status));
    ExpectSameWorld(Load(Dir.File("back-shapes")), Original);

    // Another map on an image that is there already: how to choose is said.
    const RunResult Clash = RunTo("wendrake-export", Dir.Path(), "w -o v.tmj --tiles w-tiles.png");
    EXPECT_EQ(Clash.Status, 1);
    EXPECT_EQ(Clash.Err,
              "wendrake-export: ./w-tiles.png: exists already: give --force to replace it, --tiles IMAGE to name another "
              "tileset image, or -o another file\n");
    const RunResult Chosen = RunTo("wendrake-export", Dir.Path(), "w -o v.tmj --tiles v-own.png");
    EXPECT_EQ(Chosen.Status, 0) << Chosen.Err;
    EXPECT_NE(GFiles::Read(Dir.File("v.tmj")).find("\"image\": \"v-own.png\""), std::string::npos);
    EXPECT_EQ(RunTo("wendrake-export", Dir.Path(), "w -o u.tmj --tiles sub/u.png").Status, 2);
    const RunResult NoWorld = RunTo("wendrake-export", Dir.Path(), "back-shapes/Maps -o n.tmj");
    EXPECT_EQ(NoWorld.Status, 2);
    EXPECT_EQ(NoWorld.Err,
              "wendrake-export: back-shapes/Maps: no Maps/test.area here: it is a world's Maps folder; give the folder that "
              "holds it\n");
    const RunResult Mistyped = RunTo("wendrake-export", Dir.Path(), "bak-shapes -o n.tmj");
    EXPECT_EQ(Mistyped.Status, 2);
    EXPECT_EQ(Mistyped.Err, "wendrake-export: bak-shapes: no such folder\n");
}

TEST_F(ExportTest, TheShippedWorldComesBackCellForCell) {
    const Loaded Shipped = Load(WENDRAKE_SOURCE_DIR);
    ASSERT_GT(Shipped.Size, 0);
    for (const char* Format : {"tmj", "tmx"}) {
        SCOPED_TRACE(Format);
        const RunResult Export = RunTo("wendrake-export", WENDRAKE_SOURCE_DIR, std::string("-o '") + Dir.File("world.") + Format + "'");
        ASSERT_EQ(Export.Status, 0) << Export.Err;
        EXPECT_EQ(Export.Err, "");
        const RunResult Import = RunTo("wendrake-import", Dir.Path(), std::string("world.") + Format + " -o " + Format + " --no-sprite");
        ASSERT_EQ(Import.Status, 0) << Import.Err;
        EXPECT_EQ(Import.Err, "");
        ExpectSameWorld(Load(Dir.File(Format)), Shipped);
        fs::remove(Dir.File("world-tiles.png"));
    }
}

TEST_F(ExportTest, TheExampleIsWhatTheExporterWrites) {
    const std::string Example = WENDRAKE_SOURCE_DIR "/examples/";
    ASSERT_EQ(RunTo("wendrake-import", Dir.Path(), "'" + Example + "meadow.tmj' -o world --no-sprite").Status, 0);
    const RunResult Export = RunTo("wendrake-export", Dir.File("world"), "-o ../meadow.tmj");
    ASSERT_EQ(Export.Status, 0) << Export.Err;
    EXPECT_EQ(GFiles::Read(Dir.File("meadow.tmj")), GFiles::Read(Example + "meadow.tmj"))
        << "examples/meadow.tmj is not what wendrake-export writes for it: export it again";
    const PngImage Written = PngImage::Read(Dir.File("meadow-tiles.png"));
    const PngImage Committed = PngImage::Read(Example + "meadow-tiles.png");
    ASSERT_GT(Written.Width, 0);
    EXPECT_EQ(Written.Width, Committed.Width);
    EXPECT_EQ(Written.Height, Committed.Height);
    EXPECT_TRUE(Written.Rgb == Committed.Rgb) << "examples/meadow-tiles.png differs from the exported tileset";
}

TEST_F(ExportTest, WhatATiledMapCannotHoldIsReportedWhereTheGameReadsIt) {
    // A 2 x 2 area naming a.map twice and then running out of paths; a.map
    // misreads its cell 41, b.map has an empty tile with an index and indices
    // past the 8-cell tileset, one of them blocking.
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int) { return GTile{1, 1}; });
    Dir.Write("w/Maps/test.area", "./Maps/tileset.bmp\n2\n./Maps/a.map ./Maps/b.map\n./Maps/a.map\n");
    std::vector<GTile> A(1600, GTile{2, 1});
    std::string AText = GMapWriter::Text(A);
    AText.replace(AText.find("2:1", 41 * 4), 3, "2 :1");
    Dir.Write("w/Maps/a.map", AText);
    std::vector<GTile> B(1600, GTile{3, 1});
    B[5] = GTile{6, 0};
    B[6] = GTile{6, 0};
    B[80] = GTile{99, 2};
    B[81] = GTile{-4, 1};
    B[82] = GTile{12, 1};  // one past the last cell
    Dir.Write("w/Maps/b.map", GMapWriter::Text(B));
    Dir.WriteBitmap("w/Maps/tileset.bmp", 72, 40, 0x336699);  // 4 whole columns, 2 rows and a half: 12 cells

    const RunResult Export = RunTo("wendrake-export", Dir.File("w"), "-o ../w.tmj");
    ASSERT_EQ(Export.Status, 0) << Export.Err;
    EXPECT_EQ(Export.Err,
              "./Maps/test.area:1:1: warning: the tileset is 72 pixels wide, not a multiple of 16: Tiled's image leaves out its right "
              "8 pixels, which the game never draws\n"
              "./Maps/test.area:1:1: warning: the tileset's last row of cells is 8 pixels high: Tiled's image pads it with black to "
              "whole cells, which importing gives back whole\n"
              "./Maps/test.area:4:1: warning: the map \"./Maps/a.map\" is named again here (map 2, as map 0): Tiled gets a copy, "
              "which importing writes as a map file of its own\n"
              "./Maps/test.area:4:1: warning: the area file has 3 map paths where Size 2 needs 4: the game loads \"./Maps/a.map\" "
              "again for the other 1 map, and Tiled gets copies of it, which importing writes as map files of their own\n"
              "./Maps/a.map:2:5: warning: cell \"2 :1\" is misread as 2:0 and the 1558 cells after it as empty (0:0): Tiled gets "
              "what the game reads\n"
              "./Maps/b.map:1:21: warning: empty tile (kind 0) with index 6: Tiled gets an empty cell, which importing gives back "
              "as 0:0 (2 empty tiles with an index in this map)\n"
              "./Maps/b.map:3:6: warning: tile index -4 is outside the tileset's 12 cells: the game draws nothing there, and Tiled "
              "gets an empty cell (blocking ones stay blocking by the \"wendrake paint\" layer), which importing gives back with index 0 "
              "(1 tile of this map)\n"
              "./Maps/b.map:3:11: warning: tile index 12 is outside the tileset's 12 cells: the game draws nothing there, and Tiled "
              "gets an empty cell (blocking ones stay blocking by the \"wendrake paint\" layer), which importing gives back with index 0 "
              "(1 tile of this map)\n"
              "./Maps/b.map:3:1: warning: tile index 99 is outside the tileset's 12 cells: the game draws nothing there, and Tiled "
              "gets an empty cell (blocking ones stay blocking by the \"wendrake paint\" layer), which importing gives back with index 0 "
              "(1 tile of this map)\n");
    // The world imported back: what the game read, with those losses.
    ASSERT_TRUE(ImportWrote(RunTo("wendrake-import", Dir.Path(), "w.tmj -o back --no-sprite --open-edges").Status));
    const Loaded Back = Load(Dir.File("back"));
    ASSERT_EQ(Back.Size, 2);
    EXPECT_EQ(Back.Maps[0][40].TileIndex, 2);
    EXPECT_EQ(Back.Maps[0][41].TileKind, 0) << "the misread cell, as the game read it";
    EXPECT_EQ(Back.Maps[2][41].TileKind, 0) << "and in the copy";
    EXPECT_EQ(Back.Maps[1][5].TileIndex, 0);
    EXPECT_EQ(Back.Maps[1][80].TileKind, 2);
    EXPECT_EQ(Back.Maps[1][81].TileKind, 0);
    EXPECT_EQ(Back.Maps[1][82].TileIndex, 0) << "an empty Tiled cell, not the id of a tile past the tileset";
    EXPECT_EQ(Back.Maps[1][82].TileKind, 0);
    // A row more for the dark cell that the empty cells of the first map's
    // top row and left column, closed for the first frame, are drawn as.
    EXPECT_EQ(Back.TilesetH, 64);
    EXPECT_EQ(Back.Maps[0][0].TileKind, 2);
}

// The exporter says of a map's cells what the checker's diagnosis finds:
// the cell at fault, each misread one, and where the cells stop.
TEST_F(ExportTest, MisreadAndMissingCellsAreTheCheckersCells) {
    const struct {
        const char* Name;
        std::function<void(std::string&)> Change;  ///< of a map of 1600 "2:1" cells, 40 to a line
        std::string Err;
    } Rows[] = {
        {"nothing after a colon: the cell before is at fault",
         [](std::string& T) { T.replace(41 * 4, 3, "5: "); },
         "./Maps/0-0.map:2:5: warning: cell \"5:\" is misread as 5:2 and the 1558 cells after it as empty (0:0): Tiled "
         "gets what the game reads\n"},
        {"two cells without a colon, each its own",
         [](std::string& T) {
             T.replace(41 * 4, 3, "51 ");
             T.replace(90 * 4, 3, "52 ");
         },
         "./Maps/0-0.map:2:5: warning: cell \"51\" is misread as 51:0: Tiled gets what the game reads\n"
         "./Maps/0-0.map:3:41: warning: cell \"52\" is misread as 52:0: Tiled gets what the game reads\n"},
        {"the file ends early", [](std::string& T) { T.resize(T.size() - 4); },
         "./Maps/0-0.map:40:156: warning: the map has 1599 cells, fewer than 1600: the game reads the rest as empty (0:0), "
         "and so does Tiled\n"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const std::string Name = "m" + std::to_string(&R - Rows);
        WriteWorld(Dir, Name, 1, 4, 2, [](int, int) { return GTile{2, 1}; });
        std::string Text = GFiles::Read(Dir.File(Name + "/Maps/0-0.map"));
        R.Change(Text);
        Dir.Write(Name + "/Maps/0-0.map", Text);
        const RunResult Export = RunTo("wendrake-export", Dir.File(Name), "-o ../" + Name + ".tmj");
        EXPECT_EQ(Export.Status, 0);
        EXPECT_EQ(Export.Err, R.Err);
    }
}

TEST_F(ExportTest, RefusalsWriteNothing) {
    WriteWorld(Dir, "w", 1, 4, 2, [](int, int I) { return GTile{I % 8, 1}; });
    std::vector<GTile> Odd(1600, GTile{1, 1});
    Odd[42] = GTile{1, 3};
    Odd[43] = GTile{1, 3};
    Dir.Write("odd/Maps/m.map", GMapWriter::Text(Odd));
    Dir.WriteTileset("odd/Maps/t.bmp", 4, 2, {});
    Dir.Write("odd/Maps/test.area", "Maps/t.bmp 1 Maps/m.map\n");
    Dir.Write("w.tmx", "mine\n");
    Dir.Write("file", "a file\n");
    Dir.Write("v-tiles.png", "mine\n");
    fs::create_symlink("nowhere.png", Dir.File("d-tmx-tiles.png"));
    struct Row {
        const char* Name;
        const char* Folder;
        const char* Arguments;
        int Status;
        std::string Err;  ///< all of it
    };
    const std::string Usage = "usage: wendrake-export [WORLD | AREA] -o FILE.tmj|FILE.tmx [--force] [--tiles IMAGE]\n";
    const std::vector<Row> Rows = {
        {"a kind the importer cannot give back", "odd", "-o ../odd.tmj", 1,
         "wendrake-export: Maps/m.map:2:9: tile kind 3 (ordinary ground to the game) cannot go into a Tiled map that importing "
         "gives back: the importer knows kinds 0, 1 and 2; make it 1 (2 tiles of this map)\n"},
        {"an area the game cannot load", "w", "Maps/none.area -o ../none.tmj", 1,
         "wendrake-export: Maps/none.area: cannot load the area (the game would exit with status 255); run wendrake-check "
         "Maps/none.area to see why\n"},
        {"a map file there already", "w", "-o ../w.tmx", 1,
         "wendrake-export: ../w.tmx: exists already: give --force to replace it, or -o another file\n"},
        {"a tileset image there already", "w", "-o ../v.tmj", 1,
         "wendrake-export: ../v-tiles.png: exists already: give --force to replace it, --tiles IMAGE to name another tileset "
         "image, or -o another file\n"},
        {"a link to nothing where the tileset image goes", "w", "-o ../d.tmx", 1,
         "wendrake-export: ../d-tmx-tiles.png: exists already: give --force to replace it, --tiles IMAGE to name another "
         "tileset image, or -o another file\n"},
        {"a folder that is a file", "w", "-o ../file/w.tmj", 1, "wendrake-export: ../file: cannot write into it: not a folder\n"},
        {"no output", "w", "", 2, "wendrake-export: -o FILE.tmj or -o FILE.tmx is needed\n"},
        {"another extension", "w", "-o ../w.png", 2, "wendrake-export: the output \"../w.png\" must end in .tmj, .json or .tmx\n"},
    };
    const auto Before = GFiles::Read(Dir.File("w.tmx"));
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const RunResult Export = RunTo("wendrake-export", Dir.File(R.Folder), R.Arguments);
        EXPECT_EQ(Export.Status, R.Status);
        EXPECT_EQ(Export.Err.substr(0, R.Status == 2 ? R.Err.size() : std::string::npos), R.Err);
        if (R.Status == 2) {
            EXPECT_EQ(Export.Err.substr(R.Err.size(), Usage.size()), Usage);
        }
    }
    EXPECT_EQ(GFiles::Read(Dir.File("w.tmx")), Before);
    for (const char* Left : {"odd.tmj", "odd-tiles.png", "none.tmj", "w-tiles.png", "w.png", "v.tmj", "d.tmx", "nowhere.png"}) {
        EXPECT_FALSE(fs::exists(Dir.File(Left))) << Left;
    }
    EXPECT_EQ(GFiles::Read(Dir.File("v-tiles.png")), "mine\n");
    EXPECT_EQ(fs::read_symlink(Dir.File("d-tmx-tiles.png")), "nowhere.png");
    // Nothing half-written lies about either.
    for (const auto& Entry : fs::directory_iterator(Dir.Path())) EXPECT_NE(Entry.path().filename().string()[0], '.');
    // --force replaces the file.
    const RunResult Forced = RunTo("wendrake-export", Dir.File("w"), "-o ../w.tmx --force");
    EXPECT_EQ(Forced.Status, 0) << Forced.Err;
    EXPECT_EQ(Forced.Out, "wendrake-export: wrote ../w.tmx (40 x 40 tiles: 1 x 1 maps) and ../w-tmx-tiles.png (8 cells)\n");
    EXPECT_EQ(GFiles::Read(Dir.File("w.tmx")).rfind("<?xml", 0), 0u);

    // A replacement that fails part of the way (the old image cannot be
    // kept under a backup name, or the new one cannot take its place) leaves
    // both files as they were and nothing hidden, and says which step failed.
    const std::string Map = GFiles::Read(Dir.File("w.tmx")), Image = GFiles::Read(Dir.File("w-tmx-tiles.png"));
    for (const auto& Fault : std::vector<std::pair<std::string, std::string>>{
             {"link:1:eio", "/w-tmx-tiles.png: cannot keep the file it replaces: Input/output error\n"},
             {"rename:1:eio", "/w-tmx-tiles.png: cannot write: Input/output error\n"}}) {
        SCOPED_TRACE(Fault.first);
        const RunResult Failed = RunTo("wendrake-export", Dir.File("w"), "-o ../w.tmx --force", Fault.first);
        EXPECT_EQ(Failed.Status, 1);
        ASSERT_GE(Failed.Err.size(), Fault.second.size());
        EXPECT_EQ(Failed.Err.substr(Failed.Err.size() - Fault.second.size()), Fault.second) << Failed.Err;
        EXPECT_EQ(GFiles::Read(Dir.File("w.tmx")), Map);
        EXPECT_EQ(GFiles::Read(Dir.File("w-tmx-tiles.png")), Image);
        for (const auto& Entry : fs::directory_iterator(Dir.Path())) EXPECT_NE(Entry.path().filename().string()[0], '.');
    }
}

}  // namespace

#endif  // WENDRAKE_HAVE_TOOLS
