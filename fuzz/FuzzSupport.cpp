// FuzzSupport.cpp -- SDL start-up and the scratch folder for the fuzz targets.
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <memory>

#include "support/GHeadless.h"
#include "support/GTempDir.h"

namespace FuzzSupport {

SDL_Surface* StartVideo() {
    static SDL_Surface* Display = nullptr;
    if (Display != nullptr) return Display;
    GHeadless::UseDummyDrivers();
    Display = GHeadless::StartVideo();
    if (Display == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        std::abort();
    }
    return Display;
}

const std::string& ScratchDir() {
    std::error_code Ignored;
    static const GTempDir Dir("wendrake-fuzz", std::filesystem::is_directory("/dev/shm", Ignored) ? "/dev/shm" : "");
    FUZZ_CHECK(!Dir.Path().empty());
    return Dir.Path();
}

}  // namespace FuzzSupport
