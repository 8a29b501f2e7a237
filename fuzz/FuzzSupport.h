// FuzzSupport.h -- what every fuzz target shares: SDL started once, a private scratch folder, a check that stops the fuzzer.
#ifndef WENDRAKE_FUZZ_FUZZSUPPORT_H
#define WENDRAKE_FUZZ_FUZZSUPPORT_H

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport {

// SDL on its dummy drivers with the game's video mode (GHeadless), which
// SDL_DisplayFormat and so every image load needs. Once per process; aborts
// when SDL cannot start, since no input could be tested then.
SDL_Surface* StartVideo();

// A private folder for this process (in memory where the machine offers
// /dev/shm: every execution writes files), removed with its files at exit.
const std::string& ScratchDir();

// Whether `bytes` is no bitmap, or one that declares at most `pixels`
// pixels (read as the header's own fields: 16-bit sides after a 12-byte
// header, 32-bit ones after every longer one). The targets try no larger
// bitmaps: one that fills a 4096 x 4096 image from a few run-length codes is
// a legal bitmap of 78 bytes, and decoding it, pixel by pixel under the
// sanitizers and the coverage counters, takes about half a second; a few such
// inputs in the corpus drop the rate below a thousand executions a second.
// The reader's size checks, the same at every size, are still tried on every
// smaller image, and GSurfaceBitmapHeaderTest loads the largest image
// LoadImage takes and refuses larger ones, on the plain build and the
// sanitized one.
bool BitmapWithinBound(const std::uint8_t* bytes, std::size_t size, long long pixels);

// Stop the fuzzer at once when a check fails: a crash it will report.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

}  // namespace FuzzSupport

#endif
