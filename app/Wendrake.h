// Wendrake.h -- the application: start-up, the frame loop, shut-down and the keyboard steering.
#ifndef WENDRAKE_APP_WENDRAKE_H
#define WENDRAKE_APP_WENDRAKE_H

#include <SDL.h>

#include "entity/GPlayer.h"
#include "platform/GEvent.h"

// Owns the display surface, the running flag and the player. Receives every
// SDL event through GEvent's dispatcher and overrides only the quit and key
// handlers.
class Wendrake : public GEvent {
public:
    // The video mode is GDisplay's; the files the game reads and the
    // player's frame are GWorldLayout's.
    Wendrake();
    ~Wendrake() override;

    // The whole life of the game: 0 after a normal quit, -1 when start-up fails.
    int Run();
    bool Init();
    // One pass of the frame loop, as Run makes it while Running: a quit
    // signal noted since the last pass becomes SDL's quit event, every pending
    // event is dispatched (a quit clears Running; the events behind it are
    // still dispatched), then Update and Render. Tests, benchmarks and the
    // soak drive the game through it after their own Init. `render` false
    // leaves the drawing out, for a harness that steps far more frames than it
    // needs to see; the game itself always draws.
    void RunFrame(bool render = true);
    void Update();
    void Render();
    void Cleanup();

    void Dispatch(const SDL_Event* Event) override;
    void QuitRequested() override;
    void KeyPressed(SDLKey sym, SDLMod mod, Uint16 unicode) override;
    void KeyReleased(SDLKey sym, SDLMod mod, Uint16 unicode) override;

    bool Running;          ///< the frame loop runs while true; only QuitRequested clears it
    SDL_Surface* Display;  ///< the video surface set in Init
    GPlayer Player;        ///< the one player
};

#endif
