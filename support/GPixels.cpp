// GPixels.cpp -- pixels of any surface format.
#include "support/GPixels.h"

#include <cstring>

namespace {

// Locks the surface for the scope when SDL says it must be.
class Locked {
public:
    explicit Locked(SDL_Surface* s) : S(s) {
        if (SDL_MUSTLOCK(S)) SDL_LockSurface(S);
    }
    ~Locked() {
        if (SDL_MUSTLOCK(S)) SDL_UnlockSurface(S);
    }

private:
    SDL_Surface* S;
};

Uint8* At(SDL_Surface* s, int x, int y) {
    return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

// The raw pixel value at p. SDL keeps 3-byte pixels in the machine's byte
// order, like the wider ones.
Uint32 ReadRaw(const Uint8* p, int bytes) {
    switch (bytes) {
    case 1: return *p;
    case 2: {
        Uint16 V;
        std::memcpy(&V, p, 2);
        return V;
    }
    case 3:
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | (p[1] << 8) | (p[2] << 16)) : (p[2] | (p[1] << 8) | (p[0] << 16));
    default: {
        Uint32 V;
        std::memcpy(&V, p, 4);
        return V;
    }
    }
}

void WriteRaw(Uint8* p, int bytes, Uint32 v) {
    switch (bytes) {
    case 1: *p = static_cast<Uint8>(v); break;
    case 2: {
        const Uint16 V = static_cast<Uint16>(v);
        std::memcpy(p, &V, 2);
        break;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            p[0] = v & 255, p[1] = (v >> 8) & 255, p[2] = (v >> 16) & 255;
        } else {
            p[2] = v & 255, p[1] = (v >> 8) & 255, p[0] = (v >> 16) & 255;
        }
        break;
    default: std::memcpy(p, &v, 4); break;
    }
}

Uint32 Map(const SDL_PixelFormat* format, Uint32 rgb) {
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

}  // namespace

Uint32 GPixels::Raw(SDL_Surface* surface, int x, int y) {
    const Locked Lock(surface);
    return ReadRaw(At(surface, x, y), surface->format->BytesPerPixel);
}

Uint32 GPixels::Get(SDL_Surface* surface, int x, int y) {
    const Locked Lock(surface);
    Uint8 R, G, B;
    SDL_GetRGB(ReadRaw(At(surface, x, y), surface->format->BytesPerPixel), surface->format, &R, &G, &B);
    return (Uint32(R) << 16) | (Uint32(G) << 8) | B;
}

void GPixels::Set(SDL_Surface* surface, int x, int y, Uint32 rgb) {
    const Locked Lock(surface);
    WriteRaw(At(surface, x, y), surface->format->BytesPerPixel, Map(surface->format, rgb));
}

void GPixels::GetRow(SDL_Surface* surface, int y, std::uint8_t* rgb) {
    const Locked Lock(surface);
    const int Bytes = surface->format->BytesPerPixel;
    const Uint8* P = At(surface, 0, y);
    for (int X = 0; X < surface->w; X++, P += Bytes, rgb += 3) {
        SDL_GetRGB(ReadRaw(P, Bytes), surface->format, &rgb[0], &rgb[1], &rgb[2]);
    }
}

void GPixels::Fill(SDL_Surface* surface, int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect R;
    R.x = static_cast<Sint16>(x);
    R.y = static_cast<Sint16>(y);
    R.w = static_cast<Uint16>(w);
    R.h = static_cast<Uint16>(h);
    SDL_FillRect(surface, &R, Map(surface->format, rgb));
}

SDL_Surface* GPixels::MakeDisplaySurface(int w, int h, Uint32 rgb) {
    SDL_Surface* Raw = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (Raw == nullptr) return nullptr;
    SDL_Surface* Converted = SDL_DisplayFormat(Raw);
    SDL_FreeSurface(Raw);
    if (Converted != nullptr) Fill(Converted, 0, 0, w, h, rgb);
    return Converted;
}
