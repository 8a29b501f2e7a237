// GQuitSignal.h -- Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP) become the game's quit event, safely.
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
class GQuitSignal {
public:
    // Take SIGINT and SIGTERM over from SDL (call after SDL_Init), and
    // SIGHUP. A signal that is ignored (a background job's SIGINT, SIGHUP
    // under nohup) stays ignored.
    static void Install();
    // If a signal has arrived since the last call, push SDL's quit event and
    // return true. Call from the frame loop, before polling events.
    static bool PushPendingQuit();
};

#endif
