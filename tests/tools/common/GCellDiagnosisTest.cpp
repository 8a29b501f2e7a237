// GCellDiagnosisTest.cpp -- what the game's reader makes of a map file's cells: each misread cell with the cell at fault, a file short or long of cells, and the tiles counted.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include "tools/common/GCellDiagnosis.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/GArea.h"

namespace {

// 1600 cells of "1:1", 40 to a line, with `change` applied to them first.
std::string MapText(const std::function<void(std::vector<std::string>&)>& change) {
    std::vector<std::string> Cells(1600, "1:1");
    change(Cells);
    std::string Text;
    for (size_t I = 0; I < Cells.size(); I++) Text += Cells[I] + ((I % 40 == 39 || I + 1 == Cells.size()) ? "\n" : " ");
    return Text;
}

class GCellDiagnosisTest : public DisplayTest {
protected:
    // The diagnosis of `map` as the only map of a world with an 8-cell tileset.
    GCellDiagnosis Diagnose(const std::string& map) {
        Dir.WriteTileset("t.bmp", 4, 2, {});
        Dir.Write("m.map", map);
        Dir.Write("w.area", "t.bmp 1 m.map\n");
        ScopedChdir Here(Dir.Path());
        GArea Area;
        GLoadTrace Trace("w.area", true);
        Trace.Load(Area);
        EXPECT_NE(Trace.Maps.at(0).File, nullptr);
        // The cells' tiles are the area's: read while it is loaded.
        const GCellDiagnosis Diagnosis = GCellDiagnosis::Of(*Trace.Maps.at(0).File, Trace.Tileset.Cells);
        Area.Cleanup();
        return Diagnosis;
    }
    TempDir Dir;
};

TEST_F(GCellDiagnosisTest, EachMisreadCellIsTheCellAtFaultWithWhatTheGameReads) {
    const struct {
        const char* Name;
        int Cell;
        std::string Written;  // put at Cell
        int AtFault;
        std::string Shown, Reads, Why;
        int EmptyAfter;
    } Rows[] = {
        {"space before the colon", 41, "3 :2", 41, "3 :2", "3:0", "a space before the colon", 1558},
        {"not a number", 41, "x:1", 41, "x:1", "0:0", "not a number", 1558},
        {"nothing after the colon: the fault is the cell before", 41, "5:", 41, "5:", "5:1",
         "no kind after the colon: the game takes the next cell's index for it", 1558},
        {"no colon: only this cell", 41, "51", 41, "51", "51:0", "no colon after the tile index", 0},
        {"a lone minus sign for the kind", 41, "5:-", 41, "5:-", "5:0", "the kind after the colon is not a number", 0},
        {"kind not a number, near the end", 1598, "1:y", 1598, "1:y", "1:0", "the kind after the colon is not a number", 1},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const GCellDiagnosis D = Diagnose(MapText([&](std::vector<std::string>& C) { C[R.Cell] = R.Written; }));
        ASSERT_EQ(D.Misreads.size(), 1u);
        const GCellDiagnosis::Misread& M = D.Misreads[0];
        EXPECT_EQ(M.Cell, R.AtFault);
        EXPECT_EQ(M.Written, R.Shown);
        EXPECT_EQ(std::to_string(M.Reads.TileIndex) + ":" + std::to_string(M.Reads.TileKind), R.Reads);
        EXPECT_EQ(M.Why, R.Why);
        EXPECT_EQ(M.EmptyAfter, R.EmptyAfter);
        EXPECT_EQ(D.CellsBeforeEnd, -1) << "a misread file is not also short";
        EXPECT_EQ(D.ExtraCells, 0);
    }
}

TEST_F(GCellDiagnosisTest, CountsAFileShortOrLongOfCellsAndTheTilesOfNote) {
    const GCellDiagnosis Short = Diagnose(MapText([](std::vector<std::string>& C) { C.resize(1590); }));
    EXPECT_TRUE(Short.Misreads.empty());
    EXPECT_EQ(Short.CellsBeforeEnd, 1590);

    const GCellDiagnosis Long = Diagnose(MapText([](std::vector<std::string>& C) { C.insert(C.end(), 3, "1:1"); }));
    EXPECT_EQ(Long.CellsBeforeEnd, -1);
    EXPECT_EQ(Long.ExtraCells, 3);

    const GCellDiagnosis Tiles = Diagnose(MapText([](std::vector<std::string>& C) {
        C[10] = "0:0";
        C[11] = "4:0";  // empty, with an index
        C[12] = "5:0";
        C[20] = "1:7";
        C[21] = "1:7";
        C[22] = "1:-3";
        C[30] = "8:1";   // one past the 8-cell tileset
        C[31] = "-1:2";  // drawn by kind, no cell
        C[32] = "9:0";   // empty: never drawn, so never outside
    }));
    EXPECT_EQ(Tiles.Empty.Tiles, 4);
    EXPECT_EQ(Tiles.Empty.Cell, 10);
    EXPECT_EQ(Tiles.EmptyWithIndex.Tiles, 3);
    EXPECT_EQ(Tiles.EmptyWithIndex.Cell, 11);
    ASSERT_EQ(Tiles.OddKinds.size(), 2u);
    EXPECT_EQ(Tiles.OddKinds.at(7).Tiles, 2);
    EXPECT_EQ(Tiles.OddKinds.at(7).Cell, 20);
    EXPECT_EQ(Tiles.OddKinds.at(-3).Cell, 22);
    ASSERT_EQ(Tiles.Outside.size(), 2u);
    EXPECT_EQ(Tiles.Outside.at(8).Cell, 30);
    EXPECT_EQ(Tiles.Outside.at(-1).Cell, 31);
}

}  // namespace
#endif  // WENDRAKE_HAVE_TOOLS
