// GPlayerTest.cpp -- the player: it ticks the frame timer, and walks its frames only while it moves.
#include "entity/GPlayer.h"

#include "entity/GEntityCol.h"
#include "platform/GClock.h"
#include "tests/support/GameFixture.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

namespace {

using GPlayerTest = GameStateTest;

// A one-map area built in memory with a blocking column at tile column 10
// (world x 160..175).
void BuildColumnArea() {
    GMap Map;
    Map.Tiles.assign(MapTiles * MapTiles, GTile{0, TileKindOrdinary});
    for (int Row = 0; Row < MapTiles; Row++) Map.Tiles[Row * MapTiles + 10].TileKind = TileKindBlocking;
    theArea.Maps.push_back(Map);
    theArea.Size = 1;
}

void SizeAsLoaded(GPlayer& p) {
    p.Width = 64;
    p.Height = 75;
    p.Anim.FrameCount = 8;
}

// 31 ms after the previous tick the factor is 0.992: the speed grows by 0.496
// and the player walks one step of 0.992 pixels, in this same update.
TEST_F(GPlayerTest, UpdateTicksTheFrameTimerBeforeMoving) {
    GPlayer P;
    SizeAsLoaded(P);
    theEntities = {&P};
    GClock::Set(1000);
    theFrameTimer.LastTick = 969;
    P.MoveRight = true;
    P.Update();
    EXPECT_EQ(theFrameTimer.GetSpeedFactor(), 0.992f);
    EXPECT_EQ(theFrameTimer.LastTick, 1000u);
    EXPECT_EQ(P.SpeedX, 0.496f);
    EXPECT_EQ(P.X, 0.992f);
    EXPECT_EQ(P.SpriteRow, 2);
}

// Before the first update the factor is 0; the first update measures from
// the clock's start. With no key down nothing moves; with one down (pressed
// while loading) it accelerates by the large factor, up to the limit of 9,
// and walks 9 x 96 pixels in 9 steps of 96.
TEST_F(GPlayerTest, TheFirstUpdateAfterALongStartUpUsesTheLargeFactor) {
    for (bool KeyHeld : {false, true}) {
        theFrameTimer = GFrameTimer();
        GClock::Set(3000);
        GPlayer P;
        SizeAsLoaded(P);
        theEntities = {&P};
        P.MoveRight = KeyHeld;
        P.Update();
        EXPECT_EQ(theFrameTimer.GetSpeedFactor(), 96.0f);
        EXPECT_EQ(P.SpeedX, KeyHeld ? 9.0f : 0.0f);
        EXPECT_EQ(P.X, KeyHeld ? 864.0f : 0.0f);
        EXPECT_EQ(P.Y, 0.0f);
    }
}

// The very first update tests before the camera has any target, so without
// the centring offsets: the column at world x 160 refuses it at view-origin
// x 97. That update then aims the camera, and from the next one on the
// candidates are 320 pixels further right, clear of the column.
TEST_F(GPlayerTest, TheFirstUpdateTestsWithoutTheCentringOffsets) {
    BuildColumnArea();
    theCamera.TargetMode = GCamera::Centred;
    GPlayer P;
    SizeAsLoaded(P);
    P.X = 96.5f;
    theEntities = {&P};
    GClock::Set(1000);
    theFrameTimer.LastTick = 969;
    P.MoveRight = true;
    P.Update();
    EXPECT_EQ(P.X, 96.5f);
    EXPECT_EQ(P.SpeedX, 0.0f);
    EXPECT_EQ(theCamera.OffsetX(), 320.0f);
    GClock::Advance(31);
    P.Update();
    EXPECT_EQ(P.X, 97.492f);
    EXPECT_EQ(P.SpeedX, 0.496f);
}

TEST_F(GPlayerTest, AnimateWalksEightFramesOnlyWhileMoving) {
    const struct {
        float SpeedX, SpeedY;
        int FrameCount;
    } Cases[] = {{0, 0, 0}, {0.5f, 0, 8}, {0, -0.01f, 8}, {-9, 9, 8}};
    for (const auto& C : Cases) {
        GPlayer P;
        P.Anim.FrameCount = 3;  // whatever Load was given, the walk has 8
        P.SpeedX = C.SpeedX;
        P.SpeedY = C.SpeedY;
        P.Animate();
        EXPECT_EQ(P.Anim.FrameCount, C.FrameCount) << C.SpeedX << "," << C.SpeedY;
    }
    GPlayer P;
    EXPECT_FALSE(P.Collide(&P));
}

// Walking left for a while and then letting go: the player brakes to a stop
// and, at most 100 ms later, stands in frame 0 of the left-facing row.
TEST_F(GPlayerTest, BrakingToAStopShowsTheStandingFrameWithin100Ms) {
    GPlayer P;
    SizeAsLoaded(P);
    theEntities = {&P};
    GClock::Set(1000);
    theFrameTimer.LastTick = 980;  // 20 ms frames: factor 0.64
    P.MoveLeft = true;
    for (int I = 0; I < 27; I++) {
        P.Update();
        GClock::Advance(20);
    }
    ASSERT_EQ(P.Anim.GetFrame(), 6);  // walking: a step every 100 ms from 1000 to 1500
    P.MoveLeft = false;

    Uint32 StoppedAt = 0;
    for (int I = 0; I < 40 && StoppedAt == 0; I++) {
        P.Update();
        if (P.SpeedX == 0) StoppedAt = GClock::GetTicks();
        GClock::Advance(20);
    }
    ASSERT_NE(StoppedAt, 0u);
    EXPECT_EQ(P.Anim.FrameCount, 0);
    while (GClock::GetTicks() <= StoppedAt + 100 && P.Anim.GetFrame() != 0) {
        P.Update();
        GClock::Advance(20);
    }
    EXPECT_EQ(P.Anim.GetFrame(), 0);
    EXPECT_EQ(P.SpriteRow, 1);
    EXPECT_EQ(P.SpeedX, 0.0f);
}

// Held against a wall, the blocked axis gets 0.5 x factor of speed before the
// animation step and loses it only in the refused walk after it, so the
// walking frames keep cycling while the player stands still.
TEST_F(GPlayerTest, HeldAgainstAWallKeepsCyclingFrames) {
    BuildColumnArea();
    GPlayer P;
    SizeAsLoaded(P);
    // Box x 96..159 touches the column (camera plain: no offsets); every step
    // of 0.8 from here tests int(97.3) = 97 and is refused.
    P.X = 96.5f;
    theEntities = {&P};
    GClock::Set(1000);
    theFrameTimer.LastTick = 975;  // 25 ms frames: a step every fourth update
    P.MoveRight = true;
    for (int Update = 0; Update < 28; Update++) {
        P.Update();
        EXPECT_EQ(P.X, 96.5f) << Update;
        EXPECT_EQ(P.SpeedX, 0.0f) << Update;
        EXPECT_EQ(P.Anim.GetFrame(), (Update / 4 + 1) % 8) << Update;
        GClock::Advance(25);
    }
    EXPECT_TRUE(theContacts.empty());  // the player alone never records a contact
}

// With the camera centred, as in the game, the player alone tests only
// tiles: EntityAllows always skips the mover itself.
TEST_F(GPlayerTest, ThePlayerAloneNeverRecordsAContact) {
    BuildColumnArea();
    theCamera.TargetMode = GCamera::Centred;
    GPlayer P;
    SizeAsLoaded(P);
    theEntities = {&P};
    GClock::Set(1000);
    theFrameTimer.LastTick = 1000;
    P.MoveDown = true;
    P.MoveLeft = true;
    for (int I = 0; I < 50; I++) {
        GClock::Advance(16);
        P.Update();
        ASSERT_TRUE(theContacts.empty()) << I;
    }
    EXPECT_LT(P.X, 0.0f);
    EXPECT_GT(P.Y, 0.0f);
}

// Each player ticks the timer, so a second one measures only the time since
// the first one's update: in the same millisecond, a factor of 0.
TEST_F(GPlayerTest, ASecondPlayerMeasuresOnlySinceTheFirst) {
    GPlayer First, Second;
    SizeAsLoaded(First);
    SizeAsLoaded(Second);
    Second.Y = 200;
    theEntities = {&First, &Second};
    GClock::Set(1000);
    theFrameTimer.LastTick = 969;
    First.MoveRight = true;
    Second.MoveRight = true;
    First.Update();
    EXPECT_EQ(First.SpeedX, 0.496f);
    Second.Update();
    EXPECT_EQ(theFrameTimer.GetSpeedFactor(), 0.0f);
    EXPECT_EQ(Second.SpeedX, 0.0f);
    EXPECT_EQ(Second.X, 0.0f);
}

}  // namespace
