// GLoadTraceTest.cpp -- one load through the game's loader, recorded: where each path and cell lies, each map file read once, and a load that stops where the game stops.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include "tools/common/GLoadTrace.h"

#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"

namespace {

using GLoadTraceTest = DisplayTest;

std::string Map(int index, int kind) { return UniformMapText(index, kind); }

TEST_F(GLoadTraceTest, RecordsEachPathWhereItStandsAndEachMapFileOnce) {
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 4, 2, {});
    Dir.Write("a.map", Map(1, 1));
    Dir.Write("b.map", Map(2, 2));
    // Three paths for Size 2: the last one is loaded again for map 3.
    Dir.Write("w.area", "t.bmp\n 2\na.map b.map\n  a.map\n");
    ScopedChdir Here(Dir.Path());

    GArea Area;
    GLoadTrace Trace("w.area", false);
    ASSERT_TRUE(Trace.Load(Area));
    EXPECT_TRUE(Trace.Finished);
    EXPECT_EQ(Trace.AreaSize, 2);
    EXPECT_EQ(Trace.Tileset.Cells, 8);
    EXPECT_EQ(Trace.Tileset.At, 0);
    EXPECT_EQ(Trace.InArea(Trace.Size.At).Line, 2);
    EXPECT_EQ(Trace.InArea(Trace.Size.At).Column, 2);

    ASSERT_EQ(Trace.Maps.size(), 4u);
    const struct {
        GAreaReader::PathResult Result;
        const char* Path;
        int Line, Column;
    } Steps[] = {
        {GAreaReader::PathRead, "a.map", 3, 1},
        {GAreaReader::PathRead, "b.map", 3, 7},
        {GAreaReader::PathRead, "a.map", 4, 3},
        {GAreaReader::PathReused, "a.map", 4, 3},  // where the path it reuses stands
    };
    for (size_t Id = 0; Id < 4; Id++) {
        SCOPED_TRACE(Id);
        const GLoadTrace::MapStep& Step = Trace.Maps[Id];
        EXPECT_EQ(Step.Result, Steps[Id].Result);
        EXPECT_EQ(Step.Path, Steps[Id].Path);
        EXPECT_EQ(Trace.InArea(Step.At).Line, Steps[Id].Line);
        EXPECT_EQ(Trace.InArea(Step.At).Column, Steps[Id].Column);
        ASSERT_NE(Step.File, nullptr);
    }
    // a.map is read once and belongs to map 0; its cells are where the text has them.
    EXPECT_EQ(Trace.Maps[0].File, Trace.Maps[2].File);
    EXPECT_EQ(Trace.Maps[0].File, Trace.Maps[3].File);
    EXPECT_EQ(Trace.Maps[0].File->FirstId, 0);
    EXPECT_EQ(Trace.Maps[1].File->FirstId, 1);
    const GLoadTrace::MapFile& A = *Trace.Maps[0].File;
    ASSERT_EQ(A.Cells.size(), 1600u);
    const GFinding Cell41 = Trace.InMap(A, A.Cells[41].At, 41);
    EXPECT_EQ(Cell41.Line, 2);
    EXPECT_EQ(Cell41.Column, 5);  // "1:1 " is 4 bytes
    EXPECT_TRUE(Cell41.HasTile);
    EXPECT_EQ(Cell41.TileX, 1);
    EXPECT_EQ(Cell41.TileY, 1);
    EXPECT_EQ(A.Cells[41].Tile.TileIndex, 1);
    EXPECT_EQ(A.End, static_cast<long>(Map(1, 1).size()));

    // World tile (41, 0) is cell 1 of map 1, b.map; past the world, nothing.
    const GLoadTrace::MapFile* File = nullptr;
    int Cell = -1;
    ASSERT_TRUE(Trace.Locate(41, 0, File, Cell));
    EXPECT_EQ(File->Path, "b.map");
    EXPECT_EQ(Cell, 1);
    EXPECT_FALSE(Trace.Locate(80, 0, File, Cell));
    EXPECT_FALSE(Trace.Locate(-1, 0, File, Cell));
    Area.Cleanup();
}

// Loading as the game does stops at the first map that does not open;
// reading on goes through every path.
TEST_F(GLoadTraceTest, StopsWhereTheGameStopsUnlessItReadsOn) {
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 4, 2, {});
    Dir.Write("a.map", Map(1, 1));
    Dir.Write("w.area", "t.bmp 2 gone.map a.map a.map a.map\n");
    ScopedChdir Here(Dir.Path());
    for (const bool ReadOn : {false, true}) {
        SCOPED_TRACE(ReadOn ? "reading on" : "as the game");
        GArea Area;
        GLoadTrace Trace("w.area", ReadOn);
        EXPECT_FALSE(Trace.Load(Area));
        EXPECT_EQ(Trace.Finished, ReadOn);
        ASSERT_EQ(Trace.Maps.size(), ReadOn ? 4u : 1u);
        EXPECT_EQ(Trace.Maps[0].File, nullptr);
        if (ReadOn) {
            EXPECT_EQ(Trace.Maps[1].File->FirstId, 1);
        }
        Area.Cleanup();
    }
}

// A cell the game reads across 70 000 spaces (fscanf skips them before a
// number) is where it is and what the game made of it, as every cell of its
// file and the next; the tiles are the area's, while it is loaded.
TEST_F(GLoadTraceTest, ACellReadAcrossTensOfThousandsOfBytesIsKeptWhole) {
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 4, 2, {});
    const std::string Wide = "3:2 4:" + std::string(70000, ' ') + "1 " + Map(5, 1).substr(8);
    Dir.Write("a.map", Wide);
    Dir.Write("b.map", Map(2, 2));
    Dir.Write("w.area", "t.bmp 2 a.map b.map a.map b.map\n");
    ScopedChdir Here(Dir.Path());
    GArea Area;
    GLoadTrace Trace("w.area", false);
    ASSERT_TRUE(Trace.Load(Area));
    const GLoadTrace::MapFile& A = *Trace.Maps[0].File;
    ASSERT_EQ(A.Cells.size(), 1600u);
    EXPECT_EQ(A.Cells[0].At, 0);
    EXPECT_EQ(A.Cells[0].End, 3);
    EXPECT_EQ(A.Cells[0].Tile.TileIndex, 3);
    EXPECT_EQ(A.Cells[1].At, 4);
    EXPECT_EQ(A.Cells[1].End, 4 + 2 + 70000 + 1);
    EXPECT_EQ(A.Cells[1].Result, 2);
    EXPECT_EQ(A.Cells[1].Tile.TileIndex, 4);
    EXPECT_EQ(A.Cells[1].Tile.TileKind, 1);
    EXPECT_EQ(A.Cells[2].At, 70008);
    EXPECT_EQ(A.Cells[2].Tile.TileIndex, 5);
    const GLoadTrace::MapFile& B = *Trace.Maps[1].File;
    EXPECT_EQ(B.Cells[1599].At, static_cast<long>(Map(2, 2).size()) - 4);
    EXPECT_EQ(B.Cells[1599].Tile.TileKind, 2);
    // With the area cleaned up, its tiles are gone: the cells are empty ones.
    Area.Cleanup();
    EXPECT_EQ(A.Cells[1].At, 4);
    EXPECT_EQ(A.Cells[1].Tile.TileIndex, 0);
    EXPECT_EQ(A.Cells[1].Tile.TileKind, 0);
}

}  // namespace
#endif  // WENDRAKE_HAVE_TOOLS
