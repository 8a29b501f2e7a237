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
    static constexpr int DisplayWidth = 640;   // pixels
    static constexpr int DisplayHeight = 480;  // pixels
    static constexpr int DisplayBits = 32;     // bits per pixel
    // The data the game reads, relative to its working folder (the map tools
    // read the same files).
    static constexpr const char* AreaFile = "./Maps/test.area";
    static constexpr const char* SpriteSheetFile = "./Resource/ninja.bmp";
    static constexpr int PlayerFrameWidth = 64;   // pixels
    static constexpr int PlayerFrameHeight = 75;  // pixels

    Wendrake();
    ~Wendrake() override;

    // The whole life of the game: 0 after a normal quit, -1 when start-up fails.
    int Run();
    bool Init();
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
