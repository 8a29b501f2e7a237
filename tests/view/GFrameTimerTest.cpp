// GFrameTimerTest.cpp -- the speed factor and the one-second frame count, on the test-controlled clock.
#include "view/GFrameTimer.h"

#include "platform/GClock.h"
#include "tests/support/GameFixture.h"

namespace {

using GFrameTimerTest = GameStateTest;

TEST_F(GFrameTimerTest, StartsAtZero) {
    GFrameTimer Timer;
    EXPECT_EQ(Timer.GetSpeedFactor(), 0.0f);
    EXPECT_EQ(Timer.GetFps(), 0);
    EXPECT_EQ(Timer.FrameCount, 0);
    EXPECT_EQ(Timer.LastTick, 0u);
    EXPECT_EQ(Timer.SecondStart, 0u);
}

// The factor is the time since the previous tick in 1/32 s, computed in
// double and stored as float: exactly the float nearest to ms * 0.032.
TEST_F(GFrameTimerTest, SpeedFactorIsTheElapsedTimeIn32ndsOfASecond) {
    const struct {
        Uint32 ElapsedMs;
        float Factor;
    } Cases[] = {
        {0, 0.0f},  // two ticks in the same millisecond
        {1, 0.032f},
        {15, 0.48f},
        {16, 0.512f},
        {31, 0.992f},
        {32, 1.024f},
        {125, 4.0f},
        {999, 31.968f},  // a long frame: nothing limits the factor
    };
    for (const auto& C : Cases) {
        GClock::Set(5000);
        GFrameTimer Timer;
        Timer.LastTick = 5000;
        Timer.SecondStart = 5000;
        GClock::Advance(C.ElapsedMs);
        Timer.Tick();
        EXPECT_EQ(Timer.GetSpeedFactor(), C.Factor) << C.ElapsedMs << " ms";
        EXPECT_EQ(Timer.LastTick, 5000 + C.ElapsedMs);
    }
}

TEST_F(GFrameTimerTest, TheFirstTickMeasuresFromTheClocksStart) {
    GClock::Set(1234);
    GFrameTimer Timer;
    Timer.Tick();
    EXPECT_EQ(Timer.GetSpeedFactor(), 39.488f);
    GClock::Advance(31);
    Timer.Tick();
    EXPECT_EQ(Timer.GetSpeedFactor(), 0.992f);
    Timer.Tick();  // same millisecond
    EXPECT_EQ(Timer.GetSpeedFactor(), 0.0f);
}

// Fps changes only when a tick finds more than 1000 ms since the window
// began; it then holds the ticks counted since the previous change.
TEST_F(GFrameTimerTest, FpsIsTheCountOfTheLastCompletedWindow) {
    GFrameTimer Timer;
    for (Uint32 T = 100; T <= 1000; T += 100) {  // 10 ticks, the last exactly 1000 ms in
        GClock::Set(T);
        Timer.Tick();
        EXPECT_EQ(Timer.GetFps(), 0) << T;
    }
    EXPECT_EQ(Timer.FrameCount, 10);

    GClock::Set(1001);  // more than 1000 ms since 0: the window closes
    Timer.Tick();
    EXPECT_EQ(Timer.GetFps(), 10);
    EXPECT_EQ(Timer.SecondStart, 1001u);
    EXPECT_EQ(Timer.FrameCount, 1);  // this tick opens the new window

    for (Uint32 T = 1051; T <= 2001; T += 50) {  // 20 more ticks, up to exactly 1000 ms in
        GClock::Set(T);
        Timer.Tick();
    }
    EXPECT_EQ(Timer.GetFps(), 10);
    GClock::Set(2002);
    Timer.Tick();
    EXPECT_EQ(Timer.GetFps(), 21);
}

TEST_F(GFrameTimerTest, AFirstTickAfterALongStartUpOpensTheWindowAtOnce) {
    GClock::Set(5000);
    GFrameTimer Timer;
    Timer.Tick();
    EXPECT_EQ(Timer.SecondStart, 5000u);
    EXPECT_EQ(Timer.GetFps(), 0);  // the ticks counted before: none
    EXPECT_EQ(Timer.FrameCount, 1);
    EXPECT_EQ(Timer.GetSpeedFactor(), 160.0f);

    for (int I = 0; I < 4; I++) {
        GClock::Advance(250);  // up to exactly 6000
        Timer.Tick();
        EXPECT_EQ(Timer.GetFps(), 0);
    }
    GClock::Advance(1);
    Timer.Tick();
    EXPECT_EQ(Timer.GetFps(), 5);
}

// The clock is a 32-bit count that wraps after about 49.7 days; both the
// elapsed time and the window test are unsigned 32-bit arithmetic.
TEST_F(GFrameTimerTest, TheClocksWrapAroundIsUnsigned) {
    GClock::Set(0xFFFFFFF0u);  // 16 ms before the wrap
    GFrameTimer Timer;
    Timer.LastTick = 0xFFFFFFF0u;
    Timer.SecondStart = 0xFFFFFFF0u;
    GClock::Advance(31);  // wraps to 15
    Timer.Tick();
    EXPECT_EQ(Timer.GetSpeedFactor(), 0.992f);
    EXPECT_EQ(Timer.LastTick, 15u);
    // SecondStart + 1000 wrapped to 984, which is not below 15: the window
    // stays open, and closes when the wrapped sum is passed.
    EXPECT_EQ(Timer.SecondStart, 0xFFFFFFF0u);
    GClock::Set(984);
    Timer.Tick();
    EXPECT_EQ(Timer.SecondStart, 0xFFFFFFF0u);
    GClock::Set(985);
    Timer.Tick();
    EXPECT_EQ(Timer.SecondStart, 985u);
    EXPECT_EQ(Timer.GetFps(), 2);

    // Just before the wrap, SecondStart + 1000 wraps to a small number, so the
    // very next tick closes the window early. Kept: Fps is never shown.
    GClock::Set(0xFFFFFF00u);
    GFrameTimer Late;
    Late.SecondStart = 0xFFFFFF00u;
    Late.LastTick = 0xFFFFFF00u;
    GClock::Advance(16);
    Late.Tick();
    EXPECT_EQ(Late.SecondStart, 0xFFFFFF10u);
    EXPECT_EQ(Late.GetSpeedFactor(), 0.512f);
}

}  // namespace
