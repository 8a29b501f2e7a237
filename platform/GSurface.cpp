// GSurface.cpp -- image helpers on SDL surfaces.
#include "platform/GSurface.h"

namespace {
// SDL 1.2 rectangles hold 16-bit positions. A position outside that range lies
// off every surface, and narrowing it would wrap it back onto the screen.
bool FitsRect(int v) { return v >= -32768 && v <= 32767; }
}

SDL_Surface* GSurface::LoadImage(const char* file) {
    SDL_Surface* Loaded = SDL_LoadBMP_RW(SDL_RWFromFile(file, "rb"), 1);
    if (Loaded == nullptr) return nullptr;
    SDL_Surface* Converted = SDL_DisplayFormat(Loaded);
    SDL_FreeSurface(Loaded);
    return Converted;
}

bool GSurface::Draw(SDL_Surface* dest, SDL_Surface* src, int x, int y) {
    if (dest == nullptr || src == nullptr) return false;
    if (!FitsRect(x) || !FitsRect(y)) return true;  // wholly off-screen
    SDL_Rect DestR;
    DestR.x = static_cast<Sint16>(x);
    DestR.y = static_cast<Sint16>(y);
    DestR.w = 0;  // not used by SDL for the destination
    DestR.h = 0;
    SDL_BlitSurface(src, nullptr, dest, &DestR);
    return true;
}

bool GSurface::DrawPart(SDL_Surface* dest, SDL_Surface* src, int x, int y,
                        int srcX, int srcY, int w, int h) {
    if (dest == nullptr || src == nullptr) return false;
    if (!FitsRect(x) || !FitsRect(y) || !FitsRect(srcX) || !FitsRect(srcY)) return true;
    if (w <= 0 || h <= 0) return true;  // nothing to copy
    if (w > 65535) w = 65535;
    if (h > 65535) h = 65535;
    SDL_Rect DestR;
    DestR.x = static_cast<Sint16>(x);
    DestR.y = static_cast<Sint16>(y);
    DestR.w = 0;
    DestR.h = 0;
    SDL_Rect SrcR;
    SrcR.x = static_cast<Sint16>(srcX);
    SrcR.y = static_cast<Sint16>(srcY);
    SrcR.w = static_cast<Uint16>(w);
    SrcR.h = static_cast<Uint16>(h);
    SDL_BlitSurface(src, &SrcR, dest, &DestR);
    return true;
}

bool GSurface::MakeTransparent(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    if (surface == nullptr) return false;
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(surface->format, r, g, b));
    return true;
}
