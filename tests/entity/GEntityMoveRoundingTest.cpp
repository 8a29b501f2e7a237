// GEntityMoveRoundingTest.cpp -- a step is tested at exactly the position it stores, so float rounding never carries the box into a wall.
#include "entity/GEntity.h"

#include "support/GameFixture.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

namespace {

using GEntityMoveRoundingTest = GameStateTest;

// Found by the soak run on the shipped world: at view-origin X 2096.7439 a
// step of 0.256 px sums (in double) to 2416.9999 world pixels, which the test
// truncated to 2416, a free position; but the float that was then stored
// rounded to 2097.0, putting the box's right edge on pixel 2480, the first of
// a blocking column, where the entity then stuck.
TEST_F(GEntityMoveRoundingTest, AStepThatRoundsUpIntoAWallIsRefused) {
    // A 4 x 4 world of ordinary ground with one blocking tile column at
    // world pixels 2480 to 2495 (tile column 155: map column 3, local 35).
    theArea.Size = 4;
    GMap Ground;
    Ground.Tiles.assign(MapTiles * MapTiles, GTile{1, TileKindOrdinary});
    theArea.Maps.assign(16, Ground);
    for (int Row = 0; Row < MapTiles; Row++) {
        theArea.Maps[3].Tiles[Row * MapTiles + 35].TileKind = TileKindBlocking;
    }

    struct Case {
        const char* Name;
        float StartX;
        float StepFactor;  // the speed factor: also the step, pixels
    };
    const Case Cases[] = {
        // The soak's frame: the double sum truncates below 2417, its float is 2097.0.
        {"float rounds up to the wall", 2096.743896484375f, 0.256f},
        // One float below: the stored 2096.99975586 keeps the box at 2416, free.
        {"float stays below the wall", 2096.74365234375f, 0.256f},
    };
    for (const Case& C : Cases) {
        GEntity E;
        E.Width = 64;
        E.Height = 75;
        E.X = C.StartX;
        E.Y = 0;
        theCamera = GCamera();
        theCamera.TargetMode = 1;
        theCamera.SetTarget(&E.X, &E.Y);  // offsets 320, 240
        theFrameTimer.SpeedFactor = C.StepFactor;
        E.SpeedX = 0.5f * C.StepFactor;

        E.MoveBy(E.SpeedX, 0);

        const double Left = 320.0 + static_cast<double>(E.X);
        const int RightPixel = static_cast<int>(Left) + 63;
        EXPECT_LT(RightPixel, 2480) << C.Name << ": X " << E.X;
        // The walk still went as far as the wall allows.
        EXPECT_EQ(static_cast<int>(Left), 2416) << C.Name << ": X " << E.X;
    }
}

}  // namespace
