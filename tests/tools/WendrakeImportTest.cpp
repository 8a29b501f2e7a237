// WendrakeImportTest.cpp -- wendrake-import run as a process on small Tiled maps: what it writes, warns and refuses.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/GBitmapWriter.h"
#include "support/GFiles.h"
#include "support/GameFixture.h"
#include "tools/ToolProcess.h"
#include "tools/common/GBoxReach.h"
#include "world/GArea.h"

namespace fs = std::filesystem;

namespace {

using RunResult = GProcess::Result;

// Run wendrake-import with `arguments` in folder `cwd`; its output is kept
// apart from `cwd`, so that the folder holds only what the importer wrote.
RunResult RunImport(const std::string& cwd, const std::string& arguments) {
    return RunToolOutput("wendrake-import", arguments, cwd, false);
}

// Every file below `dir` (relative names, sorted) with its contents.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
    std::map<std::string, std::string> Files;
    if (!fs::exists(dir)) return Files;
    for (const auto& Entry : fs::recursive_directory_iterator(dir)) {
        const std::string Name = fs::relative(Entry.path(), dir).string();
        Files[Name] = Entry.is_regular_file() ? GFiles::Read(Entry.path().string()) : "<folder>";
    }
    return Files;
}

// Just the names, for checks on what was left behind (sorted).
std::vector<std::string> NamesUnder(const std::string& dir) {
    std::vector<std::string> Names;
    for (const auto& File : FilesUnder(dir)) Names.push_back(File.first);
    return Names;
}

// A Tiled map to write as JSON or as TMX: one tileset "tiles" (4 x 2 cells of
// tiles.bmp), a layer "ground" and optionally a layer "collision".
struct TiledCase {
    int Width = 40, Height = 40;           ///< tiles
    std::vector<std::uint32_t> Ground;     ///< Width x Height gids; empty: every cell gid 1
    std::vector<std::uint32_t> Collision;  ///< empty: no collision layer
    std::map<int, std::string> Kinds;      ///< tile id -> "kind" property, an int property when numeric
    std::vector<std::string> ExtraLayers;  ///< more drawing layers, every cell gid 1
    std::string JsonTilesets;              ///< further tileset entries, each starting with ", "
    std::string TmxTilesets;               ///< further <tileset> elements
    bool XmlTileData = false;              ///< TMX layers as <tile gid=""/> elements instead of CSV

    std::vector<std::uint32_t> GroundOrDefault() const {
        return Ground.empty() ? std::vector<std::uint32_t>(static_cast<size_t>(Width) * Height, 1) : Ground;
    }
};

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string JsonLayer(const std::string& name, const TiledCase& c, const std::vector<std::uint32_t>& gids) {
    std::string Text = "{\"type\": \"tilelayer\", \"name\": \"" + name + "\", \"width\": " + std::to_string(c.Width) +
                       ", \"height\": " + std::to_string(c.Height) + ", \"data\": [";
    for (size_t I = 0; I < gids.size(); I++) Text += (I ? "," : "") + std::to_string(gids[I]);
    return Text + "]}";
}

std::string AsJson(const TiledCase& c) {
    std::string Text = "{\n\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + std::to_string(c.Width) +
                       ", \"height\": " + std::to_string(c.Height) +
                       ", \"tilewidth\": 16, \"tileheight\": 16, \"infinite\": false,\n\"layers\": [\n" +
                       JsonLayer("ground", c, c.GroundOrDefault());
    for (const std::string& Name : c.ExtraLayers) {
        Text += ",\n" + JsonLayer(Name, c, std::vector<std::uint32_t>(static_cast<size_t>(c.Width) * c.Height, 1));
    }
    if (!c.Collision.empty()) Text += ",\n" + JsonLayer("collision", c, c.Collision);
    Text +=
        "],\n\"tilesets\": [{\"firstgid\": 1, \"name\": \"tiles\", \"tilewidth\": 16, \"tileheight\": 16, "
        "\"columns\": 4, \"tilecount\": 8, \"image\": \"tiles.bmp\", \"imagewidth\": 64, \"imageheight\": 32, "
        "\"tiles\": [";
    bool First = true;
    for (const auto& [Id, Kind] : c.Kinds) {
        Text += std::string(First ? "" : ", ") + "{\"id\": " + std::to_string(Id) +
                ", \"properties\": [{\"name\": \"kind\", " +
                (IsNumber(Kind) ? "\"type\": \"int\", \"value\": " + Kind
                                : "\"type\": \"string\", \"value\": \"" + Kind + "\"") +
                "}]}";
        First = false;
    }
    return Text + "]}" + c.JsonTilesets + "]\n}\n";
}

std::string TmxLayer(const std::string& name, const TiledCase& c, const std::vector<std::uint32_t>& gids) {
    std::string Text = " <layer id=\"1\" name=\"" + name + "\" width=\"" + std::to_string(c.Width) +
                       "\" height=\"" + std::to_string(c.Height) + "\">\n";
    if (c.XmlTileData) {
        Text += "  <data>\n";
        for (std::uint32_t Gid : gids) Text += Gid == 0 ? "   <tile/>\n" : "   <tile gid=\"" + std::to_string(Gid) + "\"/>\n";
        return Text + "  </data>\n </layer>\n";
    }
    Text += "  <data encoding=\"csv\">\n";
    for (size_t I = 0; I < gids.size(); I++) {
        Text += std::to_string(gids[I]);
        if (I + 1 < gids.size()) Text += (I + 1) % c.Width == 0 ? ",\n" : ",";
    }
    return Text + "\n</data>\n </layer>\n";
}

std::string AsTmx(const TiledCase& c) {
    std::string Text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(c.Width) + "\" height=\"" +
        std::to_string(c.Height) +
        "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" "
        "columns=\"4\">\n  <image source=\"tiles.bmp\" width=\"64\" height=\"32\"/>\n";
    for (const auto& [Id, Kind] : c.Kinds) {
        Text += "  <tile id=\"" + std::to_string(Id) + "\"><properties><property name=\"kind\"" +
                (IsNumber(Kind) ? " type=\"int\"" : "") + " value=\"" + Kind + "\"/></properties></tile>\n";
    }
    Text += " </tileset>\n" + c.TmxTilesets + TmxLayer("ground", c, c.GroundOrDefault());
    for (const std::string& Name : c.ExtraLayers) {
        Text += TmxLayer(Name, c, std::vector<std::uint32_t>(static_cast<size_t>(c.Width) * c.Height, 1));
    }
    if (!c.Collision.empty()) Text += TmxLayer("collision", c, c.Collision);
    return Text + "</map>\n";
}

// A BMP of w x h pixels, black, with 16 x 16 squares of the given colours at
// the given pixel positions.
void WriteCells(const std::string& file, int w, int h, const std::vector<std::pair<SDL_Rect, Uint32>>& cells) {
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(w) * h, 0);
    for (const auto& Cell : cells) {
        for (int Y = Cell.first.y; Y < Cell.first.y + Cell.first.h && Y < h; Y++) {
            for (int X = Cell.first.x; X < Cell.first.x + Cell.first.w && X < w; X++) {
                Pixels[static_cast<size_t>(Y) * w + X] = Cell.second;
            }
        }
    }
    EXPECT_TRUE(GBitmapWriter::Save(file, w, h, Pixels)) << file;
}

SDL_Rect Square(int x, int y, int side = 16) {
    SDL_Rect R;
    R.x = static_cast<Sint16>(x);
    R.y = static_cast<Sint16>(y);
    R.w = static_cast<Uint16>(side);
    R.h = static_cast<Uint16>(side);
    return R;
}

// The "index:kind" text of map-file cell (x, y), in tiles.
std::string CellOf(const std::string& mapText, int x, int y) {
    std::istringstream In(mapText);
    std::string Cell;
    for (int I = 0; I <= y * 40 + x && In >> Cell; I++) {
    }
    return Cell;
}

class ImportTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<Uint32> Colours;
        for (int N = 0; N < 8; N++) Colours.push_back(CellColour(N));
        Dir.WriteTileset("tiles.bmp", 4, 2, Colours);
    }

    // The tileset the importer wrote, as a surface (caller frees).
    SDL_Surface* LoadTileset(const std::string& folder) {
        return SDL_LoadBMP((folder + "/Maps/tileset.bmp").c_str());
    }

    TempDir Dir;
};

TEST_F(ImportTest, JsonAndTmxOfOneMapImportToIdenticalFiles) {
    // Two by two game maps, every kind of cell: tiles 0 to 7 and empty cells,
    // a kind property, a collision layer, a flipped tile.
    TiledCase Case;
    Case.Width = Case.Height = 80;
    for (int I = 0; I < 80 * 80; I++) {
        Case.Ground.push_back(static_cast<std::uint32_t>((I * 7 + I / 80) % 9));
        Case.Collision.push_back(I % 11 == 0 ? 3u : 0u);
    }
    Case.Ground[81] = 0x80000003u;
    Case.Kinds = {{1, "2"}, {4, "0"}};
    Dir.Write("map.tmj", AsJson(Case));
    Dir.Write("map.tmx", AsTmx(Case));
    Case.XmlTileData = true;
    Dir.Write("xml.tmx", AsTmx(Case));

    const std::map<std::string, std::string> Outputs = {
        {"map.tmj", "json"}, {"map.tmx", "csv"}, {"xml.tmx", "xml"}};
    for (const auto& [MapFile, Folder] : Outputs) {
        const RunResult Run = RunImport(Dir.Path(), MapFile + " -o " + Folder);
        EXPECT_EQ(Run.Status, 0) << MapFile << ": " << Run.Err;
        EXPECT_EQ(Run.Out, "wendrake-import: wrote " + Folder +
                               "/Maps/test.area: 2 x 2 maps, a tileset of 8 cells (64 x 32 pixels)\n");
    }
    const auto Json = FilesUnder(Dir.File("json"));
    EXPECT_EQ(FilesUnder(Dir.File("csv")), Json);
    EXPECT_EQ(FilesUnder(Dir.File("xml")), Json);
    // Whatever it warns about (empty cells, open edges), the checker finds
    // nothing the game would misread.
    Dir.WriteBitmap("json/Resource/ninja.bmp", 512, 300, 0xFF00FF);
    const ToolRun Check = RunTool("wendrake-check", "", Dir.File("json"));
    EXPECT_EQ(Check.Status, 0) << Check.Text();
    EXPECT_EQ(Check.Lines.back().rfind("0 errors, ", 0), 0u) << Check.Text();
    fs::remove_all(Dir.File("json/Resource"));

    EXPECT_EQ(NamesUnder(Dir.File("json")), (std::vector<std::string>{"Maps", "Maps/0-0.map", "Maps/0-1.map", "Maps/1-0.map",
                                                                      "Maps/1-1.map", "Maps/test.area", "Maps/tileset.bmp"}));
    EXPECT_EQ(Json.at("Maps/test.area"),
              "./Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n");
    // Map r1c0 starts at Tiled cell (0, 40), index 3200: gid (3200 * 7 + 40) % 9 = 3, tile 2.
    EXPECT_EQ(CellOf(Json.at("Maps/1-0.map"), 0, 0), "2:1");
    // Cell 0 is empty in "ground" and set in "collision"; gid 2 (cell 8) and gid 5 (cell 2) carry kinds.
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 0, 0), "0:2");
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 8, 0), "1:2");
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 2, 0), "4:0");
    // Cell (41, 0) of the Tiled map is (1, 0) of map 0-1: gid (41 * 7) % 9 = 8, tile 7.
    EXPECT_EQ(CellOf(Json.at("Maps/0-1.map"), 1, 0), "7:1");
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 1, 1), "2:1");  // flipped gid 3, drawn unflipped
}

TEST_F(ImportTest, CellsFlagsKindsAndCollision) {
    // Each row: a cell of the ground layer, the collision layer's cell there,
    // and the map cell the game gets.
    struct Row {
        const char* Name;
        int X, Y;
        std::uint32_t Ground, Collision;
        const char* Expected;
    };
    const std::vector<Row> Rows = {
        {"tile 2 is cell 2, ordinary", 0, 0, 3, 0, "2:1"},
        {"gid 0 is empty", 1, 0, 0, 0, "0:0"},
        {"horizontal flip dropped", 2, 0, 0x80000003u, 0, "2:1"},
        {"vertical flip dropped", 3, 0, 0x40000003u, 0, "2:1"},
        {"diagonal flip dropped", 4, 0, 0x20000003u, 0, "2:1"},
        {"all four flags dropped", 5, 0, 0xF0000006u, 0, "5:2"},
        {"kind property 2 blocks", 6, 0, 6, 0, "5:2"},
        {"kind property 0 is empty", 7, 0, 8, 0, "7:0"},
        {"string kind property 1", 8, 0, 2, 0, "1:1"},
        {"collision cell blocks", 0, 1, 3, 1, "2:2"},
        {"flipped collision cell blocks", 1, 1, 3, 0x80000000u | 2, "2:2"},
        {"collision blocks a kind-0 tile", 2, 1, 8, 5, "7:2"},
        {"collision on an empty cell", 3, 1, 0, 1, "0:2"},
        {"last tile of the tileset", 39, 39, 8, 0, "7:0"},
    };
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Collision.assign(1600, 0);
    for (const Row& R : Rows) {
        Case.Ground[static_cast<size_t>(R.Y * 40 + R.X)] = R.Ground;
        Case.Collision[static_cast<size_t>(R.Y * 40 + R.X)] = R.Collision;
    }
    Case.Kinds = {{5, "2"}, {7, "0"}, {1, "1"}};
    for (const char* Format : {"json", "tmx"}) {
        SCOPED_TRACE(Format);
        const std::string MapFile = std::string("cells.") + (Format[0] == 'j' ? "tmj" : "tmx");
        Dir.Write(MapFile, Format[0] == 'j' ? AsJson(Case) : AsTmx(Case));
        const RunResult Run = RunImport(Dir.Path(), MapFile + " -o " + Format);
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        const std::string W = "wendrake-import: " + MapFile + ": warning: ";
        EXPECT_EQ(Run.Err, W + "tile 2 of tileset \"tiles\" is flipped or rotated in 3 cells; the game draws it unflipped\n" +
                               W + "tile 5 of tileset \"tiles\" is flipped or rotated in 1 cell; the game draws it unflipped\n" +
                               W + "1 cell is blocking in \"collision\" but empty in \"ground\"; the game draws tileset cell 0 there\n" +
                               W +
                               "3 cells are empty (kind 0); the game never clears the screen, so an empty cell "
                               "shows whatever was drawn there before: give every cell a tile\n");
        const std::string Map = GFiles::Read(Dir.File(std::string(Format) + "/Maps/0-0.map"));
        for (const Row& R : Rows) EXPECT_EQ(CellOf(Map, R.X, R.Y), R.Expected) << R.Name;
        EXPECT_EQ(CellOf(Map, 10, 10), "0:1") << "an untouched cell";
    }
}

TEST_F(ImportTest, SeveralTilesetsWithMarginSpacingAndExternalFilesPackIntoOneBitmap) {
    // "edge": 3 tiles in 2 columns with a 1-pixel margin and 2 pixels of
    // spacing; "far": an external tileset of 4 tiles in a row at firstgid 10,
    // magenta see-through, its tile 3 blocking.
    WriteCells(Dir.File("edge.bmp"), 1 + 16 + 2 + 16 + 1, 1 + 16 + 2 + 16 + 1,
               {{Square(1, 1), 0xFF0000}, {Square(19, 1), 0x00FF00}, {Square(1, 19), 0x0000FF}});
    WriteCells(Dir.File("far.bmp"), 64, 16,
               {{Square(0, 0), 0x111111}, {Square(16, 0), 0x222222}, {Square(32, 0), 0xFF00FF}, {Square(48, 0), 0x444444}, {Square(36, 4, 8), 0x333333}});
    Dir.Write("far.tsx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset name=\"far\" tilewidth=\"16\" tileheight=\"16\" "
              "tilecount=\"4\" columns=\"4\">\n <image source=\"far.bmp\" trans=\"ff00ff\" width=\"64\" height=\"16\"/>\n"
              " <tile id=\"3\"><properties><property name=\"kind\" type=\"int\" value=\"2\"/></properties></tile>\n"
              "</tileset>\n");
    Dir.Write("far.tsj",
              "{\"type\": \"tileset\", \"name\": \"far\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 4, "
              "\"columns\": 4, \"image\": \"far.bmp\", \"imagewidth\": 64, \"imageheight\": 16, "
              "\"transparentcolor\": \"#ff00ff\", "
              "\"tiles\": [{\"id\": 3, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}]}]}\n");
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Ground[1] = 9;   // "edge" tile 0
    Case.Ground[2] = 11;  // "edge" tile 2
    Case.Ground[3] = 12;  // "far" tile 0
    Case.Ground[4] = 15;  // "far" tile 3
    Case.JsonTilesets =
        ", {\"firstgid\": 12, \"source\": \"far.tsj\"}, {\"firstgid\": 9, \"name\": \"edge\", "
        "\"tilewidth\": 16, \"tileheight\": 16, \"margin\": 1, \"spacing\": 2, \"columns\": 2, "
        "\"tilecount\": 3, \"image\": \"edge.bmp\", \"imagewidth\": 36, \"imageheight\": 36}";
    Case.TmxTilesets =
        " <tileset firstgid=\"9\" name=\"edge\" tilewidth=\"16\" tileheight=\"16\" margin=\"1\" "
        "spacing=\"2\" tilecount=\"3\" columns=\"2\">\n  <image source=\"edge.bmp\" width=\"36\" "
        "height=\"36\"/>\n </tileset>\n <tileset firstgid=\"12\" source=\"far.tsx\"/>\n";
    Dir.Write("multi.tmj", AsJson(Case));
    Dir.Write("multi.tmx", AsTmx(Case));
    ASSERT_EQ(RunImport(Dir.Path(), "multi.tmj -o json").Status, 0);
    const RunResult Run = RunImport(Dir.Path(), "multi.tmx -o tmx");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out, "wendrake-import: wrote tmx/Maps/test.area: 1 x 1 maps, a tileset of 15 cells (64 x 64 pixels)\n");
    EXPECT_EQ(FilesUnder(Dir.File("tmx")), FilesUnder(Dir.File("json")));

    const std::string Map = GFiles::Read(Dir.File("tmx/Maps/0-0.map"));
    EXPECT_EQ(CellOf(Map, 0, 0), "0:1");
    EXPECT_EQ(CellOf(Map, 1, 0), "8:1");
    EXPECT_EQ(CellOf(Map, 2, 0), "10:1");
    EXPECT_EQ(CellOf(Map, 3, 0), "11:1");
    EXPECT_EQ(CellOf(Map, 4, 0), "14:2");

    // Cells in firstgid order, four to a row: "tiles" 0-7, "edge" 8-10, "far" 11-14, then black.
    SDL_Surface* Tileset = LoadTileset(Dir.File("tmx"));
    ASSERT_NE(Tileset, nullptr);
    const std::vector<std::pair<int, Uint32>> Expected = {
        {0, CellColour(0)}, {7, CellColour(7)}, {8, 0xFF0000}, {9, 0x00FF00}, {10, 0x0000FF}, {11, 0x111111}, {12, 0x222222}, {13, 0x000000}, {14, 0x444444}, {15, 0x000000}};
    for (const auto& [Cell, Colour] : Expected) {
        EXPECT_EQ(PixelAt(Tileset, (Cell % 4) * 16, (Cell / 4) * 16), Colour) << "cell " << Cell;
        EXPECT_EQ(PixelAt(Tileset, (Cell % 4) * 16 + 15, (Cell / 4) * 16 + 15), Colour) << "cell " << Cell;
    }
    // The see-through magenta became black; the square drawn on it stays.
    EXPECT_EQ(PixelAt(Tileset, 16 + 4 + 2, 48 + 4 + 2), 0x333333u);
    SDL_FreeSurface(Tileset);
}

// The JSON of a one-map world whose tileset is `image`, `columns` x 1 cells
// with `count` tiles.
std::string OneRowTilesetMap(const std::string& image, int columns, int count) {
    std::string Text = AsJson(TiledCase());
    const std::string From = "\"columns\": 4, \"tilecount\": 8, \"image\": \"tiles.bmp\"";
    Text.replace(Text.find(From), From.size(),
                 "\"columns\": " + std::to_string(columns) + ", \"tilecount\": " + std::to_string(count) +
                     ", \"image\": \"" + image + "\"");
    return Text;
}

TEST_F(ImportTest, SeeThroughPixelsComeOutOverBlack) {
    struct Row {
        const char* Image;
        int X, Y;         ///< pixel of the written tileset
        Uint32 Expected;  ///< 0xRRGGBB
    };
    const std::vector<Row> Rows = {
        {"tileset-with-alpha.png", 0, 0, 0xC86432},   // opaque (200, 100, 50)
        {"tileset-with-alpha.png", 12, 9, 0x643219},  // the same at alpha 128
        {"tileset-with-alpha.png", 20, 3, 0x000000},  // white at alpha 0
        {"tileset-paletted-see-through.png", 5, 5, 0x0A141E},
        {"tileset-paletted-see-through.png", 16, 0, 0x000000},  // the see-through palette entry
        {"tileset-paletted-see-through.png", 21, 5, 0x0A141E},
    };
    for (const char* Image : {"tileset-with-alpha.png", "tileset-paletted-see-through.png"}) {
        fs::copy_file(std::string(WENDRAKE_SOURCE_DIR "/tests/data/") + Image, Dir.File(Image));
        const std::string Folder = std::string("out-") + Image;
        Dir.Write(Folder + ".tmj", OneRowTilesetMap(Image, 2, 2));
        const RunResult Run = RunImport(Dir.Path(), Folder + ".tmj -o " + Folder);
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        SDL_Surface* Tileset = LoadTileset(Dir.File(Folder));
        ASSERT_NE(Tileset, nullptr);
        EXPECT_EQ(Tileset->w, 32);
        EXPECT_EQ(Tileset->h, 16);
        for (const Row& R : Rows) {
            if (std::string(R.Image) != Image) continue;
            EXPECT_EQ(PixelAt(Tileset, R.X, R.Y), R.Expected) << Image << " " << R.X << ", " << R.Y;
        }
        SDL_FreeSurface(Tileset);
    }
}

TEST_F(ImportTest, TheTilesetIsNoWiderThanItsTiles) {
    Dir.Write("three.tmj", OneRowTilesetMap("tiles.bmp", 4, 3));
    const RunResult Run = RunImport(Dir.Path(), "three.tmj -o out");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out, "wendrake-import: wrote out/Maps/test.area: 1 x 1 maps, a tileset of 3 cells (48 x 16 pixels)\n");
    SDL_Surface* Tileset = LoadTileset(Dir.File("out"));
    ASSERT_NE(Tileset, nullptr);
    EXPECT_EQ(PixelAt(Tileset, 47, 15), CellColour(2));
    SDL_FreeSurface(Tileset);
}

TEST_F(ImportTest, ErrorsAreReportedAndLeaveTheFolderAsItWas) {
    struct Row {
        const char* Name;
        const char* MapFile;  ///< written as JSON if it ends in "j", else as TMX
        std::function<void(TiledCase&)> Change;
        std::string From, To;  ///< a text replacement in the written map
        std::string Message;   ///< everything after "wendrake-import: "
    };
    auto Size = [](int w, int h) { return [w, h](TiledCase& c) { c.Width = w; c.Height = h; c.Ground.assign(size_t(w) * h, 1); }; };
    auto None = [](TiledCase&) {};
    const std::string CsvHint = " is not read; save the map with Tile Layer Format CSV (Map Properties)";
    const std::vector<Row> Rows = {
        {"missing map", "absent.tmj", None, "", "", "absent.tmj: cannot read: No such file or directory"},
        {"neither JSON nor XML", "m.tmj", None, "{", "hello {", "m.tmj: not a Tiled map: neither JSON (.tmj) nor TMX (.tmx)"},
        {"truncated JSON", "m.tmj", None, "\"orientation\"", "\"orientation", "m.tmj: malformed JSON at byte 33"},
        {"truncated TMX", "m.tmx", None, "</map>", "</ma", "m.tmx: malformed XML at line 50"},
        {"a tileset given as map", "m.tmj", None, "\"type\": \"map\"", "\"type\": \"tileset\"",
         "m.tmj: not a Tiled map: its type is \"tileset\""},
        {"JSON width missing", "m.tmj", None, "\"width\": 40, \"height\": 40, \"tilewidth\"", "\"height\": 40, \"tilewidth\"",
         "m.tmj: map: \"width\" is missing"},
        {"TMX width not a number", "m.tmx", None, "width=\"40\" height=\"40\" tilewidth", "width=\"forty\" height=\"40\" tilewidth",
         "m.tmx: map: attribute \"width\" is not a whole number"},
        {"isometric", "m.tmj", None, "orthogonal", "isometric", "m.tmj: the map is isometric; the game draws orthogonal maps only"},
        {"hexagonal TMX", "m.tmx", None, "orthogonal", "hexagonal", "m.tmx: the map is hexagonal; the game draws orthogonal maps only"},
        {"infinite JSON", "m.tmj", None, "\"infinite\": false", "\"infinite\": true",
         "m.tmj: the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties"},
        {"infinite TMX", "m.tmx", None, "infinite=\"0\"", "infinite=\"1\"",
         "m.tmx: the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties"},
        {"32-pixel tiles", "m.tmj", None, "\"tilewidth\": 16, \"tileheight\": 16, \"infinite\"",
         "\"tilewidth\": 32, \"tileheight\": 32, \"infinite\"", "m.tmj: the map's tiles are 32 x 32 pixels; the game's tiles are 16 x 16"},
        {"not square", "m.tmj", Size(80, 40), "", "", "m.tmj: the map is 80 x 40 tiles; it must be square"},
        {"not a multiple of 40", "m.tmx", Size(50, 50), "", "",
         "m.tmx: the map is 50 x 50 tiles; its side must be a whole number of game maps, a multiple of 40 tiles"},
        {"more maps than the game takes", "m.tmj", None, "\"width\": 40, \"height\": 40, \"tilewidth\"",
         "\"width\": 2600, \"height\": 2600, \"tilewidth\"",
         "m.tmj: the map is 2600 x 2600 tiles; the game takes at most 64 x 64 maps (2560 tiles a side)"},
        {"base64 JSON", "m.tmj", None, "\"data\": [", "\"encoding\": \"base64\", \"data\": [",
         "m.tmj: layer \"ground\": base64" + CsvHint},
        {"zstd JSON", "m.tmj", None, "\"data\": [", "\"encoding\": \"base64\", \"compression\": \"zstd\", \"data\": [",
         "m.tmj: layer \"ground\": base64 with zstd compression" + CsvHint},
        {"zlib TMX", "m.tmx", None, "encoding=\"csv\"", "encoding=\"base64\" compression=\"zlib\"",
         "m.tmx: layer \"ground\": base64 with zlib compression" + CsvHint},
        {"gzip TMX", "m.tmx", None, "encoding=\"csv\"", "encoding=\"base64\" compression=\"gzip\"",
         "m.tmx: layer \"ground\": base64 with gzip compression" + CsvHint},
        {"a cell short", "m.tmj", None, "\"data\": [1,", "\"data\": [", "m.tmj: layer \"ground\" has 1599 cells; a 40 x 40 map has 1600"},
        {"CSV garbage", "m.tmx", None, "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\nx,",
         "m.tmx: layer \"ground\": \"x\" is not a tile id"},
        {"negative JSON id", "m.tmj", None, "\"data\": [1,", "\"data\": [-1,", "m.tmj: layer \"ground\": -1 is not a tile id"},
        {"tile beyond the tileset", "m.tmj", None, "\"data\": [1,", "\"data\": [9,",
         "m.tmj: layer \"ground\": tile id 9 at (0, 0) is in no tileset"},
        {"two drawing layers", "m.tmx", [](TiledCase& c) { c.ExtraLayers = {"trees"}; }, "", "",
         "m.tmx: the map has 2 tile layers besides \"collision\" (\"ground\", \"trees\"); the game draws one tile per "
         "cell: merge them into one layer"},
        {"only a collision layer (any case)", "m.tmj", None, "\"name\": \"ground\"", "\"name\": \"Collision\"",
         "m.tmj: the map has no tile layer to draw"},
        {"two collision layers", "m.tmx", [](TiledCase& c) { c.ExtraLayers = {"collision"}; c.Collision.assign(1600, 0); }, "", "",
         "m.tmx: the map has more than one \"collision\" layer"},
        {"layer narrower than the map", "m.tmj", None, "\"name\": \"ground\", \"width\": 40", "\"name\": \"ground\", \"width\": 20",
         "m.tmj: layer \"ground\" is 20 x 40 tiles; the map is 40 x 40"},
        {"firstgid 0", "m.tmj", None, "\"firstgid\": 1", "\"firstgid\": 0", "m.tmj: tileset \"tiles\": firstgid must be 1 or more"},
        {"no tileset", "m.tmj", None, "\"tilesets\": [{", "\"tilesets\": [], \"unused\": [{", "m.tmj: the map has no tileset"},
        {"32-pixel tileset", "m.tmx", None, "tilewidth=\"16\" tileheight=\"16\" tilecount",
         "tilewidth=\"32\" tileheight=\"32\" tilecount",
         "m.tmx: tileset \"tiles\" has 32 x 32 pixel tiles; the game's tiles are 16 x 16"},
        {"image collection", "m.tmj", None, "\"image\": \"tiles.bmp\", ", "",
         "m.tmj: tileset \"tiles\" is a collection of images; the game needs one tileset image"},
        {"missing image", "m.tmx", None, "tiles.bmp", "gone.png", "gone.png: cannot read: No such file or directory"},
        {"not an image", "m.tmj", None, "tiles.bmp", "m.tmj", "m.tmj: not an image SDL_image reads (Unsupported image format)"},
        {"image too small", "m.tmx", None, "tilecount=\"8\"", "tilecount=\"12\"",
         "tiles.bmp: the image is 64 x 32 pixels, too small for tileset \"tiles\" (12 tiles in 4 columns)"},
        {"image smaller than its margin", "m.tmj", None, "\"columns\": 4, ", "\"margin\": 100, ",
         "tiles.bmp: the image is 64 x 32 pixels, too small for one tile of tileset \"tiles\" (margin 100)"},
        {"bad kind", "m.tmj", [](TiledCase& c) { c.Kinds = {{1, "lava"}}; }, "", "",
         "m.tmj: tileset \"tiles\": tile 1 has kind \"lava\"; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)"},
        {"kind out of range", "m.tmx", [](TiledCase& c) { c.Kinds = {{2, "3"}}; }, "", "",
         "m.tmx: tileset \"tiles\": tile 2 has kind \"3\"; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)"},
        {"missing external tileset", "m.tmj", None, "{\"firstgid\": 1, \"name\"",
         "{\"firstgid\": 1, \"source\": \"gone.tsx\"}, {\"firstgid\": 100, \"name\"",
         "gone.tsx: cannot read: No such file or directory"},
        {"malformed external tileset", "m.tmj", None, "{\"firstgid\": 1, \"name\"", "{\"firstgid\": 1, \"source\": \"m.tmj\"}, {\"name\"",
         "m.tmj: not a Tiled tileset: its type is \"map\""},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TempDir Case;
        std::vector<Uint32> Colours(8, 0x808080);
        Case.WriteTileset("tiles.bmp", 4, 2, Colours);
        TiledCase Map;
        R.Change(Map);
        const std::string File = R.MapFile;
        std::string Text = File.back() == 'j' ? AsJson(Map) : AsTmx(Map);
        if (!R.From.empty()) {
            const size_t At = Text.find(R.From);
            ASSERT_NE(At, std::string::npos) << R.From;
            Text.replace(At, R.From.size(), R.To);
        }
        if (File != "absent.tmj") Case.Write(File, Text);
        // An earlier world in the output folder stays as it was.
        Case.Write("out/Maps/test.area", "an earlier world\n");

        const RunResult Run = RunImport(Case.Path(), File + " -o out");
        EXPECT_EQ(Run.Status, 1);
        EXPECT_EQ(Run.Err, "wendrake-import: " + R.Message + "\n");
        EXPECT_EQ(Run.Out, "");
        EXPECT_EQ(NamesUnder(Case.File("out")), (std::vector<std::string>{"Maps", "Maps/test.area"}));
        EXPECT_EQ(GFiles::Read(Case.File("out/Maps/test.area")), "an earlier world\n");
        // And a folder that did not exist is not made.
        const RunResult Fresh = RunImport(Case.Path(), File + " -o fresh");
        EXPECT_EQ(Fresh.Status, 1);
        EXPECT_FALSE(fs::exists(Case.File("fresh")));
    }
}

TEST_F(ImportTest, TruncatedMapsAndTilesetsAreRefusedNeverCrash) {
    TiledCase Case;
    Case.Kinds = {{1, "2"}};
    Dir.Write("far.tsx",
              "<?xml version=\"1.0\"?>\n<tileset name=\"far\" tilewidth=\"16\" tileheight=\"16\" "
              "tilecount=\"8\" columns=\"4\">\n <image source=\"tiles.bmp\"/>\n</tileset>\n");
    Case.TmxTilesets = " <tileset firstgid=\"9\" source=\"cut.tsx\"/>\n";
    Case.JsonTilesets = ", {\"firstgid\": 9, \"source\": \"cut.tsx\"}";
    const std::string Tsx = GFiles::Read(Dir.File("far.tsx"));
    for (const std::string& Full : {AsJson(Case), AsTmx(Case)}) {
        const bool Json = Full[0] == '{';
        // Every cut ends before the closing bracket or tag, so none is whole.
        const size_t Whole = Json ? Full.rfind('}') : Full.rfind("</map>") + 4;
        for (size_t Cut = 0; Cut < Whole; Cut += Whole / 23 + 1) {
            Dir.Write("cut.tsx", Tsx);
            Dir.Write("cut.map", Full.substr(0, Cut));
            const RunResult Run = RunImport(Dir.Path(), "cut.map -o out");
            EXPECT_EQ(Run.Status, 1) << (Json ? "JSON" : "TMX") << " cut at byte " << Cut;
            EXPECT_EQ(Run.Err.rfind("wendrake-import: cut.", 0), 0u) << Run.Err;
        }
        for (size_t Cut = 0; Cut < Tsx.rfind("</tileset>") + 4; Cut += 9) {
            Dir.Write("cut.tsx", Tsx.substr(0, Cut));
            Dir.Write("cut.map", Full);
            const RunResult Run = RunImport(Dir.Path(), "cut.map -o out");
            EXPECT_EQ(Run.Status, 1) << "tileset cut at byte " << Cut;
            EXPECT_EQ(Run.Err.rfind("wendrake-import: cut.tsx: ", 0), 0u) << Run.Err;
        }
    }
    EXPECT_FALSE(fs::exists(Dir.File("out")));
}

TEST_F(ImportTest, AnUnwritableFolderFailsWithoutLeavingTemporaries) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    // "out/Maps" is a file, so nothing can be written under it.
    Dir.Write("out/Maps", "not a folder\n");
    const RunResult Run = RunImport(Dir.Path(), "m.tmj -o out");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Err, "wendrake-import: out/Maps: cannot write into it: not a folder\n");
    EXPECT_EQ(FilesUnder(Dir.File("out")), (std::map<std::string, std::string>{{"Maps", "not a folder\n"}}));
}

TEST_F(ImportTest, AFolderInTheWayOfTheTilesetStopsTheImportBeforeAnyFileIsReplaced) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    Dir.Write("out/Maps/test.area", "an earlier world\n");
    Dir.Write("out/Maps/tileset.bmp/keep", "");
    const RunResult Run = RunImport(Dir.Path(), "m.tmj -o out");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Err, "wendrake-import: out/Maps/tileset.bmp: cannot write: it is a folder\n");
    EXPECT_EQ(NamesUnder(Dir.File("out")),
              (std::vector<std::string>{"Maps", "Maps/test.area", "Maps/tileset.bmp", "Maps/tileset.bmp/keep"}));
    EXPECT_EQ(GFiles::Read(Dir.File("out/Maps/test.area")), "an earlier world\n");
}

TEST_F(ImportTest, CommandLine) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    const std::string Usage = "usage: wendrake-import TILED_MAP [-o FOLDER]\n";
    struct Row {
        const char* Arguments;
        int Status;
        std::string ErrStart;
    };
    const std::vector<Row> Rows = {
        {"", 2, "wendrake-import: missing operand\n" + Usage},
        {"m.tmj -o", 2, "wendrake-import: option -o needs a value\n" + Usage},
        {"m.tmj --output", 2, "wendrake-import: option --output needs a value\n" + Usage},
        {"m.tmj --force", 2, "wendrake-import: unknown option --force\n" + Usage},
        {"m.tmj -x", 2, "wendrake-import: unknown option -x\n" + Usage},
        {"m.tmj m.tmj", 2, "wendrake-import: too many operands (at most 1)\n" + Usage},
    };
    for (const Row& R : Rows) {
        const RunResult Run = RunImport(Dir.Path(), R.Arguments);
        EXPECT_EQ(Run.Status, R.Status) << R.Arguments;
        EXPECT_EQ(Run.Err.substr(0, R.ErrStart.size()), R.ErrStart) << R.Arguments;
    }
    EXPECT_EQ(RunImport(Dir.Path(), "--help").Out.substr(0, Usage.size()), Usage);
    // With no -o the world goes into the working directory.
    const RunResult Run = RunImport(Dir.Path(), "m.tmj");
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out, "wendrake-import: wrote ./Maps/test.area: 1 x 1 maps, a tileset of 8 cells (64 x 32 pixels)\n");
    EXPECT_EQ(GFiles::Read(Dir.File("Maps/test.area")), "./Maps/tileset.bmp\n1\n./Maps/0-0.map\n");
}

TEST_F(ImportTest, TheExampleImportsIntoAPlayableWorld) {
    const RunResult Run = RunImport(Dir.Path(), "'" WENDRAKE_SOURCE_DIR "/examples/meadow.tmj' -o world");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "") << "no warnings: nothing flipped, no empty cell";
    fs::create_directories(Dir.File("world/Resource"));
    fs::copy_file(WENDRAKE_SOURCE_DIR "/Resource/ninja.bmp", Dir.File("world/Resource/ninja.bmp"));
    const ToolRun Check = RunTool("wendrake-check", "", Dir.File("world"));
    EXPECT_EQ(Check.Status, 0) << Check.Text();
    EXPECT_EQ(Check.Text(), "0 errors, 0 warnings\n");

    ScopedChdir InWorld(Dir.File("world"));
    ASSERT_TRUE(theArea.Load("./Maps/test.area"));
    ASSERT_EQ(theArea.GetSize(), 2);
    constexpr int Side = 2 * MapTiles;  // tiles
    auto KindAt = [](int column, int row) {
        const GTile* Tile = theArea.GetTile(column * TileSize, row * TileSize);
        return Tile != nullptr ? Tile->TileKind : -1;
    };
    for (int Row = 0; Row < Side; Row++) {
        for (int Column = 0; Column < Side; Column++) {
            ASSERT_TRUE(KindAt(Column, Row) == TileKindOrdinary || KindAt(Column, Row) == TileKindBlocking)
                << Column << ", " << Row;
        }
    }
    // Open ground under the player's 64 x 75 box (one pixel more each way, for
    // the first step) at the start, world pixel (320, 240); blocking ground at
    // (0, 0), where the game's very first movement test lands.
    for (int Y = 240; Y <= 240 + 75; Y += 1) {
        for (int X = 320; X <= 320 + 64; X += 1) {
            ASSERT_NE(theArea.GetTile(X, Y)->TileKind, TileKindBlocking) << X << ", " << Y;
        }
    }
    EXPECT_EQ(theArea.GetTile(0, 0)->TileKind, TileKindBlocking);
    // The player's box walks to every walkable tile and never out of the world.
    GBoxReach Reach;
    ASSERT_TRUE(Reach.Run(320, 240));
    EXPECT_EQ(Reach.TouchedTiles(), Reach.WalkableTiles());
    int X = 0, Y = 0;
    EXPECT_FALSE(Reach.LeavesWorld(X, Y)) << X << ", " << Y;
}

}  // namespace

#endif  // WENDRAKE_HAVE_TOOLS
