// GAreaLoadObserverTest.cpp -- what GArea::Load tells an observer: every step it decides, in order, and the step that ends a failed load last.
#include "world/GAreaLoadObserver.h"

#include <string>
#include <vector>

#include "tests/support/GameFixture.h"
#include "world/GArea.h"
#include "world/GMap.h"

namespace {

// Each step as one line of text, with the reader's offsets where it has them.
class Recorder : public GAreaLoadObserver {
public:
    explicit Recorder(bool readOn = false) : Reading(readOn) {}
    std::vector<std::string> Steps;

private:
    static const char* Name(GAreaReader::PathResult r) {
        switch (r) {
        case GAreaReader::PathRead: return "read";
        case GAreaReader::PathReused: return "reused";
        case GAreaReader::PathMissing: return "missing";
        case GAreaReader::PathTooLong: return "too long";
        }
        return "?";
    }
    static std::string At(const GAreaReader& reader) {
        return " @" + std::to_string(reader.ScanStart()) + "-" + std::to_string(reader.ScanEnd());
    }
    void AreaFileMissing() override { Steps.push_back("no area file"); }
    void TilesetPathRead(const GAreaReader& reader, GAreaReader::PathResult result, const char* path) override {
        Steps.push_back(std::string("tileset path ") + Name(result) + " " + path + At(reader));
    }
    void TilesetLoaded(const char* path, const SDL_Surface* tileset, bool accepted) override {
        Steps.push_back(std::string("tileset ") + path + " " +
                        (tileset == nullptr ? "not loaded"
                                            : std::to_string(tileset->w) + "x" + std::to_string(tileset->h) +
                                                  (accepted ? " accepted" : " refused")));
    }
    void SizeRead(const GAreaReader& reader, bool read, long long value, bool accepted) override {
        Steps.push_back(read ? "size " + std::to_string(value) + (accepted ? " accepted" : " refused") + At(reader)
                             : "no size" + (accepted ? "" : ", kept " + std::to_string(value) + " refused") + At(reader));
    }
    void MapPathRead(const GAreaReader& reader, int id, GAreaReader::PathResult result, const char* path) override {
        Steps.push_back("map " + std::to_string(id) + " path " + Name(result) + " " + path + At(reader));
    }
    void MapLoaded(int id, const char* path, const GMap* map) override {
        Steps.push_back("map " + std::to_string(id) + " " + path + " " +
                        (map == nullptr ? "not opened" : "tile 0 index " + std::to_string(map->Tiles[0].TileIndex)));
    }
    void AreaRead(const GAreaReader& reader, bool loaded) override {
        Steps.push_back((loaded ? "loaded" : "read, failed") + At(reader));
    }
    bool ReadOn() const override { return Reading; }
    bool Reading;
};

struct LoadCase {
    const char* Name;
    std::string Area;  // the area file; t.bmp (2 cells), w.bmp (8 pixels wide), a.map and b.map lie beside it
    bool Loads;
    std::vector<std::string> Steps;
};
void PrintTo(const LoadCase& C, std::ostream* Out) { *Out << C.Name; }

class AreaLoadObserverTest : public DisplayTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AreaLoadObserverTest, ReportsEveryStepInOrder) {
    const LoadCase& C = GetParam();
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 2, 1, {CellColour(0), CellColour(1)});
    Dir.WriteBitmap("w.bmp", 8, 16, 0x336699);
    Dir.Write("a.map", UniformMapText(1, 1));
    Dir.Write("b.map", UniformMapText(0, 2));
    if (std::string(C.Name) != "NoAreaFile") Dir.Write("x.area", C.Area);
    ScopedChdir Here(Dir.Path());

    Recorder Steps;
    GArea Area;
    EXPECT_EQ(Area.Load("x.area", &Steps), C.Loads);
    EXPECT_EQ(Steps.Steps, C.Steps);
    Area.Cleanup();
}

INSTANTIATE_TEST_SUITE_P(
    Areas, AreaLoadObserverTest,
    ::testing::Values(
        LoadCase{"TwoByTwoReusingTheLastPath", "t.bmp\n2\nb.map a.map\na.map\n", true, {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "size 2 accepted @6-7", "map 0 path read b.map @8-13", "map 0 b.map tile 0 index 0", "map 1 path read a.map @14-19", "map 1 a.map tile 0 index 1", "map 2 path read a.map @20-25", "map 2 a.map tile 0 index 1", "map 3 path reused a.map @26-26", "map 3 a.map tile 0 index 1", "loaded @26-26"}},
        LoadCase{"NoAreaFile", "", false, {"no area file"}},
        LoadCase{"EmptyAreaFile", " \n", false, {"tileset path missing  @0-2"}},
        LoadCase{"TilesetMissing", "none.bmp 1 a.map", false, {"tileset path read none.bmp @0-8", "tileset none.bmp not loaded"}},
        LoadCase{"TilesetNarrow", "w.bmp 1 a.map", false, {"tileset path read w.bmp @0-5", "tileset w.bmp 8x16 refused"}},
        LoadCase{"NoSize", "t.bmp one a.map", true, {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "no size @6-6", "loaded @6-6"}},
        LoadCase{"SizeRefused", "t.bmp 65 a.map", false, {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "size 65 refused @6-8"}},
        LoadCase{"MapNotOpened", "t.bmp 1 none.map", false, {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "size 1 accepted @6-7", "map 0 path read none.map @8-16", "map 0 none.map not opened"}},
        LoadCase{"NoMapPath", "t.bmp 1", false, {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "size 1 accepted @6-7", "map 0 path missing  @7-7"}}),
    [](const ::testing::TestParamInfo<LoadCase>& Info) { return std::string(Info.param.Name); });

// Read on (as the checker asks), a tileset or a map that fails does not end
// the reading: every later step is still told, and the load still fails, also
// when that one step is the only failure. Read the game's way, the first
// failure is the last step told.
struct ReadOnCase {
    const char* Name;
    std::string Area;  // t.bmp (2 cells) and a.map lie beside it; none.* do not
    std::vector<std::string> Steps;
    size_t GameSteps;  // how many of Steps the game's way of loading tells
    bool TilesetKept;
    int EmptyMap;  // the map that did not open, in its place; -1: none
};
void PrintTo(const ReadOnCase& C, std::ostream* Out) { *Out << C.Name; }

class AreaReadOnTest : public DisplayTest, public ::testing::WithParamInterface<ReadOnCase> {};

TEST_P(AreaReadOnTest, AnObserverThatReadsOnHearsEveryStepOfAFailedLoad) {
    const ReadOnCase& C = GetParam();
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 2, 1, {CellColour(0), CellColour(1)});
    Dir.Write("a.map", UniformMapText(1, 1));
    Dir.Write("x.area", C.Area);
    ScopedChdir Here(Dir.Path());

    Recorder Steps(true);
    GArea Area;
    EXPECT_FALSE(Area.Load("x.area", &Steps));
    EXPECT_EQ(Steps.Steps, C.Steps);
    EXPECT_EQ(Area.Tileset != nullptr, C.TilesetKept);
    ASSERT_EQ(Area.Maps.size(), 4u);
    for (int Id = 0; Id < 4; Id++) EXPECT_EQ(Area.Maps[Id].Tiles.empty(), Id == C.EmptyMap) << "map " << Id;
    Area.Cleanup();

    Recorder Game;
    EXPECT_FALSE(Area.Load("x.area", &Game));
    EXPECT_EQ(Game.Steps, std::vector<std::string>(C.Steps.begin(), C.Steps.begin() + C.GameSteps));
    Area.Cleanup();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AreaReadOnTest,
    ::testing::Values(
        ReadOnCase{"TilesetAndMap", "none.bmp 2 a.map none.map\na.map\n", {"tileset path read none.bmp @0-8", "tileset none.bmp not loaded", "size 2 accepted @9-10", "map 0 path read a.map @11-16", "map 0 a.map tile 0 index 1", "map 1 path read none.map @17-25", "map 1 none.map not opened", "map 2 path read a.map @26-31", "map 2 a.map tile 0 index 1", "map 3 path reused a.map @32-32", "map 3 a.map tile 0 index 1", "read, failed @32-32"}, 2, false, 1},
        ReadOnCase{"OnlyTheTileset", "none.bmp 2 a.map\n", {"tileset path read none.bmp @0-8", "tileset none.bmp not loaded", "size 2 accepted @9-10", "map 0 path read a.map @11-16", "map 0 a.map tile 0 index 1", "map 1 path reused a.map @17-17", "map 1 a.map tile 0 index 1", "map 2 path reused a.map @17-17", "map 2 a.map tile 0 index 1", "map 3 path reused a.map @17-17", "map 3 a.map tile 0 index 1", "read, failed @17-17"}, 2, false, -1},
        ReadOnCase{"OnlyAMissingMap", "t.bmp 2 a.map a.map\na.map none.map\n", {"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted", "size 2 accepted @6-7", "map 0 path read a.map @8-13", "map 0 a.map tile 0 index 1", "map 1 path read a.map @14-19", "map 1 a.map tile 0 index 1", "map 2 path read a.map @20-25", "map 2 a.map tile 0 index 1", "map 3 path read none.map @26-34", "map 3 none.map not opened", "read, failed @26-34"}, 11, true, 3}),
    [](const ::testing::TestParamInfo<ReadOnCase>& Info) { return std::string(Info.param.Name); });

// A Size set by hand over MaxSize before a load whose file has none is
// refused as a read one is: the observer hears the refusal as the last step.
using AreaKeptSizeTest = DisplayTest;

TEST_F(AreaKeptSizeTest, AKeptSizeOverTheLimitIsRefusedAsTheLoadsLastStep) {
    TempDir Dir;
    Dir.WriteTileset("t.bmp", 2, 1, {CellColour(0), CellColour(1)});
    Dir.Write("x.area", "t.bmp\n");
    ScopedChdir Here(Dir.Path());

    for (const bool ReadOn : {false, true}) {
        SCOPED_TRACE(ReadOn ? "read on" : "the game's way");
        Recorder Steps(ReadOn);
        GArea Area;
        Area.Size = GArea::MaxSize + 1;
        EXPECT_FALSE(Area.Load("x.area", &Steps));
        EXPECT_EQ(Steps.Steps, (std::vector<std::string>{"tileset path read t.bmp @0-5", "tileset t.bmp 32x16 accepted",
                                                         "no size, kept 65 refused @6-6"}));
        EXPECT_TRUE(Area.Maps.empty());
        Area.Cleanup();

        // Within the limit it is kept, and the map paths follow it.
        Recorder Kept(ReadOn);
        Area.Size = 2;
        Dir.Write("a.map", UniformMapText(1, 1));
        Dir.Write("y.area", "t.bmp a.map\n");
        EXPECT_TRUE(Area.Load("y.area", &Kept));
        ASSERT_EQ(Kept.Steps.size(), 12u);
        EXPECT_EQ(Kept.Steps[2], "no size @6-6");
        EXPECT_EQ(Kept.Steps[11], "loaded @12-12");
        EXPECT_EQ(Area.Maps.size(), 4u);
        Area.Cleanup();
    }
}

}  // namespace
