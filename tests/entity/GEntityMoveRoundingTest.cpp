// GEntityMoveRoundingTest.cpp -- a step is tested at exactly the position it stores, so float rounding never carries the box into a wall.
#include "entity/GEntity.h"

#include <cmath>

#include "tests/support/GameFixture.h"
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
        theCamera.TargetMode = GCamera::Centred;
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

// The axis that does not step is tested where the entity stands: its stored
// float plus the camera's offset, summed in double and truncated. With the
// coordinate just under a whole pixel (0.99999994) the box stands at 320
// (or 240); a sum in float would round up to 321 and meet a wall that lies
// one pixel past the box.
TEST_F(GEntityMoveRoundingTest, TheAxisNotSteppedIsTestedAtItsStoredPositionPlusTheOffset) {
    const float JustUnderOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        const char* Name;
        bool Vertical;  // the axis that steps
    };
    for (const Case& C : {Case{"stepping down, x stands", true}, Case{"stepping right, y stands", false}}) {
        SCOPED_TRACE(C.Name);
        // One map of ground, with a blocking column at world x 384 to 399 when
        // stepping down, a blocking row at world y 320 to 335 when stepping right.
        GameStateTest::ResetGlobals();
        theArea.Size = 1;
        GMap Ground;
        Ground.Tiles.assign(MapTiles * MapTiles, GTile{1, TileKindOrdinary});
        for (int I = 0; I < MapTiles; I++) {
            Ground.Tiles[C.Vertical ? I * MapTiles + 24 : 20 * MapTiles + I].TileKind = TileKindBlocking;
        }
        theArea.Maps.assign(1, Ground);

        GEntity E;
        E.Width = 64;   // box x 320..383 at X just under 1, 321..384 at X 1
        E.Height = 80;  // box y 240..319 at Y just under 1, 241..320 at Y 1
        E.X = C.Vertical ? JustUnderOne : 0.0f;
        E.Y = C.Vertical ? 0.0f : JustUnderOne;
        theCamera.TargetMode = GCamera::Centred;
        theCamera.SetTarget(&E.X, &E.Y);  // offsets 320, 240
        theFrameTimer.SpeedFactor = 1;
        E.MoveBy(C.Vertical ? 0.0f : 1.0f, C.Vertical ? 1.0f : 0.0f);

        EXPECT_EQ(C.Vertical ? E.Y : E.X, 1.0f) << "the step was refused: tested a pixel too far";
        EXPECT_EQ(C.Vertical ? E.X : E.Y, JustUnderOne);
    }
}

}  // namespace
