// GTilesetImage.h -- a tileset's image file: PNG or BMP told by its first bytes, its size read from its header and checked before it is decoded, any other format refused by name.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILESETIMAGE_H
#define WENDRAKE_TOOLS_IMPORT_GTILESETIMAGE_H

#include <SDL.h>

#include <string>

#include "platform/GSurface.h"

// Only two formats are decoded, each by its own decoder (libpng, SDL's BMP
// reader), and only once the header has been read here: a reader that
// guesses the format from the bytes would hand a GIF, an XPM or an XCF named
// ".png" to code that trusts what it declares. Failures are
// GToolErrors naming the file, each message starting with `whose` ("the image
// of tileset "t"").
class GTilesetImage {
public:
    enum class Format { Png,
                        Bmp };

    // Widest image read, pixels: a 32-bit row of it still fits SDL 1.2's
    // 16-bit row pitch, which a decoder needs.
    static constexpr long long MaxWidth = GSurface::MaxBitmapSide;
    // Largest image read, pixels (256 MB decoded at 4 bytes a pixel).
    static constexpr long long MaxPixels = GSurface::MaxBitmapPixels * 4;

    // What the header says.
    struct Header {
        Format Kind = Format::Png;
        long long Width = 0, Height = 0;  ///< pixels
    };

    // The format and size of the image `bytes` holds, checked against
    // MaxWidth and MaxPixels; refused for any other format (named where its
    // first bytes tell it), a header cut short or one SDL cannot be trusted with.
    static Header Look(const std::string& bytes, const std::string& file, const std::string& whose);

    // The image decoded (the caller frees it); refused as Look refuses, or
    // when its decoder fails (out of memory said as such).
    static SDL_Surface* Decode(const std::string& bytes, const std::string& file, const std::string& whose);

    // The name of the image format `bytes` starts like, other than PNG and
    // BMP ("GIF", "JPEG", ...); "" when it looks like none.
    static std::string OtherFormat(const std::string& bytes);
};

#endif
