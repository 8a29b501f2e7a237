// GHeadless.cpp -- SDL's dummy drivers and the game's video mode.
#include "support/GHeadless.h"

#include <cstdlib>

#include "app/Wendrake.h"
#include "view/GCamera.h"

void GHeadless::UseDummyDrivers(bool override) {
    const int Replace = override ? 1 : 0;
    setenv("SDL_VIDEODRIVER", "dummy", Replace);
    setenv("SDL_VIDEO_DRIVER", "dummy", Replace);
    setenv("SDL_AUDIODRIVER", "dummy", Replace);
}

SDL_Surface* GHeadless::StartVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return nullptr;
    SDL_Surface* Display = SDL_SetVideoMode(GCamera::DisplayWidth, GCamera::DisplayHeight, Wendrake::DisplayBits,
                                            SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (Display == nullptr) SDL_Quit();  // SDL_GetError still says why
    return Display;
}
