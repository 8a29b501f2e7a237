// RgbImage.cpp -- reading a BMP into 0xRRGGBB pixels.
#include "tests/shotcheck/RgbImage.h"

#include "support/GPixels.h"

bool RgbImage::Load(const std::string& file) {
    SDL_Surface* Surface = SDL_LoadBMP(file.c_str());
    if (Surface == nullptr) {
        Error = file + ": " + SDL_GetError();
        return false;
    }
    Width = Surface->w;
    Height = Surface->h;
    Pixels.assign(static_cast<size_t>(Width) * Height, 0);

    std::vector<Uint8> Row(static_cast<size_t>(Width) * 3);
    for (int Y = 0; Y < Height; Y++) {
        GPixels::GetRow(Surface, Y, Row.data());
        for (int X = 0; X < Width; X++) {
            const Uint8* P = &Row[static_cast<size_t>(X) * 3];
            Pixels[static_cast<size_t>(Y) * Width + X] = (Uint32(P[0]) << 16) | (Uint32(P[1]) << 8) | P[2];
        }
    }
    SDL_FreeSurface(Surface);
    return true;
}
