// GBoxReachTest.cpp -- the box's reach against a pixel-by-pixel walk with the game's own CanOccupy, and what it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "entity/GPlayer.h"
#include "tests/support/GameFixture.h"
#include "analysis/GBoxReach.h"
#include "analysis/GWorldEdges.h"
#include "world/GArea.h"
#include "world/GMap.h"

namespace {

constexpr int BoxW = 64, BoxH = 75;  // the player's frame, pixels

// A world drawn as text, one character per tile: '#' blocking, anything else
// open ground. Rows shorter than the world, and missing rows, are open.
void MakeWorld(int size, const std::vector<std::string>& rows) {
    const int Side = size * MapTiles;
    theArea.Size = size;
    theArea.Maps.assign(static_cast<size_t>(size * size), GMap());
    for (GMap& M : theArea.Maps) M.Tiles.assign(1600, GTile{1, TileKindOrdinary});
    for (int Row = 0; Row < Side && Row < static_cast<int>(rows.size()); Row++)
        for (int Col = 0; Col < Side && Col < static_cast<int>(rows[Row].size()); Col++)
            if (rows[Row][Col] == '#')
                theArea.GetTile(Col * TileSize, Row * TileSize)->TileKind = TileKindBlocking;
}

// A walled 40 x 40 map, with `inner` drawn over it from tile (1, 1).
std::vector<std::string> Walled(const std::vector<std::string>& inner) {
    std::vector<std::string> Rows(40, "#" + std::string(38, '.') + "#");
    Rows[0] = Rows[39] = std::string(40, '#');
    for (size_t R = 0; R < inner.size() && R + 1 < 39; R++)
        for (size_t C = 0; C < inner[R].size() && C + 1 < 39; C++) Rows[R + 1][C + 1] = inner[R][C];
    return Rows;
}

// The reference: every pixel position the box walks to in one-pixel steps,
// each tested by CanOccupy, over the same stretch of positions the reach
// covers. Returns, per position, whether it is reached.
struct PixelWalk {
    int MinX, MaxX, MinY, MaxY;
    std::vector<char> Reached;
    int Width() const { return MaxX - MinX + 1; }
    bool At(int x, int y) const { return Reached[static_cast<size_t>((y - MinY) * Width() + (x - MinX))] != 0; }
};

PixelWalk WalkEveryPixel(int startX, int startY) {
    const int World = theArea.GetSize() * MapPixels;
    PixelWalk W{-(BoxW + TileSize), World + TileSize, -(BoxH + TileSize), World + TileSize, {}};
    W.Reached.assign(static_cast<size_t>(W.Width()) * (W.MaxY - W.MinY + 1), 0);
    GPlayer Box;
    Box.Width = BoxW;
    Box.Height = BoxH;
    if (!Box.CanOccupy(startX, startY)) return W;
    std::deque<std::pair<int, int>> Queue{{startX, startY}};
    W.Reached[static_cast<size_t>((startY - W.MinY) * W.Width() + (startX - W.MinX))] = 1;
    while (!Queue.empty()) {
        const auto [X, Y] = Queue.front();
        Queue.pop_front();
        const int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& S : Steps) {
            const int NX = X + S[0], NY = Y + S[1];
            if (NX < W.MinX || NX > W.MaxX || NY < W.MinY || NY > W.MaxY) continue;
            char& R = W.Reached[static_cast<size_t>((NY - W.MinY) * W.Width() + (NX - W.MinX))];
            if (R != 0 || !Box.CanOccupy(NX, NY)) continue;
            R = 1;
            Queue.emplace_back(NX, NY);
        }
    }
    return W;
}

struct WorldCase {
    const char* Name;
    int Size;  // maps per side
    std::vector<std::string> Rows;
};

void PrintTo(const WorldCase& C, std::ostream* Out) { *Out << C.Name; }

class GBoxReachExactTest : public GameStateTest, public ::testing::WithParamInterface<WorldCase> {};

// Scattered blocking tiles at about one in `every`, from a fixed pattern.
std::vector<std::string> Scatter(int side, int every) {
    std::vector<std::string> Rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
    unsigned State = 12345;
    for (auto& Row : Rows)
        for (char& C : Row) {
            State = State * 1103515245u + 12345u;
            if ((State >> 16) % static_cast<unsigned>(every) == 0) C = '#';
        }
    for (int R = 14; R < 21; R++)
        for (int C = 19; C < 25; C++) Rows[R][C] = '.';  // the start box stands free
    return Rows;
}

// A walled 80 x 80 world, open inside, with two holes in its right wall.
std::vector<std::string> RightEdgeHoles() {
    std::vector<std::string> Rows(80, "#" + std::string(78, '.') + "#");
    Rows[0] = Rows[79] = std::string(80, '#');
    for (int R = 10; R <= 15; R++) Rows[R][79] = '.';
    for (int R = 50; R <= 55; R++) Rows[R][79] = '.';
    return Rows;
}

}  // namespace

// Every box position the reach says it gets to is one a pixel-by-pixel walk
// gets to, and no other; and it touches exactly the tiles those positions test.
TEST_P(GBoxReachExactTest, AgreesWithAPixelByPixelWalk) {
    MakeWorld(GetParam().Size, GetParam().Rows);
    GBoxReach Reach;
    const PixelWalk Walk = WalkEveryPixel(320, 240);
    ASSERT_TRUE(Reach.Run(320, 240));

    const int Side = Reach.Side();
    std::vector<char> Tested(static_cast<size_t>(Side) * Side, 0);
    int Wrong = 0;
    for (int Y = Walk.MinY; Y <= Walk.MaxY; Y++)
        for (int X = Walk.MinX; X <= Walk.MaxX; X++) {
            if (Reach.Reaches(X, Y) != Walk.At(X, Y) && Wrong++ < 5)
                ADD_FAILURE() << "box at (" << X << ", " << Y << "): the pixel walk " << (Walk.At(X, Y) ? "gets" : "does not get")
                              << " there";
            if (!Walk.At(X, Y)) continue;
            for (int R = Y / TileSize; R <= (Y + BoxH - 1) / TileSize; R++)
                for (int C = X / TileSize; C <= (X + BoxW - 1) / TileSize; C++)
                    if (C >= 0 && R >= 0 && C < Side && R < Side) Tested[static_cast<size_t>(R) * Side + C] = 1;
        }
    EXPECT_EQ(Wrong, 0);
    int Touched = 0;
    for (int R = 0; R < Side; R++)
        for (int C = 0; C < Side; C++) {
            EXPECT_EQ(Reach.Touches(C, R), Tested[static_cast<size_t>(R) * Side + C] != 0) << "tile " << C << ", " << R;
            Touched += Tested[static_cast<size_t>(R) * Side + C];
        }
    EXPECT_EQ(Reach.TouchedTiles(), Touched);
    EXPECT_GT(Touched, 200);  // every fixture gives the box room to walk

    // Where the walk pokes out of the world, by the plain rule: a box is out
    // once a pixel of it is; the tiles of the edge's ring such a box tests
    // are where the player walks out.
    const int World = Side * TileSize;
    const GWorldEdges::Edge Edges[] = {GWorldEdges::Top, GWorldEdges::Left, GWorldEdges::Right, GWorldEdges::Bottom};
    std::vector<std::vector<char>> Out(4, std::vector<char>(static_cast<size_t>(Side), 0));
    bool Leaves = false;
    for (int Y = Walk.MinY; Y <= Walk.MaxY; Y++)
        for (int X = Walk.MinX; X <= Walk.MaxX; X++) {
            if (!Walk.At(X, Y)) continue;
            const bool Crosses[4] = {Y<0, X<0, X + BoxW> World, Y + BoxH> World};
            const int Lo[2] = {X / TileSize, Y / TileSize}, Hi[2] = {(X + BoxW - 1) / TileSize, (Y + BoxH - 1) / TileSize};
            for (int E = 0; E < 4; E++) {
                if (!Crosses[E]) continue;
                Leaves = true;
                const int Along = E == 0 || E == 3 ? 0 : 1;  // top and bottom run along columns
                const int Line = E == 0 || E == 1 ? 0 : Side - 1;
                if (Line < Lo[1 - Along] || Line > Hi[1 - Along]) continue;
                for (int I = std::max(Lo[Along], 0); I <= std::min(Hi[Along], Side - 1); I++) Out[E][I] = 1;
            }
        }
    int X = 0, Y = 0;
    EXPECT_EQ(Reach.LeavesWorld(X, Y), Leaves);
    for (int E = 0; E < 4; E++)
        for (int I = 0; I < Side; I++) EXPECT_EQ(Reach.Exits(Edges[E], I), Out[E][I] != 0) << "edge " << E << " tile " << I;
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, GBoxReachExactTest,
    ::testing::Values(
        // A corridor exactly as wide as the box lets it through only with its
        // left edge on a tile's edge; one a tile narrower does not.
        WorldCase{"CorridorsFourAndThreeWide", 1,
                  Walled({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                          "#######....#####...##########", "#######....#####...##########"})},
        // Likewise a hall 5 tiles high (the box's top 0 to 5 pixels into a
        // tile) and one 4 high.
        WorldCase{"HallsFiveAndFourHigh", 1,
                  Walled({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                          "...........................######", "...........................######",
                          "...........................######", "...........................######",
                          "...........................######", "", "",
                          "...........................######", "...........................######",
                          "...........................######", "...........................######"})},
        // Open edges and no walls: the box leaves the world, where the tile
        // lookups find tiles of the next map row or none.
        WorldCase{"OpenWorldOfFourMaps", 2, {"#################################....###########", "", "", "", "", "", "", "", "", "", "", "#.#", "#.#.", ".#.#.#", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "......................................####################"}},
        WorldCase{"Scattered", 1, Scatter(40, 14)},
        // A walled world of four maps with holes as wide as the box in its
        // right wall: beside the top maps the next step looks up the first
        // column of the maps below, which is the world's left wall, so the
        // box only stands flat against the edge there; beside the bottom maps
        // it finds no tile and walks out.
        WorldCase{"RightEdgeHoles", 2, RightEdgeHoles()}),
    [](const ::testing::TestParamInfo<WorldCase>& Info) { return std::string(Info.param.Name); });

class GBoxReachTest : public GameStateTest {};

// A walled map with a room behind a doorway one tile too low, and a cell
// walled off in the open: the room is a gap, the cell only unreached ground.
TEST_F(GBoxReachTest, CountsWhatItMissesAndWhereTheGapsAre) {
    std::vector<std::string> Inner(38, std::string(30, '.') + "#" + std::string(7, '.'));
    for (int R = 10; R < 14; R++) Inner[R][30] = '.';  // world rows 11 to 14: the box needs 5
    for (int R = 23; R <= 25; R++)
        for (int C = 8; C <= 10; C++) Inner[R][C] = (R == 24 && C == 9) ? '.' : '#';  // around world (10, 25)
    MakeWorld(1, Walled(Inner));
    GBoxReach Reach;
    ASSERT_TRUE(Reach.Run(320, 240));

    EXPECT_EQ(Reach.WalkableTiles(), 38 * 38 - 38 + 4 - 8);
    int Col = -1, Row = -1;
    ASSERT_TRUE(Reach.FirstUntouched(Col, Row));
    EXPECT_EQ(Col, 32);  // the room's top-left tile, first in reading order
    EXPECT_EQ(Row, 1);
    const std::vector<GBoxReach::Gap> Gaps = Reach.Gaps();
    ASSERT_EQ(Gaps.size(), 1u);
    EXPECT_EQ(Gaps[0].Col, 31);  // the doorway's top tile, beside ground the box touches
    EXPECT_EQ(Gaps[0].Row, 11);
    EXPECT_EQ(Gaps[0].Tiles, 4 + 38 * 7);  // the doorway and the room behind it
    EXPECT_FALSE(Reach.Touches(10, 25));
    EXPECT_EQ(Reach.TouchedTiles(), Reach.WalkableTiles() - Gaps[0].Tiles - 1);
    int X = 0, Y = 0;
    EXPECT_FALSE(Reach.LeavesWorld(X, Y));
}

TEST_F(GBoxReachTest, ABlockedStartReachesNothingAndAnOpenEdgeLeavesTheWorld) {
    std::vector<std::string> Rows = Walled({});
    Rows[17][22] = '#';  // under the start box
    MakeWorld(1, Rows);
    GBoxReach Blocked;
    EXPECT_FALSE(Blocked.Run(320, 240));
    EXPECT_EQ(Blocked.TouchedTiles(), 0);
    EXPECT_FALSE(Blocked.Reaches(320, 240));

    Rows = Walled({});
    for (int C = 10; C < 14; C++) Rows[39][C] = '.';  // a hole in the bottom wall as wide as the box
    MakeWorld(1, Rows);
    GBoxReach Open;
    ASSERT_TRUE(Open.Run(320, 240));
    EXPECT_TRUE(Open.Touches(10, 39));
    int X = 0, Y = 0;
    ASSERT_TRUE(Open.LeavesWorld(X, Y));
    EXPECT_TRUE(Open.Reaches(X, Y));
    EXPECT_TRUE(X < 0 || Y < 0 || X + BoxW > 640 || Y + BoxH > 640) << X << ", " << Y;
}

// Beside the top maps the box gets into the hole and stands flat against the
// world's right edge, but the next step is refused: no way out there. Beside
// the bottom maps it walks out.
TEST_F(GBoxReachTest, FlatAgainstTheRightEdgeIsNoWayOut) {
    MakeWorld(2, RightEdgeHoles());
    GBoxReach Reach;
    ASSERT_TRUE(Reach.Run(320, 240));
    EXPECT_TRUE(Reach.Touches(79, 12));
    EXPECT_TRUE(Reach.Reaches(2 * MapPixels - BoxW, 10 * TileSize));
    EXPECT_FALSE(Reach.Reaches(2 * MapPixels - BoxW + 1, 10 * TileSize));
    for (int Row = 0; Row < 40; Row++) EXPECT_FALSE(Reach.Exits(GWorldEdges::Right, Row)) << Row;
    EXPECT_TRUE(Reach.Exits(GWorldEdges::Right, 52));
    for (const GWorldEdges::Edge Edge : {GWorldEdges::Top, GWorldEdges::Left, GWorldEdges::Bottom})
        for (int I = 0; I < 80; I++) EXPECT_FALSE(Reach.Exits(Edge, I));
}
