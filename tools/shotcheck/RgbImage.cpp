// RgbImage.cpp -- reading a BMP into 0xRRGGBB pixels.
#include "RgbImage.h"

#include <cstring>

bool RgbImage::Load(const std::string& file) {
    SDL_Surface* Surface = SDL_LoadBMP(file.c_str());
    if (Surface == nullptr) {
        Error = file + ": " + SDL_GetError();
        return false;
    }
    Width = Surface->w;
    Height = Surface->h;
    Pixels.assign(static_cast<size_t>(Width) * Height, 0);

    if (SDL_MUSTLOCK(Surface)) SDL_LockSurface(Surface);
    const int Bpp = Surface->format->BytesPerPixel;
    for (int Y = 0; Y < Height; Y++) {
        const Uint8* Row = static_cast<const Uint8*>(Surface->pixels) + Y * Surface->pitch;
        for (int X = 0; X < Width; X++) {
            const Uint8* P = Row + X * Bpp;
            Uint32 Raw = 0;
            switch (Bpp) {
            case 1: Raw = *P; break;
            case 2: {
                Uint16 V;
                std::memcpy(&V, P, 2);
                Raw = V;
                break;
            }
            case 3:  // SDL packs 24-bit pixels in the machine's byte order
                Raw = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (P[0] | (P[1] << 8) | (P[2] << 16))
                                                      : (P[2] | (P[1] << 8) | (P[0] << 16));
                break;
            default: std::memcpy(&Raw, P, 4); break;
            }
            Uint8 R, G, B;
            SDL_GetRGB(Raw, Surface->format, &R, &G, &B);
            Pixels[static_cast<size_t>(Y) * Width + X] = (Uint32(R) << 16) | (Uint32(G) << 8) | B;
        }
    }
    if (SDL_MUSTLOCK(Surface)) SDL_UnlockSurface(Surface);
    SDL_FreeSurface(Surface);
    return true;
}
