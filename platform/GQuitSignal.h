// GQuitSignal.h -- Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP), or on Windows Ctrl+C and the console's close, become the game's quit event, safely.
#ifndef WENDRAKE_PLATFORM_GQUITSIGNAL_H
#define WENDRAKE_PLATFORM_GQUITSIGNAL_H

// SDL 1.2 turns SIGINT and SIGTERM into its quit event by pushing the event
// from inside the signal handler. That handler takes the event queue's lock,
// so a signal that arrives while the game itself holds the lock (in the middle
// of SDL_PollEvent) waits for it forever and the game hangs. Instead, the
// handler installed here only notes the signal, and the frame loop pushes the
// quit event itself (PushPendingQuit), outside any signal handler. A hang-up
// (the terminal the game was started from closed) quits the same way, where
// SDL leaves it to end the game on the spot.
//
// Windows has no such signals: Ctrl+C, Ctrl+Break and closing the console
// window the game was started from reach a console handler, on a thread of
// their own (SDL's, through the C library's SIGINT, would push the event
// from there with no lock at all). The handler installed here notes them
// the same way. The system ends a process once its handler for the console's
// close returns, so that handler waits for the frame loop to end the game
// first (a few seconds at most): the game exits with 0 then too.
class GQuitSignal {
public:
    // Take SIGINT, SIGTERM and SIGHUP over from SDL (call after SDL_Init). A
    // signal that is ignored (a background job's SIGINT, SIGHUP under nohup)
    // stays ignored; on Windows, a process started with Ctrl+C ignored never
    // hears of it either.
    static void Install();
    // If a signal has arrived since the last call, push SDL's quit event and
    // return true. Call from the frame loop, before polling events.
    static bool PushPendingQuit();
};

#endif
