// GHeadless.h -- SDL on its dummy drivers, for the tools, tests, benchmarks and fuzz targets that run the game's code without a screen.
#ifndef WENDRAKE_SUPPORT_GHEADLESS_H
#define WENDRAKE_SUPPORT_GHEADLESS_H

#include <SDL.h>

class GHeadless {
public:
    // Point SDL at its dummy video and sound drivers (SDL_VIDEODRIVER, and
    // SDL_VIDEO_DRIVER for an SDL3 under a compatibility layer, and
    // SDL_AUDIODRIVER). With `override` false, a driver the environment
    // already names is kept: a user's choice for a user's tool.
    static void UseDummyDrivers(bool override = true);

    // setenv(name, value, replace) on every system (Windows' C library has
    // only _putenv_s, which SDL's getenv there reads).
    static void SetEnvironment(const char* name, const char* value, bool replace);

    // Start SDL's video and set the game's video mode (GDisplay: Width x
    // Height pixels, Bits deep) on the driver the environment
    // names: SDL_DisplayFormat, and so every image load, needs a mode. The
    // display surface, or null (SDL stopped again; SDL_GetError says why).
    static SDL_Surface* StartVideo();
};

#endif
