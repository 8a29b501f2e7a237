// GDisplay.h -- the game's display: its size and depth, the one place they are written down.
#ifndef WENDRAKE_PLATFORM_GDISPLAY_H
#define WENDRAKE_PLATFORM_GDISPLAY_H

#include <SDL.h>

// The video mode the game sets, and the picture everything else is measured
// against: the camera fills it (and centres on half of it), the headless
// support code sets the same mode for tools and tests, and the browser build
// gives the page these numbers (web/CMakeLists.txt reads them from here).
class GDisplay {
public:
    static constexpr int Width = 640;   ///< pixels
    static constexpr int Height = 480;  ///< pixels
    static constexpr int Bits = 32;     ///< bits per pixel
    // A hardware surface, double-buffered: SDL_Flip shows the finished frame.
    static constexpr Uint32 Flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
};

#endif
