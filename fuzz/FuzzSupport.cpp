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

bool BitmapWithinBound(const std::uint8_t* bytes, std::size_t size, long long pixels) {
    const auto LE = [&](std::size_t at, int count) {
        long long Value = 0;
        for (int I = count - 1; I >= 0; I--) Value = Value * 256 + bytes[at + static_cast<std::size_t>(I)];
        return Value;
    };
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return true;
    long long Width = 0, Height = 0;
    if (LE(14, 4) == 12) {
        Width = LE(18, 2);
        Height = LE(20, 2);
    } else {
        Width = static_cast<std::int32_t>(static_cast<std::uint32_t>(LE(18, 4)));
        Height = static_cast<std::int32_t>(static_cast<std::uint32_t>(LE(22, 4)));
    }
    if (Width < 0) Width = -Width;
    if (Height < 0) Height = -Height;  // top-down
    return Width * Height <= pixels;
}

const std::string& ScratchDir() {
    std::error_code Ignored;
    static const GTempDir Dir("wendrake-fuzz", std::filesystem::is_directory("/dev/shm", Ignored) ? "/dev/shm" : "");
    FUZZ_CHECK(!Dir.Path().empty());
    return Dir.Path();
}

}  // namespace FuzzSupport
