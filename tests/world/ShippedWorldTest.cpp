// ShippedWorldTest.cpp -- the committed world and sprite sheet load in the game and can be played as shipped.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "entity/GEntity.h"
#include "entity/GEntityCol.h"
#include "entity/GPlayer.h"
#include "support/GameFixture.h"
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
    GEntity Box;  // the camera has no target here, as on the game's first frame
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

TEST_F(ShippedWorldTest, TheBorderIsBlockingTwoTilesDeepExceptTheSealedGarden) {
    const int Tiles = WorldPixels / TileSize;
    for (int TY = 0; TY < Tiles; TY++)
        for (int TX = 0; TX < Tiles; TX++) {
            const bool Border = TX < 2 || TY < 2 || TX >= Tiles - 2 || TY >= Tiles - 2;
            const bool Garden = TX < 4 && TY < 5;
            if (!Border || Garden) continue;
            GTile* T = theArea.GetTile(TX * TileSize, TY * TileSize);
            ASSERT_NE(T, nullptr);
            EXPECT_EQ(T->TileKind, TileKindBlocking) << "tile " << TX << ", " << TY;
        }
}

TEST_F(ShippedWorldTest, TheStartAndTheFirstFrameBoxStandOnOpenGround) {
    // (320, 240): where the player's frame starts; (0, 0): where the very first
    // movement test puts it, before the camera has a target.
    EXPECT_TRUE(Box.CanOccupy(320, 240));
    EXPECT_TRUE(Box.CanOccupy(0, 0));
    for (int Y = 0; Y < BoxH; Y += 8)
        for (int X = 0; X < BoxW; X += 8) {
            EXPECT_EQ(theArea.GetTile(320 + X, 240 + Y)->TileKind, TileKindOrdinary);
            EXPECT_EQ(theArea.GetTile(X, Y)->TileKind, TileKindOrdinary);
        }
    EXPECT_TRUE(theContacts.empty());
}

// Every box position the player can reach from the start, on a 16-pixel grid.
// A 16-pixel step cannot jump a wall, and a free box stays free when moved to
// the grid point above-left of it, so this over-approximates real walking.
TEST_F(ShippedWorldTest, TheWalkableWorldIsClosedAndReachesItsLandmarks) {
    const int Min = -5 * TileSize, Max = WorldPixels + TileSize;
    const int Span = (Max - Min) / TileSize + 1;
    std::vector<char> Seen(size_t(Span * Span), 0);
    std::vector<std::pair<int, int>> Todo = {{320, 240}};
    auto Index = [&](int x, int y) { return size_t(((y - Min) / TileSize) * Span + (x - Min) / TileSize); };
    int Reached = 0;
    while (!Todo.empty()) {
        const auto [X, Y] = Todo.back();
        Todo.pop_back();
        if (X < Min || Y < Min || X > Max || Y > Max || Seen[Index(X, Y)]) continue;
        Seen[Index(X, Y)] = 1;
        if (!Box.CanOccupy(X, Y)) continue;
        Seen[Index(X, Y)] = 2;
        Reached++;
        // Out here the tile lookups find nothing, or spill into other maps.
        ASSERT_TRUE(X >= 0 && Y >= 0 && X + BoxW <= WorldPixels && Y + BoxH <= WorldPixels)
            << "the player can leave the world at " << X << ", " << Y;
        Todo.push_back({X + TileSize, Y});
        Todo.push_back({X - TileSize, Y});
        Todo.push_back({X, Y + TileSize});
        Todo.push_back({X, Y - TileSize});
    }
    auto Reachable = [&](int x, int y) { return Seen[Index(x, y)] == 2; };
    EXPECT_FALSE(Reachable(0, 0)) << "the walled garden must stay sealed";
    EXPECT_GT(Reached, 10000);  // most of a 160 x 160 tile world is open ground
    // The middle of the bridge deck, the far end of the lake's road and the
    // forest clearing.
    EXPECT_TRUE(Reachable(1280, 1312));
    EXPECT_TRUE(Reachable(2080, 1344));
    EXPECT_TRUE(Reachable(2112, 656));
}

TEST_F(ShippedWorldTest, TheSpriteSheetHasEightDistinctWalkFramesPerFacingInsideBlackFrameEdges) {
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
            EXPECT_LT(Figure, BoxW * BoxH / 2);
            // The frame's edge is background, so no figure is cut off or
            // touches its neighbour on the sheet.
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
