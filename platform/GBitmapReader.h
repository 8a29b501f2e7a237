// GBitmapReader.h -- the game's own reader for the kinds of BMP that the two SDL 1.2 libraries read differently.
#ifndef WENDRAKE_PLATFORM_GBITMAPREADER_H
#define WENDRAKE_PLATFORM_GBITMAPREADER_H

#include <SDL.h>

// The classic SDL 1.2 and the SDL2-based compatibility layer read some BMPs
// differently: the classic one refuses run-length coded ones, reads the
// palette of a bitmap with a longer header (108 or 124 bytes) from the wrong
// place, and the colour masks of 16- and 32-bit ones from the wrong place when
// the pixels do not follow the header, and keeps a 32-bit pixel's fourth
// byte, which the game's colour key then does not match; the compatibility
// layer refuses masks SDL2 has no name for, and both widen 15- and 16-bit
// colours their own way.
// Those kinds are read here instead, to the same pixels on both; the plain
// kinds, which both read alike, are left to SDL. Every length and offset is
// checked against the file's size, never taken from the header on trust.
// Both read from an SDL stream, a file's or bytes in memory alike (SDL 1.2's
// streams take int offsets: a stream of 2 GB or more is refused).
class GBitmapReader {
public:
    // Whether SDL's own reader gives the bitmap in `in` the same pixels on
    // either library (the header must have passed GSurface's safety check).
    // `in` is left wherever the read stopped.
    static bool SdlReadsAlike(SDL_RWops* in);

    // Read the bitmap in `in` into a new 32-bit software surface (masks
    // 0xFF0000, 0xFF00, 0xFF) that the caller frees; null when the file is
    // cut short, breaks its own format (a palette index past the palette's
    // end, pixels past the image, masks that overlap or have holes) or is a
    // kind neither library reads right (JPEG or PNG inside, a run-length code
    // on the wrong depth). Only for bitmaps SdlReadsAlike says no to.
    static SDL_Surface* Read(SDL_RWops* in);

    // The unsigned little-endian number of `bytes` (1 to 4) bytes at `p`, as
    // every field of a BMP header is stored.
    static Uint32 ReadLE(const unsigned char* p, int bytes);
};

#endif
