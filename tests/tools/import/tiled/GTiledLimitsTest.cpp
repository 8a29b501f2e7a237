// GTiledLimitsTest.cpp -- the readers' bounds: one depth for nested groups in both formats, every number bounded before arithmetic, the parsed size of a file, the cells decoded, the tileset files read.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/tiled/GTiledLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/GWorldBuilder.h"
#include "support/GToolError.h"
#include "tests/support/GameFixture.h"

namespace {

// `depth` groups within each other around one tile layer, as JSON or TMX.
std::string NestedJson(int depth) {
    std::string Open, Close;
    for (int I = 1; I <= depth; I++) {
        Open += "{\"type\": \"group\", \"name\": \"g" + std::to_string(I) + "\", \"layers\": [";
        Close += "]}";
    }
    return R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
 "layers": [)" +
           Open + R"({"type": "tilelayer", "name": "ground", "width": 2, "height": 1, "data": [1, 2]})" + Close +
           R"(],
 "tilesets": [{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "tilecount": 2, "columns": 2, "image": "t.bmp"}]})";
}

std::string NestedTmx(int depth) {
    std::string Open, Close;
    for (int I = 1; I <= depth; I++) {
        Open += "<group name=\"g" + std::to_string(I) + "\">";
        Close += "</group>";
    }
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"2\" columns=\"2\"><image source=\"t.bmp\"/></tileset>\n" +
           Open + "<layer name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>" + Close + "\n</map>\n";
}

class GTiledLimitsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Dir.WriteTileset("t.bmp", 2, 1, {CellColour(0), CellColour(1)});
    }

    // "what" of the refusal to read (and, with `build`, to build) `text` as
    // the map `name`; "" when it goes through.
    std::string Refusal(const std::string& name, const std::string& text, bool build = true) {
        const std::string File = Dir.Write(name, text);
        try {
            const GTiledMap Map = GWorldBuilder::ReadMap(File);
            if (build) GWorldBuilder::Build(Map, GWorldBuilder::Options());
        } catch (const GToolError& Error) {
            return Error.what();
        }
        return "";
    }

    TempDir Dir;
};

struct Row {
    const char* Name;
    std::string File;  ///< the map's name: .tmj for JSON, .tmx for TMX
    std::string Text;
    std::string Refusal;  ///< "" where the map imports
};

// `n` elements within each other, as the map's unknown children.
std::string Elements(int n) {
    std::string Open, Close;
    for (int I = 0; I < n; I++) {
        Open += "<x>";
        Close += "</x>";
    }
    return Open + Close + "\n";
}

// Groups went one call deeper each: 20,000 of them (5,000 under ASan)
// overflowed the stack in JSON, while TMX stopped near 100 with a parse error.
TEST_F(GTiledLimitsTest, NestedGroupsStopAtOneDepthInBothFormats) {
    const std::string TooDeep = "group \"g33\": groups nested more than 32 deep; the importer reads at most 32";
    const std::vector<Row> Rows = {
        {"JSON, 32 groups", "m.tmj", NestedJson(32), ""},
        {"TMX, 32 groups", "m.tmx", NestedTmx(32), ""},
        {"JSON, 33 groups", "m.tmj", NestedJson(33), TooDeep},
        {"TMX, 33 groups", "m.tmx", NestedTmx(33), TooDeep},
        {"JSON, 20000 groups", "m.tmj", NestedJson(20000), "the JSON nests lists and objects more than 100 deep, more than the importer reads"},
        // The map's object (1), its "properties" list (2) and the property (3)
        // hold a value of 97 or 98 lists: 100 deep in all, and one more.
        {"JSON nested exactly 100 deep", "m.tmj",
         NestedJson(1).replace(1, 0, "\"properties\": [{\"name\": \"p\", \"value\": " + std::string(97, '[') + std::string(97, ']') + "}], "), ""},
        {"JSON nested 101 deep", "m.tmj",
         NestedJson(1).replace(1, 0, "\"properties\": [{\"name\": \"p\", \"value\": " + std::string(98, '[') + std::string(98, ']') + "}], "),
         "the JSON nests lists and objects more than 100 deep, more than the importer reads"},
        // Brackets in a string are text, past an escaped quote too.
        {"JSON brackets in a string after an escaped quote", "m.tmj",
         NestedJson(1).replace(1, 0, "\"properties\": [{\"name\": \"p\", \"value\": \"a \\\" " + std::string(200, '[') + "\"}], "), ""},
        // The map (1) holding 97 or 98 elements within each other: tinyxml2
        // reads the first, and once gave "malformed XML" for the second.
        {"XML nested exactly 98 deep", "m.tmx", NestedTmx(0).insert(NestedTmx(0).find("</map>"), Elements(97)), ""},
        {"XML nested 99 deep", "m.tmx", NestedTmx(0).insert(NestedTmx(0).find("</map>"), Elements(98)),
         "the XML nests elements more than 98 deep (line 5), more than the importer reads"},
        {"TMX, 20000 groups", "m.tmx", NestedTmx(20000), "the XML nests elements more than 98 deep (line 4), more than the importer reads"},
        {"JSON, 20000 lists in a property", "m.tmj",
         NestedJson(1).replace(1, 0, "\"properties\": [{\"name\": \"p\", \"value\": " + std::string(20000, '[') + std::string(20000, ']') + "}], "),
         "the JSON nests lists and objects more than 100 deep, more than the importer reads"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(Refusal(R.File, R.Text), R.Refusal);
    }
}

// A number at 2^63 - 1 once overflowed the tileset's arithmetic and read
// pixels from outside the image into the game's tileset.
TEST_F(GTiledLimitsTest, EveryNumberIsBoundedBeforeAnyArithmetic) {
    const std::string Json = NestedJson(0);
    const std::string Tmx = NestedTmx(0);
    auto With = [](std::string text, const std::string& from, const std::string& to) {
        const size_t At = text.find(from);
        EXPECT_NE(At, std::string::npos) << from;
        return At == std::string::npos ? text : text.replace(At, from.size(), to);
    };
    const std::string Max = "9223372036854775807";
    const std::vector<Row> Rows = {
        {"JSON width 2^63-1", "m.tmj", With(Json, "\"width\": 2,", "\"width\": " + Max + ","), "map: \"width\" is too large (" + Max + ")"},
        {"TMX width 2^63-1", "m.tmx", With(Tmx, "width=\"2\"", "width=\"" + Max + "\""), "map: attribute \"width\" is too large (" + Max + ")"},
        {"JSON height 2^64-1", "m.tmj", With(Json, "\"height\": 1,", "\"height\": 18446744073709551615,"),
         "map: \"height\" is too large (18446744073709551615)"},
        {"JSON width 1e20", "m.tmj", With(Json, "\"width\": 2,", "\"width\": 1e20,"), "map: \"width\" is too large (1e+20)"},
        {"TMX width of 30 digits", "m.tmx", With(Tmx, "width=\"2\"", "width=\"123456789012345678901234567890\""),
         "map: attribute \"width\" is too large (123456789012345678901234...)"},
        {"JSON margin 2^63-1", "m.tmj", With(Json, "\"columns\": 2,", "\"columns\": 2, \"margin\": " + Max + ","),
         "tileset \"t\": \"margin\" is too large (" + Max + ")"},
        {"JSON spacing 2^63-1", "m.tmj", With(Json, "\"columns\": 2,", "\"columns\": 2, \"spacing\": " + Max + ","),
         "tileset \"t\": \"spacing\" is too large (" + Max + ")"},
        {"JSON columns 2^63-1", "m.tmj", With(Json, "\"columns\": 2,", "\"columns\": " + Max + ","), "tileset \"t\": \"columns\" is too large (" + Max + ")"},
        {"TMX tile count 2^63-1", "m.tmx", With(Tmx, "tilecount=\"2\"", "tilecount=\"" + Max + "\""),
         "tileset \"t\": attribute \"tilecount\" is too large (" + Max + ")"},
        {"TMX firstgid -2^63", "m.tmx", With(Tmx, "firstgid=\"1\"", "firstgid=\"-9223372036854775808\""),
         "map: a tileset: attribute \"firstgid\" is too large (-9223372036854775808)"},
        // At the bound every sum and product is still exact.
        {"JSON margin 2^40", "m.tmj", With(Json, "\"columns\": 2,", "\"columns\": 2, \"margin\": 1099511627776,"),
         "the image is 32 x 16 pixels, too small for tileset \"t\" (2 tiles in 2 columns)"},
        {"JSON columns 2^40", "m.tmj", With(Json, "\"columns\": 2,", "\"columns\": 1099511627776,"),
         "the image is 32 x 16 pixels, too small for tileset \"t\" (2 tiles in 1099511627776 columns)"},
        {"TMX tile count 2^40", "m.tmx", With(Tmx, "tilecount=\"2\"", "tilecount=\"1099511627776\""),
         "the image is 32 x 16 pixels, too small for tileset \"t\" (1099511627776 tiles in 2 columns)"},
        {"JSON spacing 2^40 between tiles the image has no room for", "m.tmj",
         With(Json, "\"columns\": 2,", "\"columns\": 2, \"spacing\": 1099511627776,"),
         "the image is 32 x 16 pixels, too small for tileset \"t\" (2 tiles in 2 columns)"},
        {"JSON spacing 2^40 after the only tile", "m.tmj",
         With(With(With(Json, "\"columns\": 2,", "\"columns\": 1, \"spacing\": 1099511627776,"), "\"tilecount\": 2", "\"tilecount\": 1"),
              "[1, 2]", "[1, 1]"),
         ""},
        {"TMX firstgid 2^40", "m.tmx", With(Tmx, "firstgid=\"1\"", "firstgid=\"1099511627776\""),
         "layer \"ground\": tile id 1 at (0, 0) is in no tileset"},
        // Negative whole numbers where they are read.
        {"a CSV cell of -1", "m.tmx", With(Tmx, ">1,2<", ">-1,2<"), "layer \"ground\": \"-1\" is not a tile id"},
        {"a kind of -2", "m.tmj", With(Json, "\"image\": \"t.bmp\"", "\"image\": \"t.bmp\", \"tiles\": [{\"id\": 0, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": -2}]}]"),
         "tileset \"t\": tile 0 has kind \"-2\"; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)"},
        {"a width of -40", "m.tmj", With(Json, "\"width\": 2,", "\"width\": -40,"), "the map is -40 x 1 tiles; it holds no cells"},
        {"a TMX width of -40", "m.tmx", With(Tmx, "width=\"2\"", "width=\"-40\""), "the map is -40 x 1 tiles; it holds no cells"},
        {"an opacity of 0.5x", "m.tmx", With(Tmx, "<layer name=\"ground\"", "<layer name=\"ground\" opacity=\"0.5x\""),
         "layer \"ground\": attribute \"opacity\" is not a number from 0 to 1"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(Refusal(R.File, R.Text), R.Refusal);
    }
}

// What one file may cost to parse, estimated from its text before any
// parser sees it: tinyxml2 compares each attribute with the ones before it,
// and a parsed JSON value or XML element takes many times its text.
TEST_F(GTiledLimitsTest, AFileIsRefusedBeforeParsingWhereItWouldCostTooMuch) {
    auto Attributes = [](int n) {
        std::string Text = "<?xml version=\"1.0\"?>\n<map";
        for (int I = 0; I < n; I++) Text += " a" + std::to_string(I) + "=\"1\"";
        return Text + "/>\n";
    };
    // 9.6 million empty objects (3 bytes of text each) and 8.4 million empty
    // elements (4 each): each a little over the gigabyte.
    std::string Objects = "{\"type\": \"map\", \"o\": [{}";
    for (int I = 0; I < 9600000; I++) Objects += ",{}";
    Objects += "]}";
    std::string Elements = "<?xml version=\"1.0\"?>\n<map>";
    for (int I = 0; I < 8400000; I++) Elements += "<t/>";
    Elements += "</map>\n";
    const std::vector<Row> Rows = {
        {"64 attributes on one element", "m.tmx", Attributes(64), "map: attribute \"width\" is missing"},
        {"65 attributes on one element", "m.tmx", Attributes(65),
         "the XML element at line 2 has more than 64 attributes, more than the importer reads"},
        {"9.6 million JSON objects", "m.tmj", Objects,
         "reading it would take about 1053 MB of memory, more than the 1024 MB the importer gives one file: save "
         "the tile layers as Base64 (zlib or zstd compressed) in Map Properties"},
        {"8.4 million XML elements", "m.tmx", Elements,
         "reading it would take about 1090 MB of memory, more than the 1024 MB the importer gives "
         "one file: save the tile layers as Base64 (zlib or zstd compressed) in Map Properties"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(Refusal(R.File, R.Text), R.Refusal);
    }
}

// 200 layers of the largest map fit in a few hundred kilobytes of
// compressed text and once took 5 GB; the layers' cells are counted before
// the first is decoded.
TEST_F(GTiledLimitsTest, TileLayersBeyondTheCellBudgetAreRefusedBeforeAnyIsDecoded) {
    auto Layers = [](int n, int side) {
        std::string Text = "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + std::to_string(side) +
                           ", \"height\": " + std::to_string(side) + ", \"tilewidth\": 16, \"tileheight\": 16, \"layers\": [";
        for (int I = 0; I < n; I++) {
            // Data that decodes to no cells at all, should any be decoded.
            Text += std::string(I ? ", " : "") + "{\"type\": \"group\", \"name\": \"g\", \"layers\": [{\"type\": \"tilelayer\", \"name\": \"l" +
                    std::to_string(I) + "\", \"width\": " + std::to_string(side) + ", \"height\": " + std::to_string(side) +
                    ", \"encoding\": \"base64\", \"data\": \"\"}]}";
        }
        // A layer of another size is never decoded, and not counted.
        Text += ", {\"type\": \"tilelayer\", \"name\": \"small\", \"width\": 1, \"height\": 1, \"data\": [1]}";
        return Text + "], \"tilesets\": []}";
    };
    EXPECT_EQ(Refusal("m.tmj", Layers(20, 2560), false), "") << "20 layers of the largest map are read";
    EXPECT_EQ(Refusal("m.tmj", Layers(21, 2560), false),
              "the map's 21 tile layers of 2560 x 2560 tiles hold 137625600 cells in all, more than the 134217728 the importer "
              "reads (20 layers of the largest map, 2560 x 2560 tiles): merge layers, or remove the ones not drawn");
    EXPECT_EQ(Refusal("m.tmj", Layers(83887, 40), false),
              "the map's 83887 tile layers of 40 x 40 tiles hold 134219200 cells in all, more than the 134217728 the importer "
              "reads (20 layers of the largest map, 2560 x 2560 tiles): merge layers, or remove the ones not drawn");
}

// The running count of decoded cells leaves out a layer of another size than
// the map, which is never decoded.
TEST_F(GTiledLimitsTest, ALayerOfAnotherSizeIsNotCountedAmongTheCellsDecoded) {
    std::string Text = NestedJson(0);
    Text.insert(Text.find("],\n \"tilesets\""),
                ", {\"type\": \"tilelayer\", \"name\": \"small\", \"width\": 1, \"height\": 1, \"data\": [1]}, "
                "{\"type\": \"tilelayer\", \"name\": \"again\", \"width\": 2, \"height\": 1, \"data\": [2, 1]}");
    const GTiledMap Map = GWorldBuilder::ReadMap(Dir.Write("m.tmj", Text));
    ASSERT_EQ(Map.Layers.size(), 3u);
    EXPECT_FALSE(Map.Layers[1].Decoded);
    EXPECT_EQ(Map.Layers[1].Cells, 0);
    EXPECT_EQ(Map.DecodedCells, 4);
}

// One external tileset file named again and again is read again each time.
TEST_F(GTiledLimitsTest, TheTilesetFilesOfOneMapAreBoundedTogether) {
    Dir.Write("big.tsx", "<?xml version=\"1.0\"?>\n<tileset name=\"big\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"2\" columns=\"2\">" +
                             std::string(16 << 20, ' ') + "<image source=\"t.bmp\"/></tileset>\n");
    auto Naming = [](int times) {
        std::string Text = NestedTmx(0);
        std::string Entries;
        for (int I = 0; I < times; I++) Entries += " <tileset firstgid=\"" + std::to_string(10 + 2 * I) + "\" source=\"big.tsx\"/>\n";
        return Text.insert(Text.find(" <tileset"), Entries);
    };
    EXPECT_EQ(Refusal("m.tmx", Naming(2)), "");
    EXPECT_EQ(Refusal("m.tmx", Naming(17)),
              "the map's external tileset files hold more than 256 MB in all (a file named again counts again), more than the "
              "importer reads");
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
