// GAreaCheckTest.cpp -- the checker in the test's own process: it loads through the game's loader into an area of its own, leaves the game's globals alone, and gives its findings as data: which, where and how many.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include "tools/check/GAreaCheck.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "analysis/GBoxReach.h"
#include "entity/GEntity.h"
#include "tests/support/GameFixture.h"
#include "tools/common/GSourceRecord.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GMapWriter.h"

namespace {

using GAreaCheckTest = DisplayTest;

TEST_F(GAreaCheckTest, FindsWhatTheGameLoadsWithoutTouchingTheGamesGlobals) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {CellColour(0), CellColour(1)});
    Dir.Write("Maps/m.map", UniformMapText(1, 7));                   // an odd kind everywhere: one warning
    Dir.Write("Maps/test.area", "Maps/tiles.bmp\n2\nMaps/m.map\n");  // and the one path reused: an error
    ScopedChdir Here(Dir.Path());

    GAreaCheck Check;
    Check.Run("Maps/test.area");
    std::vector<std::string> Found;
    for (const GFinding& F : Check.Findings()) Found.push_back(F.Format());
    EXPECT_EQ(Check.Errors(), 2) << ::testing::PrintToString(Found);  // the reuse, the missing sheet
    EXPECT_EQ(Found.front(),
              "Maps/m.map:1:1: warning: tile kind 7 is not 0, 1 or 2: the game draws it as ordinary ground (walkable; "
              "1600 tiles of this map)");
    EXPECT_EQ(Found[1],
              "Maps/test.area:3:1: error: only 1 map path where Size 2 needs 4: the game loads \"Maps/m.map\" again "
              "for the other 3 maps");

    EXPECT_EQ(theArea.GetSize(), 0);
    EXPECT_TRUE(theArea.Maps.empty());
    EXPECT_EQ(theArea.Tileset, nullptr);
    EXPECT_TRUE(theEntities.empty());
    EXPECT_EQ(theCamera.TargetX, nullptr);
}

// A map walled all round (which also blocks the first-frame box), open
// inside, with `change` applied to its tiles (row-major).
std::string WalledMap(const std::function<void(std::vector<GTile>&)>& change = nullptr) {
    std::vector<GTile> Tiles;
    for (int Row = 0; Row < 40; Row++) {
        for (int Col = 0; Col < 40; Col++) {
            const bool Edge = Row == 0 || Row == 39 || Col == 0 || Col == 39;
            Tiles.push_back(GTile{1, Edge ? TileKindBlocking : TileKindOrdinary});
        }
    }
    if (change) change(Tiles);
    return GMapWriter::Text(Tiles);
}

// The findings for the world `write` makes in a folder that already holds a
// 64 x 64 tileset of 16 cells (Maps/tiles.bmp) and a sprite sheet of the
// game's size.
std::vector<GFinding> FindingsFor(const std::function<void(const TempDir&)>& write) {
    TempDir Dir;
    Dir.WriteTileset("Maps/tiles.bmp", 4, 4, {});
    Dir.WriteBitmap("Resource/ninja.bmp", 512, 300, 0xFF00FF);
    write(Dir);
    ScopedChdir Here(Dir.Path());
    GAreaCheck Check;
    Check.Run("Maps/test.area");
    return Check.Findings();
}

std::vector<GFinding> WithCode(const std::vector<GFinding>& found, GFindingCode code) {
    std::vector<GFinding> Kept;
    std::copy_if(found.begin(), found.end(), std::back_inserter(Kept), [code](const GFinding& F) { return F.Code == code; });
    return Kept;
}

// Each row counts the findings of some codes that a world must give: the
// problems after one that fails the load are still found and placed in the
// right file, and what is said once is said once.
TEST_F(GAreaCheckTest, EveryProblemIsFoundOnceInTheRightPlace) {
    struct Expect {
        GFindingCode Code;
        size_t Count;
        const char* File;                  ///< of the first, when Count > 0
        int TileX, TileY;                  ///< its world tile; -1 for none
        const char* SecondFile = nullptr;  ///< of the second, where it matters
        int SecondX = -1, SecondY = -1;
    };
    struct Row {
        const char* Name;
        std::function<void(const TempDir&)> Write;
        std::vector<Expect> Expected;
    };
    const std::vector<Row> Rows = {
        {"a tileset that does not load, and a map's odd kind",
         [](const TempDir& D) {
             D.Write("Maps/tiles.bmp", "not a bitmap");
             D.Write("Maps/m.map", WalledMap([](std::vector<GTile>& T) { T[41].TileKind = 7; }));
             D.Write("Maps/test.area", "Maps/tiles.bmp 1 Maps/m.map\n");
         },
         {{GFindingCode::TilesetNotBmp, 1, "Maps/test.area", -1, -1}, {GFindingCode::KindOdd, 1, "Maps/m.map", 1, 1}}},
        {"after a map that did not open, the next maps' findings name their own files",
         [](const TempDir& D) {
             D.Write("Maps/a.map", WalledMap([](std::vector<GTile>& T) { T[41].TileKind = 7; }));
             D.Write("Maps/b.map", WalledMap([](std::vector<GTile>& T) { T[42].TileKind = 9; }));
             D.Write("Maps/test.area", "Maps/tiles.bmp 2 Maps/gone.map Maps/a.map Maps/b.map Maps/b.map\n");
         },
         {{GFindingCode::MapMissing, 1, "Maps/test.area", -1, -1},
          {GFindingCode::KindOdd, 2, "Maps/a.map", 41, 1, "Maps/b.map", 2, 41}}},
        {"a missing map named four times",
         [](const TempDir& D) { D.Write("Maps/test.area", "Maps/tiles.bmp 2 Maps/gone.map Maps/gone.map Maps/gone.map Maps/gone.map\n"); },
         {{GFindingCode::MapMissing, 1, "Maps/test.area", -1, -1}}},
        {"a blocked start box, and nothing said of the reach it then has not",
         [](const TempDir& D) {
             D.Write("Maps/m.map", WalledMap([](std::vector<GTile>& T) { T[19 * 40 + 23].TileKind = TileKindBlocking; }));
             D.Write("Maps/test.area", "Maps/tiles.bmp 1 Maps/m.map\n");
         },
         {{GFindingCode::StartBlocked, 1, "Maps/m.map", 23, 19},
          {GFindingCode::GroundUnreachable, 0, "", -1, -1},
          {GFindingCode::GapNarrow, 0, "", -1, -1}}},
        // A walled world of four maps with a hole as wide as the player in
        // its right wall beside each map row: beside the top row the next
        // step looks up the bottom row's first column (the world's left
        // wall), so only the bottom hole is a way out.
        {"holes in the right edge, one a way out",
         [](const TempDir& D) {
             auto Map = [](bool leftWall, bool rightWall, bool top, bool bottom) {
                 return GMapWriter::Text([&] {
                     std::vector<GTile> T(1600, GTile{1, TileKindOrdinary});
                     for (int I = 0; I < 40; I++) {
                         if (leftWall) T[I * 40].TileKind = TileKindBlocking;
                         if (rightWall && (I < 10 || I > 15)) T[I * 40 + 39].TileKind = TileKindBlocking;
                         if (top) T[I].TileKind = TileKindBlocking;
                         if (bottom) T[39 * 40 + I].TileKind = TileKindBlocking;
                     }
                     return T;
                 }());
             };
             D.Write("Maps/0.map", Map(true, false, true, false));
             D.Write("Maps/1.map", Map(false, true, true, false));
             D.Write("Maps/2.map", Map(true, false, false, true));
             D.Write("Maps/3.map", Map(false, true, false, true));
             D.Write("Maps/test.area", "Maps/tiles.bmp 2 Maps/0.map Maps/1.map Maps/2.map Maps/3.map\n");
         },
         {{GFindingCode::EdgeOpen, 1, "Maps/3.map", 79, 50}}},
        // 19 nooks in the wall above the bottom one and 3 in the wall below
        // the top: 20 listed, the other 2 in one line.
        {"twenty-two narrow gaps",
         [](const TempDir& D) {
             D.Write("Maps/m.map", WalledMap([](std::vector<GTile>& T) {
                         for (int Col = 1; Col <= 38; Col++) {
                             T[1 * 40 + Col].TileKind = Col == 2 || Col == 4 || Col == 6 ? TileKindOrdinary : TileKindBlocking;
                             T[38 * 40 + Col].TileKind = Col % 2 == 0 ? TileKindOrdinary : TileKindBlocking;
                         }
                     }));
             D.Write("Maps/test.area", "Maps/tiles.bmp 1 Maps/m.map\n");
         },
         {{GFindingCode::GapNarrow, 20, "Maps/m.map", 2, 1}, {GFindingCode::GapsMore, 1, "Maps/m.map", 36, 38}}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const std::vector<GFinding> Found = FindingsFor(R.Write);
        std::vector<std::string> Lines;
        for (const GFinding& F : Found) Lines.push_back(F.Format());
        for (const Expect& E : R.Expected) {
            SCOPED_TRACE(GFinding::Name(E.Code));
            const std::vector<GFinding> Coded = WithCode(Found, E.Code);
            ASSERT_EQ(Coded.size(), E.Count) << ::testing::PrintToString(Lines);
            if (E.Count == 0) continue;
            EXPECT_EQ(Coded[0].File, E.File);
            EXPECT_EQ(Coded[0].HasTile, E.TileX >= 0);
            if (E.TileX >= 0) {
                EXPECT_EQ(Coded[0].TileX, E.TileX);
                EXPECT_EQ(Coded[0].TileY, E.TileY);
            }
            if (E.SecondFile != nullptr) {
                EXPECT_EQ(Coded[1].File, E.SecondFile);
                EXPECT_EQ(Coded[1].TileX, E.SecondX);
                EXPECT_EQ(Coded[1].TileY, E.SecondY);
            }
        }
    }
}

// Loaded hands over the world the checker loaded and the walk it made, while
// they are still there: the tiles as read, the walk from the start box; no
// walk where the start box is blocked.
TEST_F(GAreaCheckTest, HandsOverTheLoadedWorldAndTheWalkBeforeLettingGo) {
    struct Row {
        const char* Name;
        bool StartBlocked;
    };
    for (const Row& R : {Row{"open", false}, Row{"the start box blocked", true}}) {
        SCOPED_TRACE(R.Name);
        TempDir Dir;
        Dir.WriteTileset("Maps/tiles.bmp", 4, 4, {});
        Dir.Write("Maps/m.map", WalledMap([&](std::vector<GTile>& t) {
                      t[16 * 40 + 21] = GTile{3, R.StartBlocked ? TileKindBlocking : TileKindOrdinary};
                  }));
        Dir.Write("Maps/test.area", "Maps/tiles.bmp\n1\nMaps/m.map\n");
        ScopedChdir Here(Dir.Path());
        GAreaCheck Check;
        int Calls = 0, Index = -1, Side = 0;
        bool Walked = false, TouchesStart = false;
        Check.Loaded = [&](GArea& area, const GBoxReach* reach) {
            Calls++;
            Index = area.GetTile(21 * TileSize, 16 * TileSize)->TileIndex;
            Walked = reach != nullptr;
            if (reach != nullptr) {
                Side = reach->Side();
                TouchesStart = reach->Touches(21, 16);
            }
        };
        Check.Run("Maps/test.area");
        EXPECT_EQ(Calls, 1);
        EXPECT_EQ(Index, 3);
        EXPECT_EQ(Walked, !R.StartBlocked);
        if (!R.StartBlocked) {
            EXPECT_EQ(Side, 40);
            EXPECT_TRUE(TouchesStart);
        }
        // The same checker again, on an area without maps: no walk of its own, and none left from before.
        Dir.Write("Maps/none.area", "Maps/tiles.bmp\n0\n");
        Walked = true;
        Check.Loaded = [&](GArea&, const GBoxReach* reach) { Walked = reach != nullptr; };
        Check.Run("Maps/none.area");
        EXPECT_FALSE(Walked);
    }
}

// A map file named for all four maps of a world, open all round but for
// the first-frame box: each side of the file that lies on an edge of the
// world is said once, in the file's terms (its cells, counted once however
// many maps they stand for), at the first world tile found there (the
// right side's top cell is first open in the world's second map row).
TEST_F(GAreaCheckTest, AMapFileNamedForSeveralMapsHasEachOpenEdgeSaidOnce) {
    const std::vector<GFinding> Found = FindingsFor([](const TempDir& D) {
        D.Write("Maps/m.map", GMapWriter::Text([] {
                    std::vector<GTile> T(1600, GTile{1, TileKindOrdinary});
                    for (int I = 0; I < 5; I++) T[I].TileKind = TileKindBlocking;
                    return T;
                }()));
        D.Write("Maps/test.area", "Maps/tiles.bmp 2 Maps/m.map Maps/m.map Maps/m.map Maps/m.map\n");
    });
    std::vector<std::string> Said;
    for (const GFinding& F : WithCode(Found, GFindingCode::EdgeOpen)) {
        Said.push_back(F.Format() + " @" + std::to_string(F.TileX) + "," + std::to_string(F.TileY));
    }
    const std::string Out = ": the player can walk out of the world @";
    EXPECT_EQ(Said, (std::vector<std::string>{
                        "Maps/m.map:1:21: warning: the world's top edge is open here (35 tiles the player can reach)" + Out + "5,0",
                        "Maps/m.map:2:1: warning: the world's left edge is open here (39 tiles the player can reach)" + Out + "0,1",
                        "Maps/m.map:1:157: warning: the world's right edge is open here (40 tiles the player can reach)" + Out + "79,40",
                        "Maps/m.map:40:1: warning: the world's bottom edge is open here (40 tiles the player can reach)" + Out + "0,79",
                    }));
}

// The importer's record beside a world is read only when it is this
// checker's version, every number in its range, its map inside the world it
// was written for and each row of cells as wide as the map: anything else is
// unreadable, and says why. A record that reads but was written for a world
// of another size is stale. Either way, findings then say nothing of Tiled.
TEST_F(GAreaCheckTest, TheImportersRecordIsReadOnlyAsTheImporterWritesIt) {
    GSourceRecord Fits;
    Fits.Map = "m.tmj";
    Fits.Size = 1;
    Fits.Width = 40;
    Fits.Height = 40;
    Fits.Layers = {"ground"};
    Fits.Cells.assign(1600, GSourceRecord::Mark(0));
    const std::string Good = Fits.Text();
    auto With = [&](const std::string& from, const std::string& to) {
        std::string Text = Good;
        const size_t At = Text.find(from);
        EXPECT_NE(At, std::string::npos) << from;
        return At == std::string::npos ? Text : Text.replace(At, from.size(), to);
    };
    const std::string Row(40, '0');
    const std::string Unreadable = "the importer's record of the Tiled map is unreadable (";
    struct Case {
        const char* Name;
        std::string Record;
        GFindingCode Code;  // SourceStale or SourceUnreadable; KindOdd where it reads
        std::string Text;   // the finding's text up to its last ':'
    };
    const Case Cases[] = {
        {"as written", Good, GFindingCode::KindOdd, ""},
        {"of another world's size", With("\"size\": 1", "\"size\": 2"), GFindingCode::SourceStale,
         "the importer's record of m.tmj was written for a world of 2 x 2 maps, not this one's 1 x 1"},
        {"its map past its own world's edge", With("\"left\": 0", "\"left\": 1"), GFindingCode::SourceUnreadable,
         Unreadable + "its map of 40 x 40 tiles at world tile (1, 0) does not fit its world of 1 x 1 maps)"},
        {"another version", With("\"wendrake-source\": 1", "\"wendrake-source\": 2"), GFindingCode::SourceUnreadable,
         Unreadable + "it is version 2 of the record; this checker reads version 1)"},
        {"a version that is no number", With("\"wendrake-source\": 1", "\"wendrake-source\": \"1\""), GFindingCode::SourceUnreadable,
         Unreadable + "its \"wendrake-source\" is \"1\", not 1)"},
        {"a size past the largest world", With("\"size\": 1", "\"size\": 65"), GFindingCode::SourceUnreadable,
         Unreadable + "its \"size\" is 65, not a whole number from 1 to 64)"},
        {"a left of -1", With("\"left\": 0", "\"left\": -1"), GFindingCode::SourceUnreadable,
         Unreadable + "its \"left\" is -1, not a whole number from 0 to 2559)"},
        {"a width that is no whole number", With("\"width\": 40", "\"width\": 40.5"), GFindingCode::SourceUnreadable,
         Unreadable + "its \"width\" is 40.5, not a whole number from 1 to 2560)"},
        {"a height past every world", With("\"height\": 40", "\"height\": 18446744073709551615"), GFindingCode::SourceUnreadable,
         Unreadable + "its \"height\" is 18446744073709551615, not a whole number from 1 to 2560)"},
        {"no top", With("\"top\": 0,", ""), GFindingCode::SourceUnreadable, Unreadable + "its \"top\" is missing, not a whole number from 0 to 2559)"},
        {"a row longer than the map", With("\"" + Row + "\"", "\"" + Row + "0\""), GFindingCode::SourceUnreadable,
         Unreadable + "row 1 of its cells is not 40 marks)"},
        {"a row shorter than the map", With("\"" + Row + "\"\n", "\"" + Row.substr(1) + "\"\n"), GFindingCode::SourceUnreadable,
         Unreadable + "row 40 of its cells is not 40 marks)"},
        {"a row too few", With(",\n    \"" + Row + "\"\n", "\n"), GFindingCode::SourceUnreadable, Unreadable + "it has 39 rows of cells, not 40)"},
        {"JSON, but no record", "{\"wendrake\": 1}", GFindingCode::SourceUnreadable, Unreadable + "it is not the importer's record)"},
        {"a list, not a record", "[1, 2]", GFindingCode::SourceUnreadable, Unreadable + "it is not the importer's record)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        GSourceRecord Read;
        std::string Why;
        EXPECT_EQ(GSourceRecord::Parse(C.Record, Read, Why), C.Code != GFindingCode::SourceUnreadable) << Why;
        const std::vector<GFinding> Found = FindingsFor([&](const TempDir& D) {
            D.Write("Maps/m.map", WalledMap([](std::vector<GTile>& T) { T[41].TileKind = 7; }));
            D.Write("Maps/test.area", "Maps/tiles.bmp 1 Maps/m.map\n");
            D.Write("Maps/source.json", C.Record);
        });
        const std::vector<GFinding> Odd = WithCode(Found, GFindingCode::KindOdd);
        ASSERT_EQ(Odd.size(), 1u);
        EXPECT_EQ(Odd[0].InTiled, C.Code == GFindingCode::KindOdd);
        for (const GFindingCode Code : {GFindingCode::SourceStale, GFindingCode::SourceUnreadable}) {
            const std::vector<GFinding> Said = WithCode(Found, Code);
            if (Code != C.Code) {
                EXPECT_TRUE(Said.empty()) << Said[0].Text;
                continue;
            }
            ASSERT_EQ(Said.size(), 1u);
            EXPECT_EQ(Said[0].File, "./Maps/source.json");
            EXPECT_EQ(Said[0].Text.substr(0, Said[0].Text.rfind(':')), C.Text);
        }
    }
}

// Only a finding about a tile inside the recorded map says where it is in
// Tiled: not one in the padding around the map (just right of it, just
// below it), nor one about no tile at all (the area file, the sheet).
TEST_F(GAreaCheckTest, OnlyFindingsOnTheMapsOwnTilesArePlacedInTiled) {
    GSourceRecord Record;
    Record.Map = "m.tmj";
    Record.Size = 1;
    Record.Left = 5;
    Record.Top = 3;
    Record.Width = 20;
    Record.Height = 10;
    Record.Layers = {"ground"};
    Record.Cells.assign(200, GSourceRecord::Mark(0));
    const std::vector<GFinding> Found = FindingsFor([&](const TempDir& D) {
        D.Write("Maps/m.map", WalledMap([](std::vector<GTile>& T) {
                    T[4 * 40 + 24].TileKind = 7;   // the map's last column
                    T[4 * 40 + 25].TileKind = 8;   // just right of it
                    T[12 * 40 + 10].TileKind = 9;  // the map's last row
                    T[13 * 40 + 10].TileKind = 5;  // just below it
                }));
        D.Write("Maps/test.area", "Maps/tiles.bmp 1 Maps/m.map and more\n");
        D.Write("Maps/source.json", Record.Text());
        D.WriteBitmap("Resource/ninja.bmp", 64, 75, 0xFF00FF);
    });
    struct Place {
        int TileX, TileY;
        bool InTiled;
        int TiledX, TiledY;
    };
    const Place Places[] = {{24, 4, true, 19, 1}, {25, 4, false, 0, 0}, {10, 12, true, 5, 9}, {10, 13, false, 0, 0}};
    const std::vector<GFinding> Odd = WithCode(Found, GFindingCode::KindOdd);
    ASSERT_EQ(Odd.size(), 4u);
    for (const Place& P : Places) {
        SCOPED_TRACE(std::to_string(P.TileX) + ", " + std::to_string(P.TileY));
        const auto At = std::find_if(Odd.begin(), Odd.end(), [&](const GFinding& F) { return F.TileX == P.TileX && F.TileY == P.TileY; });
        ASSERT_NE(At, Odd.end());
        EXPECT_EQ(At->InTiled, P.InTiled) << At->Format();
        if (!P.InTiled) continue;
        EXPECT_EQ(At->TiledMap, "m.tmj");
        EXPECT_EQ(At->TiledLayer, "ground");
        EXPECT_EQ(At->TiledX, P.TiledX);
        EXPECT_EQ(At->TiledY, P.TiledY);
    }
    for (const GFindingCode Code : {GFindingCode::AreaExtraWords, GFindingCode::SheetSize}) {
        const std::vector<GFinding> About = WithCode(Found, Code);
        ASSERT_EQ(About.size(), 1u) << GFinding::Name(Code);
        EXPECT_FALSE(About[0].InTiled) << About[0].Format();
        EXPECT_EQ(About[0].Format().find("in Tiled"), std::string::npos);
    }
}

}  // namespace
#endif  // WENDRAKE_HAVE_TOOLS
