// GMapReaderTest.cpp -- the map reader the game and the tools share: what each scan reports, and that watching it changes nothing.
#include "world/GMapReader.h"

#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/GMap.h"

namespace {

// What the tools learn about one cell: fscanf's result and the offsets
// (bytes) where the scan began and stopped.
struct Scan {
    int Result;
    long Start;
    long End;
    bool operator==(const Scan& O) const { return Result == O.Result && Start == O.Start && End == O.End; }
};
void PrintTo(const Scan& S, std::ostream* Out) { *Out << "{" << S.Result << ", " << S.Start << ", " << S.End << "}"; }

struct ReaderCase {
    const char* Name;
    std::string Text;
    std::vector<Scan> FirstScans;
};
void PrintTo(const ReaderCase& C, std::ostream* Out) { *Out << C.Name; }

class GMapReaderTest : public ::testing::TestWithParam<ReaderCase> {};

}  // namespace

// The first scans as reported, and the tiles read with offsets tracked are
// exactly GMap::Load's.
TEST_P(GMapReaderTest, ReportsEachScanAndReadsAsLoadDoes) {
    const ReaderCase& C = GetParam();
    TempDir Dir;
    const std::string Path = Dir.Write("m.map", C.Text);

    GMapReader Reader(true);
    ASSERT_TRUE(Reader.Open(Path.c_str()));
    std::vector<GTile> Tiles;
    std::vector<Scan> Scans;
    GTile Tile;
    while (Reader.Next(Tile)) {
        Tiles.push_back(Tile);
        if (Scans.size() < C.FirstScans.size()) Scans.push_back({Reader.ScanResult(), Reader.ScanStart(), Reader.ScanEnd()});
    }
    EXPECT_EQ(Scans, C.FirstScans);
    EXPECT_EQ(Reader.CellsRead(), 1600);

    GMap Map;
    ASSERT_TRUE(Map.Load(Path.c_str()));
    ASSERT_EQ(Map.Tiles.size(), Tiles.size());
    for (size_t I = 0; I < Tiles.size(); I++) {
        ASSERT_EQ(Map.Tiles[I].TileIndex, Tiles[I].TileIndex) << "tile " << I;
        ASSERT_EQ(Map.Tiles[I].TileKind, Tiles[I].TileKind) << "tile " << I;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, GMapReaderTest,
    ::testing::Values(
        ReaderCase{"WholeCells", UniformMapText(12, 2), {{2, 0, 4}, {2, 4, 9}}},
        // "3" is read, the colon does not match the space, and the next scan
        // stops at the colon without using it: stuck there for good.
        ReaderCase{"SpaceBeforeColon", "3 :2 1:1", {{1, 0, 1}, {0, 1, 2}, {0, 2, 2}}},
        ReaderCase{"SpaceAfterColon", "3: 2 1:1", {{2, 0, 4}, {2, 4, 8}, {EOF, 8, 8}}},
        ReaderCase{"NotANumber", "x:1 1:1", {{0, 0, 0}, {0, 0, 0}}},
        ReaderCase{"Empty", "", {{EOF, 0, 0}, {EOF, 0, 0}}}),
    [](const ::testing::TestParamInfo<ReaderCase>& Info) { return std::string(Info.param.Name); });

TEST(GMapReader, FailsOnlyWhenTheFileCannotBeOpened) {
    GMapReader Reader;
    EXPECT_FALSE(Reader.Open("/nonexistent/m.map"));
    GTile Tile;
    EXPECT_FALSE(Reader.Next(Tile));
}
