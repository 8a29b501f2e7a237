// GQuitSignalTest.cpp -- quit signals are noted in the handler and become SDL's quit event in the loop.
#include "platform/GQuitSignal.h"

#include <signal.h>

#include "tests/support/GameFixture.h"

namespace {

using GQuitSignalTest = DisplayTest;

// Drain SDL's queue; true when a quit event was in it.
bool QueueHoldsQuit() {
    bool Quit = false;
    SDL_Event Event;
    while (SDL_PollEvent(&Event)) Quit = Quit || Event.type == SDL_QUIT;
    return Quit;
}

TEST_F(GQuitSignalTest, ASignalIsOnlyNotedUntilTheLoopPushesTheQuitEvent) {
    QueueHoldsQuit();
    GQuitSignal::Install();
    for (int Sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Sig);
        ASSERT_EQ(raise(Sig), 0);  // the process lives on
        // Nothing touched SDL's queue inside the handler: SDL's own handler
        // would have pushed the event (taking the queue's lock) right there.
        EXPECT_FALSE(QueueHoldsQuit());
        EXPECT_TRUE(GQuitSignal::PushPendingQuit());
        EXPECT_TRUE(QueueHoldsQuit());
        EXPECT_FALSE(GQuitSignal::PushPendingQuit());  // one signal, one quit event
    }
}

// A background job's SIGINT, SIGHUP under nohup.
TEST_F(GQuitSignalTest, AnIgnoredSignalStaysIgnored) {
    for (int Sig : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(Sig);
        struct sigaction Ignore = {};
        Ignore.sa_handler = SIG_IGN;
        struct sigaction Before;
        sigaction(Sig, &Ignore, &Before);
        GQuitSignal::Install();
        struct sigaction After;
        sigaction(Sig, nullptr, &After);
        EXPECT_EQ(After.sa_handler, SIG_IGN);
        sigaction(Sig, &Before, nullptr);
    }
}

}  // namespace
