// FuzzSupport.cpp -- SDL start-up, the scratch folder and file writing for the fuzz targets.
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace FuzzSupport {

SDL_Surface* StartVideo() {
    static SDL_Surface* Display = nullptr;
    if (Display != nullptr) return Display;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        std::abort();
    }
    Display = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (Display == nullptr) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        std::abort();
    }
    return Display;
}

namespace {
std::string MadeDir;

void RemoveScratch() {
    std::error_code Ignored;
    if (!MadeDir.empty()) std::filesystem::remove_all(MadeDir, Ignored);
}
}  // namespace

const std::string& ScratchDir() {
    if (MadeDir.empty()) {
        // In memory where the machine offers it: every execution writes a file.
        std::error_code Ignored;
        std::string Template = std::filesystem::is_directory("/dev/shm", Ignored) ? "/dev/shm" : "/tmp";
        Template += "/wendrake-fuzz-XXXXXX";
        if (mkdtemp(Template.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        MadeDir = Template;
        std::atexit(RemoveScratch);
    }
    return MadeDir;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* Out = std::fopen(path.c_str(), "wb");
    if (Out == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, Out) != size) std::abort();
    if (std::fclose(Out) != 0) std::abort();
}

void WriteFile(const std::string& path, const std::string& contents) {
    WriteFile(path, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

void WriteTileset(const std::string& path, int columns, int rows) {
    SDL_Surface* S = SDL_CreateRGBSurface(SDL_SWSURFACE, columns * 16, rows * 16, 24,
                                          0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (S == nullptr) std::abort();
    for (int N = 0; N < columns * rows; N++) {
        SDL_Rect R;
        R.x = static_cast<Sint16>((N % columns) * 16);
        R.y = static_cast<Sint16>((N / columns) * 16);
        R.w = 16;
        R.h = 16;
        SDL_FillRect(S, &R, SDL_MapRGB(S->format, static_cast<Uint8>(40 + N * 20), 90, 140));
    }
    if (SDL_SaveBMP(S, path.c_str()) != 0) std::abort();
    SDL_FreeSurface(S);
}

}  // namespace FuzzSupport
