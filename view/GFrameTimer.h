// GFrameTimer.h -- measures the time between frames as the speed factor, and counts frames per second.
#ifndef WENDRAKE_VIEW_GFRAMETIMER_H
#define WENDRAKE_VIEW_GFRAMETIMER_H

#include <SDL.h>

// Ticked once per frame (by the player's Update). The speed factor is the time
// since the previous tick in units of 1/32 second, so a speed of 1 means one
// pixel per 1/32 second whatever the frame rate.
class GFrameTimer {
public:
    GFrameTimer();

    void Tick();
    float GetSpeedFactor();
    int GetFps();

    Uint32 SecondStart;  ///< ms: start of the current one-second counting window
    Uint32 LastTick;     ///< ms: clock reading at the previous Tick
    float SpeedFactor;   ///< time since the previous Tick, in 1/32 s
    int Fps;             ///< frames counted in the last completed window
    int FrameCount;      ///< frames counted so far in the current window
};

// The one frame timer, ticked by the player's Update.
extern GFrameTimer theFrameTimer;

#endif
