// GHeadless.cpp -- SDL's dummy drivers and the game's video mode.
#include "support/GHeadless.h"

#include <cstdlib>

#include "platform/GDisplay.h"

void GHeadless::SetEnvironment(const char* name, const char* value, bool replace) {
#ifdef _WIN32
    if (replace || std::getenv(name) == nullptr) _putenv_s(name, value);
#else
    setenv(name, value, replace ? 1 : 0);
#endif
}

void GHeadless::UseDummyDrivers(bool override) {
    SetEnvironment("SDL_VIDEODRIVER", "dummy", override);
    SetEnvironment("SDL_VIDEO_DRIVER", "dummy", override);
    SetEnvironment("SDL_AUDIODRIVER", "dummy", override);
}

SDL_Surface* GHeadless::StartVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return nullptr;
    SDL_Surface* Display = SDL_SetVideoMode(GDisplay::Width, GDisplay::Height, GDisplay::Bits, GDisplay::Flags);
    if (Display == nullptr) SDL_Quit();  // SDL_GetError still says why
    return Display;
}
