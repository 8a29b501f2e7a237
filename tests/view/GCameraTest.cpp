// GCameraTest.cpp -- the camera's readers in both modes, with and without targets, and its setters.
#include "view/GCamera.h"

#include "tests/support/GameFixture.h"
#include "world/GArea.h"

namespace {

using GCameraTest = GameStateTest;

TEST_F(GCameraTest, AFreshCameraReadsZeroEverywhere) {
    GCamera Camera;
    EXPECT_EQ(Camera.GetX(), 0.0f);
    EXPECT_EQ(Camera.GetY(), 0.0f);
    EXPECT_EQ(Camera.GetRawX(), 0.0f);
    EXPECT_EQ(Camera.GetRawY(), 0.0f);
    EXPECT_EQ(Camera.OffsetX(), 0.0f);
    EXPECT_EQ(Camera.OffsetY(), 0.0f);
    EXPECT_EQ(Camera.TargetMode, 0);
    EXPECT_EQ(Camera.TargetX, nullptr);
    EXPECT_EQ(Camera.TargetY, nullptr);
}

// Readers for every combination of mode and targets. The camera's own
// position is (7, 9) so that a reader falling back to it is told apart from
// one reading the target (100, 50).
TEST_F(GCameraTest, ReadersFollowTheModeAndTheTargets) {
    const struct {
        const char* Name;
        int Mode;
        bool HasTargetX, HasTargetY;
        float RawX, RawY, OffX, OffY, ViewX, ViewY;  // expected readings
    } Cases[] = {
        {"centred, both targets", 1, true, true, 100, 50, 320, 240, -220, -190},
        {"plain, both targets", 0, true, true, 100, 50, 0, 0, 100, 50},
        {"mode 2 acts as plain", 2, true, true, 100, 50, 0, 0, 100, 50},
        {"mode -1 acts as plain", -1, true, true, 100, 50, 0, 0, 100, 50},
        {"centred, no targets", 1, false, false, 7, 9, 0, 0, 7, 9},
        {"centred, x only", 1, true, false, 100, 9, 320, 0, -220, 9},
        {"centred, y only", 1, false, true, 7, 50, 0, 240, 7, -190},
    };
    for (const auto& C : Cases) {
        float TX = 100, TY = 50;
        GCamera Camera;
        Camera.SetPos(7, 9);
        Camera.TargetMode = C.Mode;
        Camera.SetTarget(C.HasTargetX ? &TX : nullptr, C.HasTargetY ? &TY : nullptr);
        EXPECT_EQ(Camera.GetRawX(), C.RawX) << C.Name;
        EXPECT_EQ(Camera.GetRawY(), C.RawY) << C.Name;
        EXPECT_EQ(Camera.OffsetX(), C.OffX) << C.Name;
        EXPECT_EQ(Camera.OffsetY(), C.OffY) << C.Name;
        EXPECT_EQ(Camera.GetX(), C.ViewX) << C.Name;
        EXPECT_EQ(Camera.GetY(), C.ViewY) << C.Name;
    }
}

// The targets are pointers: a later change of the followed variable shows at
// once, without another call.
TEST_F(GCameraTest, FollowedVariablesAreReadLive) {
    float TX = 100, TY = 50;
    GCamera Camera;
    Camera.TargetMode = GCamera::Centred;
    Camera.SetTarget(&TX, &TY);
    TX = 333.5f;
    TY = -12.25f;
    EXPECT_EQ(Camera.GetRawX(), 333.5f);
    EXPECT_EQ(Camera.GetX(), 13.5f);
    EXPECT_EQ(Camera.GetRawY(), -12.25f);
    EXPECT_EQ(Camera.GetY(), -252.25f);
}

TEST_F(GCameraTest, FollowAndHoldPointAtTheCamerasOwnPosition) {
    float TX = 100, TY = 50;
    GCamera Camera;
    Camera.TargetMode = GCamera::Centred;
    Camera.SetPos(640, 800);

    Camera.FollowX(&TX);
    EXPECT_EQ(Camera.TargetX, &TX);
    EXPECT_EQ(Camera.TargetY, &Camera.Y);
    EXPECT_EQ(Camera.GetRawX(), 100.0f);
    EXPECT_EQ(Camera.GetRawY(), 800.0f);
    EXPECT_EQ(Camera.GetY(), 560.0f);
    EXPECT_EQ(Camera.OffsetY(), 240.0f);  // own Y is a target too

    Camera.FollowY(&TY);
    EXPECT_EQ(Camera.TargetX, &Camera.X);
    EXPECT_EQ(Camera.TargetY, &TY);
    EXPECT_EQ(Camera.GetRawX(), 640.0f);
    EXPECT_EQ(Camera.GetRawY(), 50.0f);

    Camera.Hold();
    EXPECT_EQ(Camera.TargetX, &Camera.X);
    EXPECT_EQ(Camera.TargetY, &Camera.Y);
    EXPECT_EQ(Camera.GetRawX(), 640.0f);
    EXPECT_EQ(Camera.GetX(), 320.0f);
    EXPECT_EQ(Camera.OffsetX(), 320.0f);
    EXPECT_EQ(Camera.GetRawY(), 800.0f);
    EXPECT_EQ(Camera.GetY(), 560.0f);

    // A held camera moves with SetPos.
    Camera.SetPos(-3, 4);
    EXPECT_EQ(Camera.GetRawX(), -3.0f);
    EXPECT_EQ(Camera.GetY(), -236.0f);
}

// The pins read the area's size at every call; theArea.Size is set directly,
// no maps are needed.
TEST_F(GCameraTest, PinsPutTheViewAtTheWorldsCornersForTheCurrentAreaSize) {
    const struct {
        int Size;
        float RightX, BottomY;  // world pixels: largest view origin inside the world
    } Cases[] = {{2, 640, 800}, {1, 0, 160}, {3, 1280, 1440}, {0, -640, -480}};
    GCamera Camera;
    for (const auto& C : Cases) {
        theArea.Size = C.Size;
        Camera.PinTopLeft();
        EXPECT_EQ(Camera.X, 0.0f) << C.Size;
        EXPECT_EQ(Camera.Y, 0.0f) << C.Size;
        Camera.PinBottomRight();
        EXPECT_EQ(Camera.X, C.RightX) << C.Size;
        EXPECT_EQ(Camera.Y, C.BottomY) << C.Size;
        Camera.PinBottomLeft();
        EXPECT_EQ(Camera.X, 0.0f) << C.Size;
        EXPECT_EQ(Camera.Y, C.BottomY) << C.Size;
        Camera.PinTopRight();
        EXPECT_EQ(Camera.X, C.RightX) << C.Size;
        EXPECT_EQ(Camera.Y, 0.0f) << C.Size;
    }
    // Pinning moves only the camera's own position, never its targets.
    EXPECT_EQ(Camera.TargetX, nullptr);
    EXPECT_EQ(Camera.TargetY, nullptr);
}

}  // namespace
