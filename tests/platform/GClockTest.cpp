// GClockTest.cpp -- the clock seam: frozen readings stay put, and freezing a running clock starts from where SDL's stands.
#include "platform/GClock.h"

#include <gtest/gtest.h>

namespace {

TEST(GClockTest, AdvanceFreezesARunningClockWhereItStands) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
    GClock::UseSystem();
    // SDL's count starts at SDL_Init: let it get well away from 0, so that
    // counting from 0 instead of from where it stands shows.
    while (SDL_GetTicks() < 50) SDL_Delay(5);
    const Uint32 Before = SDL_GetTicks();
    GClock::Advance(1000000);  // a thousand seconds on from SDL's reading
    const Uint32 Frozen = GClock::GetTicks();
    EXPECT_GE(Frozen, Before + 1000000);
    // From this reading, not from some later or earlier count.
    EXPECT_LE(Frozen, Before + 1000000 + 1000);
    SDL_Delay(5);  // SDL's clock moves on; the frozen one does not
    EXPECT_EQ(GClock::GetTicks(), Frozen);
    GClock::Advance(16);
    EXPECT_EQ(GClock::GetTicks(), Frozen + 16);

    GClock::UseSystem();  // back to SDL's own count, far below the frozen one
    const Uint32 Again = GClock::GetTicks();
    EXPECT_GE(Again, Before);
    EXPECT_LT(Again, Frozen);
    SDL_Quit();
}

}  // namespace
