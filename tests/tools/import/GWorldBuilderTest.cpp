// GWorldBuilderTest.cpp -- the builder's layers decoded, stacked and forgotten one at a time: the world they make is the world of every layer stacked at once, its refusals the same, in reading order.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GWorldBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledMemoryFiles.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/common/GSourceRecord.h"
#include "support/GFiles.h"
#include "support/GToolError.h"
#include "tests/support/GameFixture.h"

namespace {

// A tile layer of a test map: its cells (global tile ids with their flags).
struct TileLayer {
    std::string Name;
    std::vector<std::uint32_t> Gids;
    double Opacity = 1;
};

// A JSON map of `w` x `h` tiles of `side` pixels over tileset "t" (4 x 2
// tiles of t.bmp: tile 1 blocks, tile 2 is of kind 0, tile 3 is walkable,
// tile 4 blocks by a shape over its left half, tile 5's animation starts
// with tile 6, tile 7's with tile 9, which it does not have), its layers
// bottom first, then `more` (further layers' JSON, each after a comma).
std::string MapJson(int w, int h, const std::vector<TileLayer>& layers, const std::string& more = "", int side = 16) {
    std::string Text = "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + std::to_string(w) + ", \"height\": " +
                       std::to_string(h) + ", \"tilewidth\": " + std::to_string(side) + ", \"tileheight\": " + std::to_string(side) +
                       ", \"infinite\": false, \"layers\": [";
    for (size_t L = 0; L < layers.size(); L++) {
        Text += std::string(L ? ", " : "") + "{\"type\": \"tilelayer\", \"name\": \"" + layers[L].Name + "\", \"width\": " + std::to_string(w) +
                ", \"height\": " + std::to_string(h) + ", \"opacity\": " + std::to_string(layers[L].Opacity) + ", \"data\": [";
        for (size_t I = 0; I < layers[L].Gids.size(); I++) Text += (I ? "," : "") + std::to_string(layers[L].Gids[I]);
        Text += "]}";
    }
    const std::string S = std::to_string(side);
    return Text + more + "], \"tilesets\": [{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": " + S + ", \"tileheight\": " + S +
           ", \"columns\": 4, \"tilecount\": 8, \"image\": \"t.bmp\", \"tiles\": ["
           "{\"id\": 1, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}]},"
           "{\"id\": 2, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 0}]},"
           "{\"id\": 3, \"properties\": [{\"name\": \"collides\", \"type\": \"bool\", \"value\": false}]},"
           "{\"id\": 4, \"objectgroup\": {\"objects\": [{\"x\": 0, \"y\": 0, \"width\": " +
           std::to_string(side / 2) + ", \"height\": " + S +
           "}]}},"
           "{\"id\": 5, \"animation\": [{\"tileid\": 6, \"duration\": 100}]},"
           "{\"id\": 7, \"animation\": [{\"tileid\": 9, \"duration\": 100}]}]}]}\n";
}

// A tile object of `gid` with its top-left at map pixel (x, y), `size` a side.
std::string TileObjects(const std::string& name, std::uint32_t gid, double x, double y, double size) {
    return ", {\"type\": \"objectgroup\", \"name\": \"" + name + "\", \"objects\": [{\"gid\": " + std::to_string(gid) +
           ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y + size) + ", \"width\": " + std::to_string(size) +
           ", \"height\": " + std::to_string(size) + "}]}";
}

// The world's files and what the builder said, for comparing two builds.
std::string Everything(const GWorld& w) {
    std::string All = w.Area.Text;
    for (const GWorld::File& M : w.Maps) All += M.Name + "\n" + M.Text;
    All += std::to_string(w.TilesetWidth) + "x" + std::to_string(w.TilesetHeight) + " " + std::to_string(w.CellCount) + "\n";
    for (std::uint32_t P : w.TilesetPixels) All += std::to_string(P) + ",";
    for (const auto* Lines : {&w.Warnings, &w.Skipped, &w.Notes}) {
        for (const std::string& L : *Lines) All += "\n" + L;
    }
    return All + "\n" + w.Source.Text();
}

class GWorldBuilderTest : public DisplayTest {
protected:
    GTiledMemoryFiles Files(const std::string& map, int side = 16) {
        GTiledMemoryFiles F;
        F.Add("m.tmj", map);
        std::vector<Uint32> Colours;
        for (int N = 0; N < 8; N++) Colours.push_back(CellColour(N));
        F.Add("t.bmp", GFiles::Read(Dir.WriteTileset("t" + std::to_string(side) + ".bmp", 4 * side / 16, 2 * side / 16, Colours)));
        return F;
    }

    // The world built with the layers one at a time and with every layer at
    // once (a tree of one stack: GLayerStacks is full at once), or, for a
    // map refused, "refused: FILE: what".
    std::pair<std::string, std::string> BothWays(const std::string& map, GWorldBuilder::Options options = GWorldBuilder::Options(),
                                                 int side = 16) {
        const GTiledMemoryFiles F = Files(map, side);
        std::string Ways[2];
        for (int All = 0; All < 2; All++) {
            options.StackNodes = All ? 1 : 0;
            try {
                Ways[All] = Everything(GWorldBuilder::Build(GWorldBuilder::ReadMap("m.tmj", F), options, F));
            } catch (const GToolError& Error) {
                Ways[All] = "refused: " + Error.File + ": " + Error.what();
            }
        }
        return {Ways[0], Ways[1]};
    }
    TempDir Dir;
};

// Random stacks of every kind of tile the rule tells apart, flipped and
// see-through, with tile objects between the layers and a collision layer,
// 70 layers of them (past the record's 62 marks), at 16 and 32 pixels a tile,
// at --scale 2 and cropped to a start: the same world either way.
TEST_F(GWorldBuilderTest, LayersStackedOneAtATimeMakeTheWorldOfEveryLayerAtOnce) {
    std::mt19937 Random(31);
    auto Layer = [&](const std::string& name, int cells, int spread) {
        TileLayer L{name, {}, Random() % 3 == 0 ? 0.5 : 1.0};
        for (int I = 0; I < cells; I++) {
            std::uint32_t Gid = Random() % spread == 0 ? 0 : 1 + Random() % 7;  // never tile 7, whose animation is broken
            if (Gid == 8) Gid = 7;
            if (Gid != 0 && Random() % 5 == 0) Gid |= (Random() % 8) << 29;
            L.Gids.push_back(Gid);
        }
        return L;
    };
    const struct {
        const char* Name;
        int W, H, Layers, Side;
        std::string More;
        GWorldBuilder::Options Options;
    } Rows[] = {
        {"a few layers", 45, 41, 4, 16, "", {}},
        {"tile objects between them", 30, 30, 3, 16, TileObjects("things", 4, 40, 40, 40) + TileObjects("more", 0x80000003u, 3, 5, 16), {}},
        {"70 layers", 12, 12, 70, 16, "", {}},
        {"32-pixel tiles", 20, 20, 3, 32, "", {}},
        {"at --scale 2, cropped to a start", 30, 30, 3, 16, ", {\"type\": \"objectgroup\", \"name\": \"o\", \"objects\": [{\"name\": \"start\", \"x\": 400, \"y\": 300}]}", {0, false, 2, true, 0}},
        {"with open edges", 40, 40, 2, 16, "", {0, true, 0, false, 0}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::vector<TileLayer> Layers;
        for (int L = 0; L < R.Layers; L++) Layers.push_back(Layer(L == 1 ? "collision" : "l" + std::to_string(L), R.W * R.H, 2 + L % 4));
        const auto [OneAtATime, AllAtOnce] = BothWays(MapJson(R.W, R.H, Layers, R.More, R.Side), R.Options, R.Side);
        EXPECT_EQ(OneAtATime.rfind("refused", 0), std::string::npos) << OneAtATime.substr(0, 300);
        EXPECT_TRUE(OneAtATime == AllAtOnce) << OneAtATime.substr(0, 300) << "\n----\n"
                                             << AllAtOnce.substr(0, 300);
    }
}

// A map the stacking refuses is refused where a walk through the cells in
// reading order, every layer of each bottom to top, meets the fault first,
// though the layers are stacked one after the other; the same goes for the
// first animated tile the warning names.
TEST_F(GWorldBuilderTest, WhatTheStackingRefusesOrWarnsAboutIsTheFirstInReadingOrder) {
    std::vector<std::uint32_t> Ground(40 * 40, 1), Top(40 * 40, 0);
    const struct {
        const char* Name;
        std::vector<std::pair<int, std::uint32_t>> GroundCells, TopCells;  ///< (cell, gid)
        std::string Said;                                                  ///< the refusal, or the warning about animated tiles
        std::string More = std::string();                                  ///< further layers
    } Rows[] = {
        {"an upper layer's tile in no tileset, before a lower one's", {{90, 20}}, {{85, 30}}, "refused: m.tmj: layer \"top\": tile id 30 at (5, 2) is in no tileset"},
        {"a lower layer's in the same cell comes first", {{85, 20}}, {{85, 30}}, "refused: m.tmj: layer \"ground\": tile id 20 at (5, 2) is in no tileset"},
        {"a broken animation after a tile in no tileset", {{85, 8}}, {{84, 30}}, "refused: m.tmj: layer \"top\": tile id 30 at (4, 2) is in no tileset"},
        {"a broken animation first", {{84, 8}}, {{85, 30}}, "refused: m.tmj: tileset \"t\": tile 7's animation starts with a tile the tileset does not have"},
        {"the first animated tile in reading order", {{90, 6}, {95, 6}}, {{87, 6}}, "3 cells show animated tiles, the first at (7, 2) of layer \"top\""},
        // A tile object's animated tile is counted first, where it lies.
        {"an animated tile object's first", {{90, 6}}, {{87, 6}}, "3 cells show animated tiles, the first at (20, 20) of layer \"things\"", TileObjects("things", 6, 320, 320, 16)},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::vector<std::uint32_t> G = Ground, T = Top;
        for (const auto& [Cell, Gid] : R.GroundCells) G[static_cast<size_t>(Cell)] = Gid;
        for (const auto& [Cell, Gid] : R.TopCells) T[static_cast<size_t>(Cell)] = Gid;
        const auto [OneAtATime, AllAtOnce] = BothWays(MapJson(40, 40, {{"ground", G}, {"top", T}}, R.More));
        EXPECT_EQ(OneAtATime, AllAtOnce);
        if (R.Said.rfind("refused", 0) == 0) {
            EXPECT_EQ(OneAtATime, R.Said);
        } else {
            EXPECT_NE(OneAtATime.find(R.Said), std::string::npos) << OneAtATime.substr(OneAtATime.find('\n'), 400);
        }
    }
}

// More distinct stacks than the game's tileset holds are refused in reading
// order too: at the composite that does not fit, or at a tile in no tileset
// before it.
TEST_F(GWorldBuilderTest, TooManyCompositesAreRefusedWhereReadingMeetsThemAsAFaultBeforeThemIs) {
    // Four layers of the five tiles of distinct cells in all 8 flips: a
    // stack of its own in every one of 260 x 260 cells, past the tileset's
    // 65536 cells.
    const std::uint32_t Five[] = {1, 2, 4, 5, 6};
    std::vector<TileLayer> Layers = {{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}};
    for (int I = 0; I < 260 * 260; I++) {
        int Rest = I;
        for (TileLayer& L : Layers) {
            L.Gids.push_back(Five[Rest % 40 % 5] | (static_cast<std::uint32_t>(Rest % 40 / 5) << 29));
            Rest /= 40;
        }
    }
    const std::string TooMany =
        "refused: m.tmj: the map's 8 tiles and its distinct stacks, flipped or see-through tiles (65528 so far) make more "
        "tileset cells than the 65536 the game's tileset can hold: use fewer distinct combinations";
    auto [OneAtATime, AllAtOnce] = BothWays(MapJson(260, 260, Layers));
    EXPECT_EQ(OneAtATime, TooMany);
    EXPECT_EQ(AllAtOnce, TooMany);
    // A tile in no tileset far past where the composites run out: still too many.
    Layers[3].Gids[259 * 260 + 259] = 40;
    std::tie(OneAtATime, AllAtOnce) = BothWays(MapJson(260, 260, Layers));
    EXPECT_EQ(OneAtATime, TooMany);
    EXPECT_EQ(AllAtOnce, TooMany);
    // One in the first row: that one.
    Layers[3].Gids[7] = 40;
    std::tie(OneAtATime, AllAtOnce) = BothWays(MapJson(260, 260, Layers));
    EXPECT_EQ(OneAtATime, "refused: m.tmj: layer \"d\": tile id 40 at (7, 0) is in no tileset");
    EXPECT_EQ(AllAtOnce, OneAtATime);
}

// An object layer of one rectangle, map pixels.
std::string Rectangle(const std::string& layer, double x, double y, double w, double h) {
    return ", {\"type\": \"objectgroup\", \"name\": \"" + layer + "\", \"objects\": [{\"x\": " + std::to_string(x) +
           ", \"y\": " + std::to_string(y) + ", \"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) + "}]}";
}

// The record beside the world names, for each of its cells, the layer that
// decided it: a collision tile layer over any tile (the first of two), over
// a collision object layer; the first of two object layers; a lower layer's
// tile where the one above it says nothing; past the 62nd layer, '?'. It
// covers the map and no more: the padding right of it is no cell of the map.
TEST_F(GWorldBuilderTest, TheRecordNamesTheLayerThatDecidedEachCell) {
    std::vector<std::uint32_t> Ground(30 * 30, 1), Top(30 * 30, 0), Collision(30 * 30, 0), Second(30 * 30, 0);
    auto At = [](int x, int y) { return static_cast<size_t>(y * 30 + x); };
    Collision[At(5, 5)] = Second[At(5, 5)] = 1;  // both collision tile layers
    Second[At(6, 5)] = 1;                        // the second alone
    Collision[At(7, 5)] = 1;                     // a collision tile layer and an object layer
    Ground[At(9, 5)] = 2;                        // blocking (kind 2), under a tile that says nothing
    Top[At(9, 5)] = 1;
    Ground[At(10, 5)] = 2;  // blocking, under a walkable one ("collides" false)
    Top[At(10, 5)] = 4;
    const std::string Objects = Rectangle("walls", 7 * 16 + 1, 5 * 16 + 1, 30, 14) + Rectangle("collisions", 8 * 16 + 1, 5 * 16 + 1, 14, 14);
    const GTiledMemoryFiles F = Files(MapJson(30, 30, {{"ground", Ground}, {"top", Top}, {"collision", Collision}, {"Collision", Second}}, Objects));
    const GWorld World = GWorldBuilder::Build(GWorldBuilder::ReadMap("m.tmj", F), GWorldBuilder::Options(), F);
    const GSourceRecord& R = World.Source;
    EXPECT_EQ(R.Layers, (std::vector<std::string>{"ground", "top", "collision", "Collision", "walls", "collisions"}));
    ASSERT_EQ(R.Width, 30);
    auto Mark = [&](int x, int y) { return R.Cells[static_cast<size_t>(y) * 30 + static_cast<size_t>(x)]; };
    EXPECT_EQ(Mark(5, 5), '2') << "the first of two collision tile layers";
    EXPECT_EQ(Mark(6, 5), '3') << "the second alone";
    EXPECT_EQ(Mark(7, 5), '2') << "a collision tile layer over an object layer";
    EXPECT_EQ(Mark(8, 5), '4') << "the first of two collision object layers";
    EXPECT_EQ(Mark(9, 5), '0') << "the lower layer's tile, which says it blocks";
    EXPECT_EQ(Mark(10, 5), '1') << "the upper one, which says it is walkable";
    EXPECT_EQ(Mark(11, 5), '0') << "the top tile drawn";
    long long X = 0, Y = 0;
    std::string Layer;
    EXPECT_TRUE(R.Place(29, 5, X, Y, Layer));
    EXPECT_EQ(X, 29);
    EXPECT_FALSE(R.Place(30, 5, X, Y, Layer)) << "the padding just right of the map";
    EXPECT_FALSE(R.Place(5, 30, X, Y, Layer)) << "the padding just below it";

    // 70 layers: the 62nd (index 61) is 'Z', those above it '?'.
    std::vector<TileLayer> Many;
    for (int L = 0; L < 70; L++) Many.push_back({"l" + std::to_string(L), std::vector<std::uint32_t>(4, 0)});
    Many[65].Gids[0] = 2;
    Many[61].Gids[1] = 1;
    Many[3].Gids[2] = Many[3].Gids[3] = 1;
    Many[64].Gids[3] = 1;
    const GTiledMemoryFiles G = Files(MapJson(2, 2, Many));
    const GWorld Deep = GWorldBuilder::Build(GWorldBuilder::ReadMap("m.tmj", G), GWorldBuilder::Options(), G);
    EXPECT_EQ(Deep.Source.Layers.size(), 70u);
    EXPECT_EQ(Deep.Source.Cells, "?Z3?");
}

// A tileset's see-through colour as Tiled writes one, with or without its
// '#', and as #AARRGGBB, whose alpha means nothing here: that colour of its
// image comes out black, as over nothing.
TEST_F(GWorldBuilderTest, ATilesetsSeeThroughColourReadsWithOrWithoutItsAlpha) {
    char Hex[16];
    std::snprintf(Hex, sizeof Hex, "%06x", static_cast<unsigned>(CellColour(1)));
    const std::string Rgb = Hex;
    for (const std::string& Colour : {"#" + Rgb, Rgb, "#80" + Rgb, "#ff" + Rgb, std::string("#") + Rgb.substr(0, 5) + "x"}) {
        SCOPED_TRACE(Colour);
        std::vector<std::uint32_t> Ground(4, 1);
        Ground[3] = 2;  // tile 1, in colour CellColour(1)
        std::string Map = MapJson(2, 2, {{"ground", Ground}});
        Map.replace(Map.find("\"image\": \"t.bmp\""), 16, "\"image\": \"t.bmp\", \"transparentcolor\": \"" + Colour + "\"");
        const GTiledMemoryFiles F = Files(Map);
        if (Colour.back() == 'x') {
            std::string Said;
            try {
                GWorldBuilder::ReadMap("m.tmj", F);
            } catch (const GToolError& Error) {
                Said = Error.what();
            }
            EXPECT_EQ(Said, "tileset \"t\": \"transparentcolor\" is not a colour");
            continue;
        }
        const GWorld World = GWorldBuilder::Build(GWorldBuilder::ReadMap("m.tmj", F), GWorldBuilder::Options(), F);
        // Cell 1 of the game's tileset, row-major in cells of 16 x 16: its first pixel.
        ASSERT_GE(World.TilesetWidth, 32);
        EXPECT_EQ(World.TilesetPixels[16], 0x000000u) << "tile 1's colour, see-through";
        EXPECT_EQ(World.TilesetPixels[0], CellColour(0)) << "tile 0's, as it is";
    }
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
