// KeepCameraInAreaTest.cpp -- the entity's area-bounding step: where the view origin and the sprite end up.
#include "entity/GEntity.h"

#include "tests/support/GameFixture.h"
#include "view/GCamera.h"
#include "world/GArea.h"

namespace {

using KeepCameraInAreaTest = GameStateTest;

// For each area size, entity positions (view-origin coordinates) against the
// view origin (GetRawX, GetRawY, world pixels) and the sprite's screen
// position (X - GetX(), Y - GetY()). The camera is centred (mode 1) and the
// area's size is set directly; no maps are needed.
TEST_F(KeepCameraInAreaTest, ViewOriginAndSpritePositionForEachCase) {
    const struct {
        const char* Name;
        int Size;
        float X, Y;
        float OriginX, OriginY;
        float ScreenX, ScreenY;
    } Cases[] = {
        // Size 2: maxX 640, maxY 800.
        {"2: inside", 2, 100, 100, 100, 100, 320, 240},
        {"2: left of the world", 2, -50, 100, 0, 100, 270, 240},
        {"2: right and above", 2, 700, -10, 640, 0, 380, 230},
        {"2: left and below", 2, -10, 900, 0, 800, 310, 340},
        {"2: right and below", 2, 900, 900, 640, 800, 580, 340},
        {"2: right only", 2, 700, 400, 640, 400, 380, 240},
        {"2: above only", 2, 300, -20, 300, 0, 320, 220},
        {"2: below only", 2, 300, 850, 300, 800, 320, 290},
        {"2: left and above", 2, -5, -7, 0, 0, 315, 233},
        {"2: top-left corner is inside", 2, 0, 0, 0, 0, 320, 240},
        {"2: bottom-right corner is inside", 2, 640, 800, 640, 800, 320, 240},
        {"2: just past the right edge", 2, 640.5f, 800, 640, 800, 320.5f, 240},
        {"2: just left of the world", 2, -0.25f, 500, 0, 500, 319.75f, 240},
        // Size 1: maxX 0, maxY 160: x is always 0, y follows between 0 and 160.
        {"1: origin", 1, 0, 0, 0, 0, 320, 240},
        {"1: right, y inside", 1, 100, 80, 0, 80, 420, 240},
        {"1: left, y inside", 1, -30, 80, 0, 80, 290, 240},
        {"1: y at its largest", 1, 10, 160, 0, 160, 330, 240},
        {"1: below", 1, 100, 200, 0, 160, 420, 280},
        {"1: above", 1, 50, -5, 0, 0, 370, 235},
        {"1: left and below", 1, -30, 300, 0, 160, 290, 380},
        {"1: left and above", 1, -30, -5, 0, 0, 290, 235},
        // Size 0: nothing is in range; the first matching case decides.
        {"0: up-left goes top-right", 0, -10, -10, -640, 0, 950, 230},
        {"0: down-right", 0, 10, 10, -640, -480, 970, 730},
        {"0: far left goes bottom-left", 0, -700, 10, 0, -480, -380, 730},
        {"0: far up-left goes top-left", 0, -700, -500, 0, 0, -380, -260},
    };
    for (const auto& C : Cases) {
        theArea.Size = C.Size;
        theCamera = GCamera();
        theCamera.TargetMode = GCamera::Centred;
        GEntity E;
        E.X = C.X;
        E.Y = C.Y;
        E.KeepCameraInArea();
        EXPECT_EQ(theCamera.GetRawX(), C.OriginX) << C.Name;
        EXPECT_EQ(theCamera.GetRawY(), C.OriginY) << C.Name;
        // Both targets are always set, so both centring offsets apply.
        EXPECT_EQ(theCamera.OffsetX(), 320.0f) << C.Name;
        EXPECT_EQ(theCamera.OffsetY(), 240.0f) << C.Name;
        EXPECT_EQ(static_cast<double>(E.X) - theCamera.GetX(), C.ScreenX) << C.Name;
        EXPECT_EQ(static_cast<double>(E.Y) - theCamera.GetY(), C.ScreenY) << C.Name;
    }
}

// On an axis where the entity is in range the camera follows the entity's
// own variable, so moving the entity moves the view without another call;
// on an axis held at the edge it does not.
TEST_F(KeepCameraInAreaTest, AFollowedAxisTracksTheEntityAHeldOneStays) {
    theArea.Size = 2;
    theCamera.TargetMode = GCamera::Centred;
    GEntity E;
    E.X = 700;
    E.Y = 400;
    E.KeepCameraInArea();
    EXPECT_EQ(theCamera.TargetX, &theCamera.X);
    EXPECT_EQ(theCamera.TargetY, &E.Y);
    E.X = 800;
    E.Y = 410;
    EXPECT_EQ(theCamera.GetRawX(), 640.0f);
    EXPECT_EQ(theCamera.GetRawY(), 410.0f);

    E.X = 100;
    E.KeepCameraInArea();
    EXPECT_EQ(theCamera.TargetX, &E.X);
    EXPECT_EQ(theCamera.TargetY, &E.Y);

    // The bounds are read from the area at every call.
    theArea.Size = 1;
    E.KeepCameraInArea();
    EXPECT_EQ(theCamera.GetRawX(), 0.0f);
    EXPECT_EQ(theCamera.GetRawY(), 160.0f);
}

}  // namespace
