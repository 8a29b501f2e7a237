// GTilesetImage.h -- a tileset's image file: PNG or BMP told by its first bytes, its size read from its header and checked before it is decoded, any other format refused by name.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILESETIMAGE_H
#define WENDRAKE_TOOLS_IMPORT_GTILESETIMAGE_H

#include <SDL.h>

#include <string>

#include "platform/GSurface.h"

// Only two formats are decoded, each by its own decoder (libpng, and the
// game's own bitmap reader, GSurface::ReadBitmap, so that a BMP is read as the
// game reads it or refused where the game refuses it), and only once the
// header has been read here: a reader that guesses the format from the bytes
// would hand a GIF, an XPM or an XCF named ".png" to code that trusts what it
// declares. The header is in the file's first HeadBytes bytes, so that a
// file's first bytes decide, and only then are at most MostBytes read of it.
// Failures are GToolErrors naming the file, each message starting with
// `whose` ("the image of tileset "t"").
class GTilesetImage {
public:
    enum class Format { Png,
                        Bmp };

    // Widest image read, pixels: a 32-bit row of it still fits SDL 1.2's
    // 16-bit row pitch, which a decoder needs.
    static constexpr long long MaxWidth = GSurface::MaxBitmapSide;
    // Largest image read, pixels (256 MB decoded at 4 bytes a pixel); a BMP
    // at most as large as the game reads one, GSurface::MaxBitmapPixels.
    static constexpr long long MaxPixels = GSurface::MaxBitmapPixels * 4;
    // The bytes of a file that Look needs: every header it reads, and the
    // magic bytes of every other format it names.
    static constexpr size_t HeadBytes = 64;

    // What the header says.
    struct Header {
        Format Kind = Format::Png;
        long long Width = 0, Height = 0;  ///< pixels
    };

    // The format and size of the image `bytes` (its first HeadBytes or more)
    // holds, checked against MaxWidth and MaxPixels; refused for any other
    // format (named where its first bytes tell it), a header cut short or one
    // the game's bitmap reader refuses.
    static Header Look(const std::string& bytes, const std::string& file, const std::string& whose);

    // The most bytes an image of `h`'s format and size can need, whatever
    // its layout (a 16-bit RGBA PNG in the smallest chunks, a run-length BMP
    // of one-pixel runs), with room to spare for what else it may hold.
    static unsigned long long MostBytes(const Header& h);

    // The image decoded (the caller frees it); refused as Look refuses, or
    // when its decoder fails (out of memory said as such). `cut` says that
    // `bytes` are the first MostBytes of a longer file, for the refusal of
    // an image that does not decode within them.
    static SDL_Surface* Decode(const std::string& bytes, const std::string& file, const std::string& whose, bool cut = false);

    // The name of the image format `bytes` starts like, other than PNG and
    // BMP ("GIF", "JPEG", ...); "" when it looks like none.
    static std::string OtherFormat(const std::string& bytes);
};

#endif
