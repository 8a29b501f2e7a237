// GAnimation.cpp -- stepping the frame counter.
#include "entity/GAnimation.h"

#include "platform/GClock.h"

GAnimation::GAnimation() : Frame(0), FrameStep(1), FrameDelay(100), LastStepTime(0), FrameCount(0) {}

void GAnimation::Step() {
    if (GClock::GetTicks() < LastStepTime + static_cast<Uint32>(FrameDelay)) return;  // unsigned 32-bit
    LastStepTime = GClock::GetTicks();                                                // a second, fresh reading, as the game always has
    Frame += FrameStep;
    if (Frame >= FrameCount) Frame = 0;
}

void GAnimation::SetFrameDelay(int ms) {
    FrameDelay = ms;
}

void GAnimation::SetFrame(int frame) {
    if (frame < 0 || frame >= FrameCount) return;
    Frame = frame;
}

int GAnimation::GetFrame() {
    return Frame;
}
