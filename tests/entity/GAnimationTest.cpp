// GAnimationTest.cpp -- the frame counter stepped by the test-controlled clock.
#include "entity/GAnimation.h"

#include "platform/GClock.h"
#include "tests/support/GameFixture.h"

namespace {

using GAnimationTest = GameStateTest;

TEST_F(GAnimationTest, Defaults) {
    GAnimation Anim;
    EXPECT_EQ(Anim.GetFrame(), 0);
    EXPECT_EQ(Anim.FrameStep, 1);
    EXPECT_EQ(Anim.FrameDelay, 100);
    EXPECT_EQ(Anim.LastStepTime, 0u);
    EXPECT_EQ(Anim.FrameCount, 0);
}

// Calls 60 ms apart: a step needs 100 ms since the last one, so the frame
// advances at every second call and runs 0..7, then back to 0.
TEST_F(GAnimationTest, StepsAtMostOncePerDelayAndWrapsAtFrameCount) {
    GAnimation Anim;
    Anim.FrameCount = 8;
    const int Expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1};
    Uint32 T = 0;
    for (int Call = 0; Call < static_cast<int>(sizeof Expected / sizeof Expected[0]); Call++) {
        GClock::Set(T);
        Anim.Step();
        EXPECT_EQ(Anim.GetFrame(), Expected[Call]) << "call at " << T << " ms";
        T += 60;
    }
    EXPECT_EQ(Anim.LastStepTime, 1080u);  // the last step's own reading
}

TEST_F(GAnimationTest, ExactlyTheDelayIsEnough) {
    GAnimation Anim;
    Anim.FrameCount = 8;
    GClock::Set(99);
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 0);
    GClock::Set(100);
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 1);
    // A long pause still advances by one step only.
    GClock::Set(5000);
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 2);

    Anim.SetFrameDelay(0);
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 3);  // no delay: every call steps, even in the same ms
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 4);
}

// Each step adds FrameStep, and a frame at or past FrameCount goes back to 0
// (not to the remainder).
TEST_F(GAnimationTest, AStepOfThreeSkipsFramesAndWrapsToZero) {
    GAnimation Anim;
    Anim.FrameCount = 8;
    Anim.FrameStep = 3;
    const int Expected[] = {3, 6, 0, 3, 6, 0};
    Uint32 T = 100;
    for (int Frame : Expected) {
        GClock::Set(T);
        Anim.Step();
        EXPECT_EQ(Anim.GetFrame(), Frame) << "at " << T << " ms";
        T += 100;
    }
}

TEST_F(GAnimationTest, FrameCountZeroPutsTheFrameBackToZero) {
    GAnimation Anim;
    Anim.Frame = 5;
    GClock::Set(100);
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 0);
    Anim.Frame = 5;
    Anim.Step();  // too soon: the frame is left alone
    EXPECT_EQ(Anim.GetFrame(), 5);
}

// LastStepTime + FrameDelay is unsigned 32-bit: near the clock's wrap the sum
// is small and the next call steps early.
TEST_F(GAnimationTest, TheDelayTestWrapsWithTheClock) {
    GAnimation Anim;
    Anim.FrameCount = 8;
    Anim.LastStepTime = 0xFFFFFFC0u;  // 64 ms before the wrap
    GClock::Set(0xFFFFFFD0u);         // 16 ms later: the sum has wrapped to 36
    Anim.Step();
    EXPECT_EQ(Anim.GetFrame(), 1);
    EXPECT_EQ(Anim.LastStepTime, 0xFFFFFFD0u);
}

TEST_F(GAnimationTest, SetFrameTakesOnlyFramesOfTheCycle) {
    const struct {
        int FrameCount, Requested, Result;
    } Cases[] = {
        {8, 0, 0},
        {8, 7, 7},
        {8, 8, 3},
        {8, -1, 3},
        {8, 100, 3},
        {0, 0, 3},
        {1, 0, 0},
    };
    for (const auto& C : Cases) {
        GAnimation Anim;
        Anim.Frame = 3;
        Anim.FrameCount = C.FrameCount;
        Anim.SetFrame(C.Requested);
        EXPECT_EQ(Anim.GetFrame(), C.Result) << C.FrameCount << " frames, asked " << C.Requested;
    }
}

}  // namespace
