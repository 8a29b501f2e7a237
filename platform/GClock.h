// GClock.h -- the game's one reading of the millisecond clock, with a seam for tests.
#ifndef WENDRAKE_PLATFORM_GCLOCK_H
#define WENDRAKE_PLATFORM_GCLOCK_H

#include <SDL.h>

// Every part of the game that needs the time asks GClock::GetTicks(), which is
// SDL_GetTicks() unless a test has frozen the clock at a value of its own.
class GClock {
public:
    // Milliseconds since SDL was started (or the frozen value).
    static Uint32 GetTicks();

    // Freeze the clock at `ms`; later readings return it until changed again.
    static void Set(Uint32 ms);
    // Move the clock forward by `ms`, freezing it first where it stands (wraps
    // like SDL's 32-bit count).
    static void Advance(Uint32 ms);
    // Go back to SDL's own clock.
    static void UseSystem();

private:
    static bool Frozen;
    static Uint32 FrozenTicks;
};

#endif
