// GSurface.cpp -- image helpers on SDL surfaces.
#include "platform/GSurface.h"

#include <cstdio>

#include "platform/GBitmapReader.h"
#include "platform/GBrowser.h"
#include "platform/GFile.h"

namespace {
// SDL 1.2 rectangles hold 16-bit positions. A position outside that range lies
// off every surface, and narrowing it would wrap it back onto the screen.
bool FitsRect(int v) { return v >= -32768 && v <= 32767; }


// Does the bitmap's header describe an image SDL can read safely? SDL 1.2's
// reader trusts the header: a bit depth it does not know gives a surface
// without a palette that crashes the conversion to the display format, more
// palette entries than the depth allows overrun the palette, and a side too
// long for SDL's 16-bit row pitch, or a huge width x height, makes it work on
// memory it never had. So the header is checked here first. `in` is left
// wherever the read stopped.
bool BitmapHeaderIsSafe(SDL_RWops* in) {
    unsigned char H[54] = {};
    const int Read = SDL_RWread(in, H, 1, sizeof H);  // bytes of the header there are (-1: an error)
    if (Read < 26 || H[0] != 'B' || H[1] != 'M') return false;

    const Uint32 InfoSize = GBitmapReader::ReadLE(H + 14, 4);
    long long Width = 0;
    long long Height = 0;
    Uint32 Depth = 0;
    Uint32 PaletteEntries = 0;  // 0: as many as the depth allows
    if (InfoSize == 12) {       // the old core header: 16-bit sides
        Width = GBitmapReader::ReadLE(H + 18, 2);
        Height = GBitmapReader::ReadLE(H + 20, 2);
        Depth = GBitmapReader::ReadLE(H + 24, 2);
    } else if (InfoSize >= 40 && Read == static_cast<int>(sizeof H)) {
        Width = static_cast<Sint32>(GBitmapReader::ReadLE(H + 18, 4));
        Height = static_cast<Sint32>(GBitmapReader::ReadLE(H + 22, 4));
        Depth = GBitmapReader::ReadLE(H + 28, 2);
        PaletteEntries = GBitmapReader::ReadLE(H + 46, 4);
    } else {
        return false;
    }
    if (Height < 0) Height = -Height;  // rows stored top to bottom

    // The depths both SDL 1.2s decode (15 is read as 16 with 5-5-5 masks);
    // depth 2 is left out, since the classic library does not read it.
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 15 && Depth != 16 && Depth != 24 && Depth != 32) return false;
    if (Depth <= 8 && PaletteEntries > (1u << Depth)) return false;
    if (Width <= 0 || Height <= 0) return false;
    if (Width > GSurface::MaxBitmapSide || Height > GSurface::MaxBitmapSide) return false;
    return Width * Height <= GSurface::MaxBitmapPixels;
}

}  // namespace

// The header is checked, then the same stream handed to SDL, so that what
// SDL reads is what was checked. The kinds of bitmap the two SDL 1.2
// libraries read differently are read by GBitmapReader instead, so that the
// game looks the same on both.
SDL_Surface* GSurface::ReadBitmap(SDL_RWops* source) {
    if (source == nullptr || SDL_RWseek(source, 0, RW_SEEK_SET) != 0 || !BitmapHeaderIsSafe(source)) return nullptr;
    if (!GBitmapReader::SdlReadsAlike(source)) return GBitmapReader::Read(source);
    if (SDL_RWseek(source, 0, RW_SEEK_SET) != 0) return nullptr;
    return SDL_LoadBMP_RW(source, 0);
}

// The file is opened once (GFile: a FIFO or a device is refused rather than
// waited on) and read as ReadBitmap reads any bitmap.
SDL_Surface* GSurface::LoadImage(const char* file) {
    std::FILE* In = GFile::OpenForReading(file, "rb");
    if (In == nullptr) return nullptr;
    // Both SDL 1.2s read a stdio stream (the classic one and the
    // compatibility layer alike); the file is closed with the stream.
    SDL_RWops* Source = SDL_RWFromFP(In, 1);
    if (Source == nullptr) {
        std::fclose(In);
        return nullptr;
    }
    SDL_Surface* Loaded = ReadBitmap(Source);
    SDL_RWclose(Source);
    if (Loaded == nullptr) return nullptr;
    SDL_Surface* Converted = SDL_DisplayFormat(Loaded);
    SDL_FreeSurface(Loaded);
    GBrowser::ImageConverted(Converted);  // in a browser, copied as opaque on the canvas's display; nothing on the desktop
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
