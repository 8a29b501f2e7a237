// GWebImage.h -- tileset images decoded in the browser build: PNG through libpng, BMP through SDL's own reader, to surfaces that read pixel for pixel as SDL_image's do.
#ifndef WENDRAKE_WEB_IMAGE_GWEBIMAGE_H
#define WENDRAKE_WEB_IMAGE_GWEBIMAGE_H

#include <SDL.h>

#include <string>

// The browser build has no SDL_image (Debian's source of SDL_image 1.2 is not
// served), and the importer reads only PNG and BMP tilesets from it anyway.
// A PNG becomes a 32-bit RGBA surface: 16-bit channels cut to 8, low bit
// depths, grey and palettes expanded, tRNS see-through as alpha 0. That is
// what SDL_image's own surfaces (palettes, colour keys, RGB or RGBA) read as
// through SDL_GetRGBA and their colour key, pixel for pixel, which is all the
// importer looks at. A BMP is what SDL_LoadBMP_RW makes of it, the game's own
// reader. Anything else is refused as SDL_image refuses what it does not
// know: "Unsupported image format".
class GWebImage {
public:
    // The image in `bytes`; null with SDL_GetError saying why.
    static SDL_Surface* Decode(const std::string& bytes);

private:
    static SDL_Surface* DecodePng(const std::string& bytes);
};

#endif
