// ShippedWorldTest.cpp -- the committed world and sprite sheet load in the game and can be played as shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "entity/GEntity.h"
#include "entity/GEntityCol.h"
#include "entity/GPlayer.h"
#include "tests/support/GameFixture.h"
#include "analysis/GBoxReach.h"
#include "world/GArea.h"
#include "world/GTile.h"

namespace {

// The player's frame, which is also its collision box: pixels.
constexpr int BoxW = 64, BoxH = 75;

class ShippedWorldTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        Here = std::make_unique<ScopedChdir>(WENDRAKE_SOURCE_DIR);
        ASSERT_TRUE(theArea.Load("./Maps/test.area"));
        WorldPixels = theArea.GetSize() * 640;
        Box.Width = BoxW;
        Box.Height = BoxH;
    }
    void TearDown() override {
        DisplayTest::TearDown();
        Here.reset();
    }

    std::unique_ptr<ScopedChdir> Here;
    int WorldPixels = 0;
    GEntity Box;  // the camera has no target here: these boxes are in world pixels
};

TEST_F(ShippedWorldTest, EveryTileNamesAPaintedTilesetCellAndIsOrdinaryOrBlocking) {
    ASSERT_GE(theArea.GetSize(), 3);
    ASSERT_EQ(theArea.Maps.size(), size_t(theArea.GetSize() * theArea.GetSize()));
    ASSERT_NE(theArea.Tileset, nullptr);
    const int Columns = theArea.Tileset->w / TileSize, Cells = Columns * (theArea.Tileset->h / TileSize);

    std::set<int> Used;
    for (const GMap& Map : theArea.Maps) {
        ASSERT_EQ(Map.Tiles.size(), 1600u);
        for (const GTile& T : Map.Tiles) {
            ASSERT_GE(T.TileIndex, 0);
            ASSERT_LT(T.TileIndex, Cells);
            // Empty tiles would leave stale pixels: the display is never cleared.
            ASSERT_TRUE(T.TileKind == TileKindOrdinary || T.TileKind == TileKindBlocking) << T.TileKind;
            Used.insert(T.TileIndex);
        }
    }
    // A used cell is drawn art (shading, texture), not a flat fill left by a
    // missing painter.
    for (int Cell : Used) {
        std::set<Uint32> Colours;
        for (int Y = 0; Y < TileSize; Y++)
            for (int X = 0; X < TileSize; X++)
                Colours.insert(PixelAt(theArea.Tileset, (Cell % Columns) * TileSize + X, (Cell / Columns) * TileSize + Y));
        EXPECT_GE(Colours.size(), 3u) << "cell " << Cell;
    }
}

// A picture the player sees as walkable ground is walkable wherever it is
// used, and a picture of something in the way always blocks.
TEST_F(ShippedWorldTest, NoTilesetCellIsUsedBothBlockingAndWalkable) {
    std::map<int, std::pair<int, int>> Uses;  // cell: (blocking tiles, walkable tiles)
    for (const GMap& Map : theArea.Maps)
        for (const GTile& T : Map.Tiles) {
            auto& U = Uses[T.TileIndex];
            (T.TileKind == TileKindBlocking ? U.first : U.second)++;
        }
    for (const auto& [Cell, U] : Uses)
        EXPECT_TRUE(U.first == 0 || U.second == 0)
            << "cell " << Cell << " blocks on " << U.first << " tiles and is walkable on " << U.second;
}

TEST_F(ShippedWorldTest, TheBorderIsBlockingTwoTilesDeep) {
    const int Tiles = WorldPixels / TileSize;
    for (int TY = 0; TY < Tiles; TY++)
        for (int TX = 0; TX < Tiles; TX++) {
            if (!(TX < 2 || TY < 2 || TX >= Tiles - 2 || TY >= Tiles - 2)) continue;
            GTile* T = theArea.GetTile(TX * TileSize, TY * TileSize);
            ASSERT_NE(T, nullptr);
            EXPECT_EQ(T->TileKind, TileKindBlocking) << "tile " << TX << ", " << TY;
        }
}

// (320, 240): where the player's frame starts, on open ground. (0, 0): where
// the very first movement test puts it, before the camera has a target; it
// blocks there, so that an arrow held while the game loads moves nothing on
// that test.
TEST_F(ShippedWorldTest, TheStartBoxIsOpenGroundAndTheFirstFrameBoxBlocks) {
    EXPECT_TRUE(Box.CanOccupy(320, 240));
    for (int Y = 0; Y < BoxH; Y += 8)
        for (int X = 0; X < BoxW; X += 8) EXPECT_EQ(theArea.GetTile(320 + X, 240 + Y)->TileKind, TileKindOrdinary);
    EXPECT_FALSE(Box.CanOccupy(0, 0));
    EXPECT_TRUE(theContacts.empty());
}

// Walking from the start, the player's box touches at least 99 % of the
// walkable tiles (every one, as generated), never leaves the world, and gets
// to the landmarks.
TEST_F(ShippedWorldTest, ThePlayerCanWalkToAllTheWalkableWorldAndNoFurther) {
    GBoxReach Reach;
    ASSERT_TRUE(Reach.Run(320, 240));
    const int Missed = Reach.WalkableTiles() - Reach.TouchedTiles();
    int Col = -1, Row = -1;
    EXPECT_LE(Missed * 100, Reach.WalkableTiles())
        << Missed << " of " << Reach.WalkableTiles() << " walkable tiles out of reach, the first at tile "
        << (Reach.FirstUntouched(Col, Row) ? std::to_string(Col) + ", " + std::to_string(Row) : "-");
    EXPECT_GT(Reach.WalkableTiles(), 15000);  // most of a 160 x 160 tile world is open ground
    EXPECT_TRUE(Reach.Gaps().empty());
    int X = 0, Y = 0;
    EXPECT_FALSE(Reach.LeavesWorld(X, Y)) << "the player can leave the world at " << X << ", " << Y;
    // Box positions, world pixels: the middle of the lake bridge's deck, the
    // footbridge over the brook, inside the ruin, and the stony south-west.
    const int Landmarks[][2] = {{1280, 1312}, {1505, 232}, {960, 480}, {400, 1700}};
    for (const auto& L : Landmarks) EXPECT_TRUE(Reach.Reaches(L[0], L[1])) << L[0] << ", " << L[1];
}

TEST_F(ShippedWorldTest, TheSpriteSheetFillsItsFramesWithEightDistinctWalkFramesPerFacing) {
    GPlayer Player;
    ASSERT_TRUE(Player.Load("./Resource/ninja.bmp", BoxW, BoxH, GPlayer::WalkFrames));
    ASSERT_EQ(Player.Image->w, 8 * BoxW);
    ASSERT_EQ(Player.Image->h, 4 * BoxH);

    // Frames[row][col]: the frame's pixels as 0xRRGGBB; 0 is background.
    std::vector<std::vector<std::vector<Uint32>>> Frames(4, std::vector<std::vector<Uint32>>(8));
    for (int Row = 0; Row < 4; Row++)
        for (int Col = 0; Col < 8; Col++) {
            SCOPED_TRACE(testing::Message() << "row " << Row << " frame " << Col);
            std::vector<Uint32>& F = Frames[Row][Col];
            F.assign(size_t(BoxW * BoxH), 0);
            int Figure = 0;
            for (int Y = 0; Y < BoxH; Y++)
                for (int X = 0; X < BoxW; X++) {
                    F[size_t(Y * BoxW + X)] = PixelAt(Player.Image, Col * BoxW + X, Row * BoxH + Y);
                    Figure += F[size_t(Y * BoxW + X)] != 0;
                }
            EXPECT_GT(Figure, 900);
            EXPECT_LT(Figure, BoxW * BoxH * 6 / 10);  // a figure, not a filled frame
            // The figure, its shadow on the ground included, spans the frame
            // the way the collision box does; the frame's edge is background,
            // so no figure is cut off or touches its neighbour on the sheet.
            int Left = BoxW, Right = -1, Top = BoxH, Bottom = -1;
            for (int Y = 0; Y < BoxH; Y++)
                for (int X = 0; X < BoxW; X++)
                    if (F[size_t(Y * BoxW + X)] != 0) {
                        Left = std::min(Left, X);
                        Right = std::max(Right, X);
                        Top = std::min(Top, Y);
                        Bottom = std::max(Bottom, Y);
                    }
            EXPECT_GE(Right - Left + 1, 50);
            EXPECT_GE(Bottom - Top + 1, 70);
            for (int X = 0; X < BoxW; X++) EXPECT_TRUE(F[size_t(X)] == 0 && F[size_t((BoxH - 1) * BoxW + X)] == 0) << "column " << X;
            for (int Y = 0; Y < BoxH; Y++) EXPECT_TRUE(F[size_t(Y * BoxW)] == 0 && F[size_t(Y * BoxW + BoxW - 1)] == 0) << "row " << Y;
        }

    auto Differ = [&](const std::vector<Uint32>& A, const std::vector<Uint32>& B) {
        int N = 0;
        for (size_t I = 0; I < A.size(); I++) N += A[I] != B[I];
        return N;
    };
    for (int Row = 0; Row < 4; Row++) {
        for (int Col = 0; Col < 8; Col++)  // each walk frame moves something visibly
            EXPECT_GT(Differ(Frames[Row][Col], Frames[Row][(Col + 1) % 8]), 20) << "row " << Row << " frame " << Col;
        for (int Other = Row + 1; Other < 4; Other++)  // each facing looks different
            EXPECT_GT(Differ(Frames[Row][0], Frames[Other][0]), 100) << "rows " << Row << " and " << Other;
    }
    Player.Cleanup();
}

}  // namespace
