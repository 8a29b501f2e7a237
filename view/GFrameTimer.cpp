// GFrameTimer.cpp -- the speed factor and the frame counter.
#include "view/GFrameTimer.h"

#include "platform/GClock.h"

GFrameTimer theFrameTimer __attribute__((init_priority(1005)));

GFrameTimer::GFrameTimer() : SecondStart(0), LastTick(0), SpeedFactor(0), Fps(0), FrameCount(0) {}

// The clock is read afresh for each use, as the game always has: time that
// passes between the factor's reading and the LastTick reading is counted in
// no factor. Deliberate; at whole milliseconds it hardly ever shows.
void GFrameTimer::Tick() {
    if (SecondStart + 1000 < GClock::GetTicks()) {  // unsigned 32-bit comparison
        SecondStart = GClock::GetTicks();
        Fps = FrameCount;
        FrameCount = 0;
    }

    const Uint32 Elapsed = GClock::GetTicks() - LastTick;  // ms, wraps with the clock
    SpeedFactor = static_cast<float>((static_cast<double>(Elapsed) / 1000.0) * 32.0);

    LastTick = GClock::GetTicks();
    FrameCount += 1;
}

float GFrameTimer::GetSpeedFactor() {
    return SpeedFactor;
}

int GFrameTimer::GetFps() {
    return Fps;
}
