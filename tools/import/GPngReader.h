// GPngReader.h -- a PNG's pixels into a 32-bit RGBA surface through libpng, throwing nothing (libpng leaves by longjmp).
#ifndef WENDRAKE_TOOLS_IMPORT_GPNGREADER_H
#define WENDRAKE_TOOLS_IMPORT_GPNGREADER_H

#include <SDL.h>

#include <string>

// Every PNG becomes 8-bit RGBA as SDL_image's reader made it: 16-bit
// channels cut to their high byte, no gamma applied, palettes, grey and the
// tRNS see-through colours expanded. Kept apart from GTilesetImage, which
// throws, because this code cannot: where C++ exceptions are WebAssembly's
// own (the browser build), they do not mix with libpng's setjmp, and this
// file is compiled without them.
class GPngReader {
public:
    // The PNG in `bytes` into `image`: a 32-bit surface of its width and
    // height whose bytes are red, green, blue, alpha in memory order. False,
    // with libpng's message in `why`, when it does not decode.
    static bool Read(const std::string& bytes, SDL_Surface* image, std::string& why);
};

#endif
