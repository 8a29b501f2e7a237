// FuzzSupport.h -- what every fuzz target shares: SDL on its dummy drivers, a private scratch folder, file writing.
#ifndef WENDRAKE_FUZZ_FUZZSUPPORT_H
#define WENDRAKE_FUZZ_FUZZSUPPORT_H

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport {

// Start SDL's video on the dummy driver and set the game's 640 x 480 x 32
// mode, which SDL_DisplayFormat (and so every image load) needs. Once per
// process; aborts when SDL cannot start, since no input could be tested then.
SDL_Surface* StartVideo();

// A private folder made for this process, removed with its files at exit.
const std::string& ScratchDir();

// Write `size` bytes to `path`, replacing it; aborts when that fails.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
void WriteFile(const std::string& path, const std::string& contents);

// A 24-bit BMP of columns x rows cells of 16 x 16 pixels, each a different
// colour, saved through SDL.
void WriteTileset(const std::string& path, int columns, int rows);

// Stop the fuzzer at once when an invariant fails: a crash it will report.
#define FUZZ_CHECK(cond)                                           \
    do {                                                           \
        if (!(cond)) {                                             \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", \
                         #cond, __FILE__, __LINE__);               \
            std::abort();                                          \
        }                                                          \
    } while (0)

}  // namespace FuzzSupport

#endif
