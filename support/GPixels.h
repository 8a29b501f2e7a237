// GPixels.h -- reading and writing single pixels and rows of any SDL surface as 0xRRGGBB, and making filled surfaces.
#ifndef WENDRAKE_SUPPORT_GPIXELS_H
#define WENDRAKE_SUPPORT_GPIXELS_H

#include <SDL.h>

#include <cstdint>

// Colours are 0xRRGGBB. Positions are pixels of the surface and must lie
// inside it. Any pixel format SDL 1.2 makes (1 to 4 bytes a pixel, paletted or
// not) reads and writes through the surface's own format; surfaces that need
// locking are locked for the call.
class GPixels {
public:
    static Uint32 Get(SDL_Surface* surface, int x, int y);
    // The pixel's value in the surface's own format (for SDL_GetRGBA, or to
    // compare with its colour key).
    static Uint32 Raw(SDL_Surface* surface, int x, int y);
    static void Set(SDL_Surface* surface, int x, int y, Uint32 rgb);
    // Row y as surface->w pixels of three bytes each, red, green, blue.
    static void GetRow(SDL_Surface* surface, int y, std::uint8_t* rgb);

    // Fill the w x h rectangle at (x, y) with one colour (SDL clips it).
    static void Fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb);
    // A w x h surface in the display's format (a video mode must be set),
    // filled with `rgb`; null when SDL cannot make it. The caller frees it.
    static SDL_Surface* MakeDisplaySurface(int w, int h, Uint32 rgb);
};

#endif
