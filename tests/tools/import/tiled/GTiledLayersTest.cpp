// GTiledLayersTest.cpp -- one layer walk for both formats: the same map as JSON and as TMX reads the same, and imports from memory as from a folder.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/tiled/GTiledLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledMemoryFiles.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/GWorldBuilder.h"
#include "support/GFiles.h"
#include "support/GToolError.h"
#include "tests/support/GameFixture.h"

namespace {

// A 2 x 2 map with a group (its opacity and a property passed on), an offset
// tile layer, an object layer with a start and a tree, an image layer and a
// hidden, tinted layer; one tileset of 4 tiles, one of them blocking. The
// object layer is drawn moved by an offset.
const std::string Json = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 16,
 "tileheight": 16, "infinite": false, "properties": [{"name": "author", "type": "string", "value": "me"}],
 "layers": [
  {"type": "group", "name": "g", "opacity": 0.5, "properties": [{"name": "p", "value": 1}], "layers": [
    {"type": "tilelayer", "name": "ground", "width": 2, "height": 2, "data": [1, 2, 3, 4], "offsetx": 3,
     "properties": [{"name": "q", "value": "x"}]},
    {"type": "objectgroup", "name": "things", "offsetx": 8, "offsety": 4, "objects": [{"name": "start", "x": 16, "y": 0}, {"name": "tree", "x": 5, "y": 5}]}]},
  {"type": "imagelayer", "name": "sky"},
  {"type": "tilelayer", "name": "top", "visible": false, "width": 2, "height": 2, "data": [0, 0, 0, 1], "tintcolor": "#ff0000"}],
 "tilesets": [{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "tilecount": 4, "columns": 2, "image": "t.bmp",
   "tiles": [{"id": 1, "properties": [{"name": "kind", "type": "int", "value": 2}]},
             {"id": 2, "properties": [{"name": "colour", "value": "red"}]}]}]}
)";

std::string Tmx(const std::string& groundData = "1,2,3,4") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16" infinite="0">
 <properties><property name="author" value="me"/></properties>
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="t.bmp" width="32" height="32"/>
  <tile id="1"><properties><property name="kind" type="int" value="2"/></properties></tile>
  <tile id="2"><properties><property name="colour" value="red"/></properties></tile>
 </tileset>
 <group name="g" opacity="0.5">
  <properties><property name="p" value="1"/></properties>
  <layer name="ground" width="2" height="2" offsetx="3">
   <properties><property name="q" value="x"/></properties>
   <data encoding="csv">)" +
           groundData + R"(</data>
  </layer>
  <objectgroup name="things" offsetx="8" offsety="4"><object name="start" x="16" y="0"/><object name="tree" x="5" y="5"/></objectgroup>
 </group>
 <imagelayer name="sky"/>
 <layer name="top" width="2" height="2" visible="0" tintcolor="#ff0000"><data encoding="csv">0,0,0,1</data></layer>
</map>
)";
}

// "FILE: what" of the importer's refusal to read and build maps/m.tmx from
// `files`; "" when it builds.
std::string Refusal(const GTiledFiles& files) {
    try {
        GWorldBuilder::Build(GWorldBuilder::ReadMap("maps/m.tmx", files), GWorldBuilder::Options(), files);
    } catch (const GToolError& Error) {
        return (Error.File.empty() ? "" : Error.File + ": ") + Error.what();
    }
    return "";
}

class GTiledLayersTest : public DisplayTest {
protected:
    // The map and its tileset image as files in memory, under "maps/".
    GTiledMemoryFiles InMemory(const std::string& name, const std::string& text) {
        GTiledMemoryFiles Files;
        Files.Add("maps/" + name, text);
        Files.Add("maps/t.bmp", GFiles::Read(Dir.WriteTileset("t.bmp", 2, 2, {CellColour(0), CellColour(1), CellColour(2), CellColour(3)})));
        return Files;
    }
    TempDir Dir;
};

TEST_F(GTiledLayersTest, JsonAndTmxOfOneMapReadTheSame) {
    const GTiledMemoryFiles FromJson = InMemory("m.tmj", Json);
    const GTiledMemoryFiles FromTmx = InMemory("m.tmx", Tmx());
    const GTiledMap J = GWorldBuilder::ReadMap("maps/m.tmj", FromJson);
    const GTiledMap T = GWorldBuilder::ReadMap("maps/m.tmx", FromTmx);

    for (const GTiledMap* Map : {&J, &T}) {
        SCOPED_TRACE(Map->File);
        ASSERT_EQ(Map->Layers.size(), 2u);
        const GTiledLayer& Ground = Map->Layers[0];
        EXPECT_EQ(Ground.Name, "ground");
        EXPECT_TRUE(Ground.Visible);
        EXPECT_DOUBLE_EQ(Ground.Opacity, 0.5);  // the group's
        EXPECT_TRUE(Ground.Decoded);
        EXPECT_EQ(Ground.Gids(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
        const GTiledLayer& Top = Map->Layers[1];
        EXPECT_EQ(Top.Name, "top");
        EXPECT_FALSE(Top.Visible);
        EXPECT_EQ(Top.Gids(), (std::vector<std::uint32_t>{0, 0, 0, 1}));
        ASSERT_EQ(Map->Starts.size(), 1u);
        EXPECT_EQ(Map->Starts[0].Layer, "things");
        // Where Tiled shows it: at (16, 0), moved by its layer's offset.
        EXPECT_DOUBLE_EQ(Map->Starts[0].X, 24);
        EXPECT_DOUBLE_EQ(Map->Starts[0].Y, 4);
        ASSERT_EQ(Map->Tilesets.size(), 1u);
        EXPECT_EQ(Map->Tilesets[0].Image, "maps/t.bmp");
        EXPECT_EQ(Map->Tilesets[0].Kinds, (std::map<long long, std::string>{{1, "2"}}));
    }
    EXPECT_EQ(J.Skipped, T.Skipped);
    EXPECT_EQ(J.Skipped, (std::vector<std::string>{
                             "map: property \"author\": the game has no use for it",
                             "group layer \"g\": property \"p\": the game has no use for it",
                             "layer \"ground\": property \"q\": the game has no use for it",
                             "layer \"ground\": its offset: the game draws every layer on the same grid",
                             "object layer \"things\" (1 object): the game has no objects",
                             "image layer \"sky\": the game draws only tiles",
                             "layer \"top\": its tint colour: the game draws tiles as they are",
                             "tileset \"t\": tile property \"colour\" (on 1 tile): the game has no use for it",
                         }));
}

// The importer reads nothing but through its files: the same map imports from
// memory to exactly the world it imports to from a folder.
TEST_F(GTiledLayersTest, AnImportFromMemoryIsTheImportFromAFolder) {
    Dir.Write("maps/m.tmx", Tmx());
    Dir.WriteTileset("maps/t.bmp", 2, 2, {CellColour(0), CellColour(1), CellColour(2), CellColour(3)});
    const GWorld FromDisk = GWorldBuilder::Build(GWorldBuilder::ReadMap(Dir.File("maps/m.tmx")), GWorldBuilder::Options());
    const GTiledMemoryFiles Files = InMemory("m.tmx", Tmx());
    const GWorld FromMemory = GWorldBuilder::Build(GWorldBuilder::ReadMap("maps/m.tmx", Files), GWorldBuilder::Options(), Files);

    ASSERT_EQ(FromMemory.Maps.size(), FromDisk.Maps.size());
    for (size_t I = 0; I < FromDisk.Maps.size(); I++) {
        EXPECT_EQ(FromMemory.Maps[I].Name, FromDisk.Maps[I].Name);
        EXPECT_EQ(FromMemory.Maps[I].Text, FromDisk.Maps[I].Text);
    }
    EXPECT_EQ(FromMemory.Area.Text, FromDisk.Area.Text);
    EXPECT_EQ(FromMemory.TilesetWidth, FromDisk.TilesetWidth);
    EXPECT_TRUE(FromMemory.TilesetPixels == FromDisk.TilesetPixels);
    EXPECT_EQ(FromMemory.Warnings, FromDisk.Warnings);
    EXPECT_EQ(FromMemory.Notes, FromDisk.Notes);
    // What the map names but was not given cannot be read.
    GTiledMemoryFiles Alone;
    Alone.Add("maps/m.tmx", Tmx());
    EXPECT_EQ(Refusal(Alone), "maps/m.tmx names t.bmp: not among the files given (looked for maps/t.bmp)");
}

// The start object by the names, types and classes maps give it, in any
// case and with spaces, dashes, underscores or nothing between the words;
// other names are other objects.
TEST(GTiledLayers, TheStartGoesByItsUsualNames) {
    for (const char* Name : {"start", "Start", "player-start", "player_start", "Player Start", "PLAYERSTART", "spawn", "Spawn Point",
                             "spawn_point", "spawnpoint", "starting point", "Starting-Point"}) {
        EXPECT_TRUE(GTiledLayers::IsStart(Name, "")) << Name;
        EXPECT_TRUE(GTiledLayers::IsStart("", Name)) << Name;
    }
    for (const char* Name : {"", "restart", "start2", "spawner", "player", "end point", "respawn"}) {
        EXPECT_FALSE(GTiledLayers::IsStart(Name, "")) << Name;
    }
}

// The builder's own defaults: the smallest scale at which the tiles are
// whole cells (8-pixel tiles at 2), and no crop for a start too far in.
TEST_F(GTiledLayersTest, ByDefaultAMapIsDrawnAtTheSmallestWholeScaleAndNotCropped) {
    std::string Ground;
    for (int I = 0; I < 30 * 4; I++) Ground += std::string(I ? "," : "") + std::to_string(1 + I % 4);
    const std::string Map = R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="30" height="4" tilewidth="8" tileheight="8" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="16" columns="4"><image source="t.bmp"/></tileset>
 <layer name="ground" width="30" height="4"><data encoding="csv">)" +
                            Ground + R"(</data></layer>
 <objectgroup name="o"><object name="start" x="200" y="8"><point/></object></objectgroup>
</map>
)";
    const GTiledMemoryFiles Files = InMemory("m.tmx", Map);
    const GWorld World = GWorldBuilder::Build(GWorldBuilder::ReadMap("maps/m.tmx", Files), GWorldBuilder::Options(), Files);
    EXPECT_EQ(World.Placement.Scale, 2);
    EXPECT_EQ(World.Placement.TileCells, 1);
    EXPECT_EQ(World.Placement.CropLeft, 0);
    EXPECT_FALSE(World.Placement.StartHonoured);
    ASSERT_FALSE(World.Warnings.empty());
    EXPECT_NE(World.Warnings[0].find("cannot be honoured"), std::string::npos) << World.Warnings[0];
}

// A group's offset is passed on to the layers in it, added to their own, and
// its visibility too: a tile layer in a hidden group is hidden, however it is
// marked itself.
TEST_F(GTiledLayersTest, AGroupPassesItsOffsetAndVisibilityOnInBothFormats) {
    const std::string J = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 16,
 "tileheight": 16, "infinite": false, "layers": [
  {"type": "tilelayer", "name": "ground", "width": 2, "height": 2, "data": [1, 1, 1, 1]},
  {"type": "group", "name": "g", "offsetx": 8, "offsety": 16, "layers": [
    {"type": "objectgroup", "name": "collision", "offsetx": 2, "offsety": 3, "objects": [{"x": 0, "y": 0, "width": 4, "height": 4}]},
    {"type": "objectgroup", "name": "o", "objects": [{"name": "start", "x": 1, "y": 2, "point": true}]}]},
  {"type": "group", "name": "hid", "visible": false, "layers": [
    {"type": "tilelayer", "name": "deco", "visible": true, "width": 2, "height": 2, "data": [2, 2, 2, 2]}]}],
 "tilesets": [{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "tilecount": 4, "columns": 2, "image": "t.bmp"}]})";
    const std::string X = R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2"><image source="t.bmp"/></tileset>
 <layer name="ground" width="2" height="2"><data encoding="csv">1,1,1,1</data></layer>
 <group name="g" offsetx="8" offsety="16">
  <objectgroup name="collision" offsetx="2" offsety="3"><object x="0" y="0" width="4" height="4"/></objectgroup>
  <objectgroup name="o"><object name="start" x="1" y="2"><point/></object></objectgroup>
 </group>
 <group name="hid" visible="0"><layer name="deco" visible="1" width="2" height="2"><data encoding="csv">2,2,2,2</data></layer></group>
</map>
)";
    for (const auto& [Name, Text] : {std::make_pair(std::string("m.tmj"), J), std::make_pair(std::string("m.tmx"), X)}) {
        SCOPED_TRACE(Name);
        const GTiledMemoryFiles Files = InMemory(Name, Text);
        const GTiledMap Map = GWorldBuilder::ReadMap("maps/" + Name, Files);
        ASSERT_EQ(Map.CollisionObjects.size(), 1u);
        EXPECT_DOUBLE_EQ(Map.CollisionObjects[0].OffsetX, 10);
        EXPECT_DOUBLE_EQ(Map.CollisionObjects[0].OffsetY, 19);
        ASSERT_EQ(Map.Starts.size(), 1u);
        EXPECT_DOUBLE_EQ(Map.Starts[0].X, 9);
        EXPECT_DOUBLE_EQ(Map.Starts[0].Y, 18);
        ASSERT_EQ(Map.Layers.size(), 2u);
        EXPECT_TRUE(Map.Layers[0].Visible);
        EXPECT_FALSE(Map.Layers[1].Visible) << "deco, in a hidden group";
        const GWorld World = GWorldBuilder::Build(Map, GWorldBuilder::Options(), Files);
        EXPECT_NE(std::find(World.Skipped.begin(), World.Skipped.end(), "layer \"deco\" is hidden: the game draws only what Tiled shows"),
                  World.Skipped.end());
        EXPECT_EQ(World.Source.Layers, (std::vector<std::string>{"ground", "collision"}));
    }
}

// A JSON layer's list of cells is taken out of the document as it is parsed
// (GTiledJsonReader) and read as the list itself is: each row a layer's
// "data" in a 2 x 2 map, in a group or not, with what the map reads of it.
TEST_F(GTiledLayersTest, AJsonLayersCellsReadAsTheirListDoes) {
    const std::string Tiles = R"(, "tilesets": [{"firstgid": 1, "name": "t", "tilewidth": 16, "tileheight": 16, "tilecount": 4,
      "columns": 2, "image": "t.bmp", "tiles": [{"id": 1, "properties": [{"name": "kind", "value": {"data": [7, "x"]}}]}]}]})";
    auto InGroup = [](const std::string& layer) { return R"({"type": "group", "name": "g", "layers": [)" + layer + "]}"; };
    auto Layer = [](const std::string& data) {
        return R"({"type": "tilelayer", "name": "ground", "width": 2, "height": 2, )" + data + "}";
    };
    const struct {
        const char* Name;
        std::string Layers;
        std::string Said;  ///< the refusal; "" where it reads
        std::vector<std::uint32_t> Gids = {};
    } Rows[] = {
        {"a list", Layer(R"("data": [1, 2, 3, 4])"), "", {1, 2, 3, 4}},
        {"in a group in a group", InGroup(InGroup(Layer(R"("data": [4, 3, 2, 1])"))), "", {4, 3, 2, 1}},
        {"a cell that is an object", Layer(R"("data": [1, {"b": [2], "a": 1}, 3, 4])"),
         "maps/m.tmj: layer \"ground\": {\"a\":1,\"b\":[2]} is not a tile id"},
        {"a cell that is a list", Layer(R"("data": [1, 2, [3, [4]], 4])"), "maps/m.tmj: layer \"ground\": [3,[4]] is not a tile id"},
        {"a cell of no whole number", Layer(R"("data": [1, 2.5, 3, 4])"), "maps/m.tmj: layer \"ground\": 2.5 is not a tile id"},
        {"a cell past 32 bits", Layer(R"("data": [4294967296, 1, 3, 4])"), "maps/m.tmj: layer \"ground\": 4294967296 is not a tile id"},
        {"a cell past 64 bits", Layer(R"("data": [1, 18446744073709551615, 3, 4])"),
         "maps/m.tmj: layer \"ground\": 18446744073709551615 is not a tile id"},
        {"the first of two cells that are none", Layer(R"("data": [1, -1, "x", 4])"), "maps/m.tmj: layer \"ground\": -1 is not a tile id"},
        {"a cell that is none after one cell too many", Layer(R"("data": [1, 2, 3, 4, 1, "x"])"),
         "maps/m.tmj: layer \"ground\" has more than 4 cells; a 2 x 2 map has 4"},
        {"one cell too few", Layer(R"("data": [1, 2, 3])"), "maps/m.tmj: layer \"ground\" has 3 cells; a 2 x 2 map has 4"},
        {"a list named twice: the last", Layer(R"("data": [9, 9], "data": [2, 2, 2, 2])"), "", {2, 2, 2, 2}},
        {"data that is no list", Layer(R"("data": 5)"), "maps/m.tmj: layer \"ground\": \"data\" is not a list"},
        {"a list given as base64", Layer(R"("encoding": "base64", "data": [1, 2, 3, 4])"),
         "maps/m.tmj: layer \"ground\": \"data\" is not a base64 string"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const std::string Map = R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 16,
          "tileheight": 16, "infinite": false, "layers": [)" +
                                R.Layers + "]" + Tiles;
        const GTiledMemoryFiles Files = InMemory("m.tmj", Map);
        std::string Said;
        std::vector<std::uint32_t> Gids;
        try {
            const GTiledMap Read = GWorldBuilder::ReadMap("maps/m.tmj", Files);
            if (!Read.Layers.empty()) Gids = Read.Layers[0].Gids();
            GWorldBuilder::Build(Read, GWorldBuilder::Options(), Files);
        } catch (const GToolError& Error) {
            Said = Error.File + ": " + Error.what();
        }
        if (R.Said.empty()) {
            EXPECT_EQ(Gids, R.Gids);
            // The property's value holds a "data" list of its own, which is
            // none of the layers' and stays as it is written.
            EXPECT_EQ(Said,
                      "maps/m.tmj: tileset \"t\": tile 1 has kind \"{\"data\":[7,\"x\"]}\"; kind must be 0 (empty), 1 "
                      "(ordinary) or 2 (blocking)");
        } else {
            EXPECT_EQ(Said, R.Said);
        }
    }
}

// A CSV layer holding more cells than the map is refused, never cut to size.
TEST_F(GTiledLayersTest, ACsvLayerWithMoreCellsThanTheMapIsRefused) {
    EXPECT_EQ(Refusal(InMemory("m.tmx", Tmx("1,2,3,4,1"))), "maps/m.tmx: layer \"ground\" has more than 4 cells; a 2 x 2 map has 4");
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
