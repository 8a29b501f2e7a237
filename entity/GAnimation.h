// GAnimation.h -- a sprite frame counter stepped by the millisecond clock.
#ifndef WENDRAKE_ENTITY_GANIMATION_H
#define WENDRAKE_ENTITY_GANIMATION_H

#include <SDL.h>

// Advances Frame by FrameStep at most once per FrameDelay ms, wrapping to 0 at
// FrameCount. With FrameCount 0 every step puts Frame back to 0.
class GAnimation {
public:
    GAnimation();

    void Step();
    void SetFrameDelay(int ms);
    void SetFrame(int frame);  // ignored unless 0 <= frame < FrameCount
    int GetFrame();

    int Frame;            ///< current frame: sprite-sheet column before SpriteColumn is added
    int FrameStep;        ///< added to Frame at each step
    int FrameDelay;       ///< ms: least time between steps
    Uint32 LastStepTime;  ///< ms: clock reading at the last step
    int FrameCount;       ///< frames in the cycle
};

#endif
