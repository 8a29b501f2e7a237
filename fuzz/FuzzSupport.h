// FuzzSupport.h -- what every fuzz target shares: SDL started once, a private scratch folder, a check that stops the fuzzer.
#ifndef WENDRAKE_FUZZ_FUZZSUPPORT_H
#define WENDRAKE_FUZZ_FUZZSUPPORT_H

#include <SDL.h>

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
