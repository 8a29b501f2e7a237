// GClock.cpp -- the millisecond clock seam.
#include "platform/GClock.h"

bool GClock::Frozen = false;
Uint32 GClock::FrozenTicks = 0;

Uint32 GClock::GetTicks() {
    return Frozen ? FrozenTicks : SDL_GetTicks();
}

void GClock::Set(Uint32 ms) {
    Frozen = true;
    FrozenTicks = ms;
}

void GClock::Advance(Uint32 ms) {
    if (!Frozen) FrozenTicks = SDL_GetTicks();  // freeze where the real clock stands
    Frozen = true;
    FrozenTicks += ms;
}

void GClock::UseSystem() {
    Frozen = false;
}
