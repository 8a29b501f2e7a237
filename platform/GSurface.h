// GSurface.h -- image helpers: load a bitmap, copy all or part of a surface, set a transparent colour.
#ifndef WENDRAKE_PLATFORM_GSURFACE_H
#define WENDRAKE_PLATFORM_GSURFACE_H

#include <SDL.h>

// Static helpers on SDL surfaces; callers own every surface they pass in.
// Positions are pixels on the destination surface, source rectangles pixels on
// the source; blits that fall partly or wholly outside are clipped by SDL.
class GSurface {
public:
    // Largest bitmap side LoadImage accepts, pixels: a 32-bit row of this
    // width still fits SDL 1.2's 16-bit row pitch.
    static constexpr int MaxBitmapSide = 16383;
    // Largest bitmap LoadImage accepts, pixels (64 MB in a 32-bit display
    // format): far beyond any tileset or sprite sheet, and it keeps a header
    // that lies about its size from taking gigabytes.
    static constexpr long long MaxBitmapPixels = 1LL << 24;

    // Load a BMP and convert it to the display's format; null on failure,
    // also for a bitmap whose header SDL cannot be trusted with (see
    // GSurface.cpp). The kinds the two SDL 1.2 libraries read differently
    // are read by GBitmapReader, so that both give the same pixels.
    static SDL_Surface* LoadImage(const char* file);
    // The bitmap `source` holds (a file's stream, or bytes in memory), read
    // as LoadImage reads one but left in the format it was read in, for a
    // tool to read its pixels exactly as the game gets them; null where
    // LoadImage gives null. The caller frees the surface and closes `source`.
    static SDL_Surface* ReadBitmap(SDL_RWops* source);
    // Copy all of `src` with its top-left at (x, y) of `dest`.
    static bool Draw(SDL_Surface* dest, SDL_Surface* src, int x, int y);
    // Copy the w x h rectangle of `src` at (srcX, srcY) to (x, y) of `dest`.
    static bool DrawPart(SDL_Surface* dest, SDL_Surface* src, int x, int y,
                         int srcX, int srcY, int w, int h);
    // Make the colour (r, g, b) of `surface` transparent when it is blitted.
    static bool MakeTransparent(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b);
};

#endif
