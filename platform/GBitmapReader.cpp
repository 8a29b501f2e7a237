// GBitmapReader.cpp -- reads palettes, run-length codes and colour masks of the BMPs the two SDL 1.2s disagree on.
#include "platform/GBitmapReader.h"

#include <vector>

#include "platform/GSurface.h"

namespace {

// The BMP format's compression codes.
constexpr Uint32 PlainRows = 0;
constexpr Uint32 RunLength8 = 1;
constexpr Uint32 RunLength4 = 2;
constexpr Uint32 Bitfields = 3;
constexpr Uint32 AlphaBitfields = 6;

constexpr long long FileHeaderSize = 14;  // bytes before the info header
constexpr long long MasksAt = 54;         // bytes from the start: after a 40-byte info header, or inside a longer one

constexpr auto ReadLE = GBitmapReader::ReadLE;


struct Header {
    long long FileSize = 0;     // bytes
    long long PixelOffset = 0;  // bytes from the file's start
    Uint32 InfoSize = 0;        // bytes: 12 (the old core header), 40 or more
    long long Width = 0;        // pixels
    long long Height = 0;       // pixels, positive
    bool TopDown = false;       // rows stored from the top
    int Depth = 0;              // bits a pixel
    Uint32 Compression = PlainRows;
    Uint32 PaletteEntries = 0;  // as the header says; 0: as many as the depth allows
};

// SDL 1.2's streams take int offsets: a file of 2 GB or more does not
// seek, and is refused.
bool SeekTo(SDL_RWops* in, long long at) {
    return at >= 0 && at <= 0x7FFFFFFF && SDL_RWseek(in, static_cast<int>(at), RW_SEEK_SET) == at;
}

bool ReadAt(SDL_RWops* in, long long at, unsigned char* to, size_t bytes) {
    if (!SeekTo(in, at)) return false;
    return bytes == 0 || SDL_RWread(in, to, static_cast<int>(bytes), 1) == 1;
}

bool ReadHeader(SDL_RWops* in, Header& h) {
    h.FileSize = SDL_RWseek(in, 0, RW_SEEK_END);
    unsigned char B[54] = {};
    if (h.FileSize < 26 || !ReadAt(in, 0, B, h.FileSize < 54 ? 26 : 54)) return false;
    if (B[0] != 'B' || B[1] != 'M') return false;
    h.PixelOffset = ReadLE(B + 10, 4);
    h.InfoSize = ReadLE(B + 14, 4);
    if (h.InfoSize == 12) {
        h.Width = ReadLE(B + 18, 2);
        h.Height = ReadLE(B + 20, 2);
        h.Depth = static_cast<int>(ReadLE(B + 24, 2));
    } else if (h.InfoSize >= 40 && h.FileSize >= 54) {
        h.Width = static_cast<Sint32>(ReadLE(B + 18, 4));
        h.Height = static_cast<Sint32>(ReadLE(B + 22, 4));
        h.Depth = static_cast<int>(ReadLE(B + 28, 2));
        h.Compression = ReadLE(B + 30, 4);
        h.PaletteEntries = ReadLE(B + 46, 4);
    } else {
        return false;
    }
    h.TopDown = h.Height < 0;
    if (h.TopDown) h.Height = -h.Height;
    return h.Width > 0 && h.Height > 0 && h.Width <= GSurface::MaxBitmapSide && h.Height <= GSurface::MaxBitmapSide &&
           h.Width * h.Height <= GSurface::MaxBitmapPixels;
}

// A colour channel of a 16- or 32-bit pixel. The channel's bits go to the top
// of its byte and the rest stay 0, as the classic library widens them (a full
// 5-bit channel is 248): the desktop and the browser show those colours, and
// now the compatibility layer, which would make it 255, does too.
struct Channel {
    Uint32 Mask = 0;
    int Shift = 0;
    int Bits = 0;  // 0: the channel is always 0

    // False for a mask SDL could not read right on either library: holes
    // in it, or more than 8 bits.
    bool Set(Uint32 mask) {
        Mask = mask;
        if (mask == 0) return true;
        while (((mask >> Shift) & 1) == 0) Shift++;
        while (Shift + Bits < 32 && ((mask >> (Shift + Bits)) & 1) != 0) Bits++;
        return Bits <= 8 && (mask >> Shift) == (1u << Bits) - 1;
    }
    Uint32 Widen(Uint32 pixel) const { return Bits == 0 ? 0 : ((pixel & Mask) >> Shift) << (8 - Bits); }
};

// Writes the image's pixels into a 32-bit surface, rows counted from the top.
class Canvas {
public:
    explicit Canvas(const Header& h)
        : Surface(SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(h.Width), static_cast<int>(h.Height), 32,
                                       0xFF0000, 0xFF00, 0xFF, 0)) {
        if (Surface != nullptr && SDL_LockSurface(Surface) != 0) Drop();
    }
    ~Canvas() { Drop(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Made() const { return Surface != nullptr; }
    Uint32* Row(long long y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(Surface->pixels) + y * Surface->pitch); }
    // The finished surface, now the caller's.
    SDL_Surface* Release() {
        SDL_UnlockSurface(Surface);
        SDL_Surface* S = Surface;
        Surface = nullptr;
        return S;
    }

private:
    void Drop() {
        if (Surface == nullptr) return;
        SDL_UnlockSurface(Surface);
        SDL_FreeSurface(Surface);
        Surface = nullptr;
    }

    SDL_Surface* Surface;
};

// The palette as 0xRRGGBB. Entries past the file's end are not there: the
// palette ends with the last whole one, and a pixel naming one past it
// refuses the file.
bool ReadPalette(SDL_RWops* in, const Header& h, std::vector<Uint32>& colours) {
    const long long Start = FileHeaderSize + h.InfoSize;
    const int EntryBytes = h.InfoSize == 12 ? 3 : 4;
    long long Count = h.PaletteEntries != 0 ? h.PaletteEntries : (1LL << h.Depth);
    if (Count > (1LL << h.Depth)) Count = 1LL << h.Depth;
    const long long InFile = Start < h.FileSize ? (h.FileSize - Start) / EntryBytes : 0;
    if (Count > InFile) Count = InFile;
    if (Count == 0) return false;
    std::vector<unsigned char> Bytes(static_cast<size_t>(Count * EntryBytes));
    if (!ReadAt(in, Start, Bytes.data(), Bytes.size())) return false;
    colours.resize(static_cast<size_t>(Count));
    for (long long I = 0; I < Count; I++) {
        const unsigned char* E = &Bytes[static_cast<size_t>(I * EntryBytes)];
        colours[static_cast<size_t>(I)] = (Uint32{E[2]} << 16) | (Uint32{E[1]} << 8) | E[0];  // stored blue, green, red
    }
    return true;
}

// Uncompressed rows, each padded to 4 bytes, of palette indices or of masked
// colours. Both libraries do without the last row's padding at 1 and 4 bits
// and refuse a file without it at 8 bits and more; so does this.
bool ReadRows(SDL_RWops* in, const Header& h, const std::vector<Uint32>& palette, const Channel* rgb, Canvas& out) {
    const int Bits = h.Depth == 15 ? 16 : h.Depth;
    const long long RowBytes = (h.Width * Bits + 31) / 32 * 4;
    const long long DataBytes = Bits < 8 ? (h.Width * Bits + 7) / 8 : RowBytes;  // of the last row
    if (h.PixelOffset + RowBytes * (h.Height - 1) + DataBytes > h.FileSize) return false;
    if (!SeekTo(in, h.PixelOffset)) return false;
    std::vector<unsigned char> Row(static_cast<size_t>(RowBytes));
    for (long long R = 0; R < h.Height; R++) {
        const int Want = static_cast<int>(R + 1 < h.Height ? RowBytes : DataBytes);
        if (SDL_RWread(in, Row.data(), Want, 1) != 1) return false;
        Uint32* To = out.Row(h.TopDown ? R : h.Height - 1 - R);
        for (long long X = 0; X < h.Width; X++) {
            if (rgb != nullptr) {
                const Uint32 Pixel = ReadLE(&Row[static_cast<size_t>(X * Bits / 8)], Bits / 8);
                To[X] = (rgb[0].Widen(Pixel) << 16) | (rgb[1].Widen(Pixel) << 8) | rgb[2].Widen(Pixel);
                continue;
            }
            const long long Bit = X * Bits;
            const unsigned Index = (Row[static_cast<size_t>(Bit / 8)] >> (8 - Bits - Bit % 8)) & ((1u << Bits) - 1);
            if (Index >= palette.size()) return false;
            To[X] = palette[Index];
        }
    }
    return true;
}

// Run-length coded rows, from the bottom (a top-down bitmap cannot be coded).
// A run or a literal stretch that goes past its row's end or above the top
// row refuses the file, as does data that ends before the end-of-bitmap code;
// pixels no code reaches (an early end of a row or of the bitmap, a jump)
// keep palette index 0, as the compatibility layer leaves them.
bool ReadRunLengths(SDL_RWops* in, const Header& h, const std::vector<Uint32>& palette, Canvas& out) {
    if (h.PixelOffset >= h.FileSize) return false;
    if (!SeekTo(in, h.PixelOffset)) return false;
    for (long long Y = 0; Y < h.Height; Y++)
        for (long long X = 0; X < h.Width; X++) out.Row(Y)[X] = palette[0];

    const bool Nibbles = h.Compression == RunLength4;
    long long X = 0;  // pixels from the left
    long long Y = 0;  // rows from the bottom
    auto Next = [in](int& byte) {
        unsigned char B = 0;
        if (SDL_RWread(in, &B, 1, 1) != 1) return false;
        byte = B;
        return true;
    };
    auto Plot = [&](unsigned index) {
        if (index >= palette.size() || X >= h.Width || Y >= h.Height) return false;
        out.Row(h.Height - 1 - Y)[X++] = palette[index];
        return true;
    };
    for (;;) {
        int Count = 0;
        int Value = 0;
        if (!Next(Count) || !Next(Value)) return false;
        if (Count > 0) {  // a run of one index, or of two alternating ones
            for (int I = 0; I < Count; I++) {
                const unsigned Index = !Nibbles ? Value : (I % 2 == 0 ? Value >> 4 : Value & 0xF);
                if (!Plot(Index)) return false;
            }
            continue;
        }
        if (Value == 0) {  // end of the row
            X = 0;
            Y++;
        } else if (Value == 1) {  // end of the bitmap
            return true;
        } else if (Value == 2) {  // jump right and up
            int Right = 0;
            int Up = 0;
            if (!Next(Right) || !Next(Up)) return false;
            X += Right;
            Y += Up;
        } else {  // that many indices given literally, padded to an even byte count
            const int Bytes = Nibbles ? (Value + 1) / 2 : Value;
            int Byte = 0;
            for (int I = 0; I < Value; I++) {
                if ((!Nibbles || I % 2 == 0) && !Next(Byte)) return false;
                const unsigned Index = !Nibbles ? Byte : (I % 2 == 0 ? Byte >> 4 : Byte & 0xF);
                if (!Plot(Index)) return false;
            }
            if (Bytes % 2 != 0 && !Next(Byte)) return false;
        }
    }
}

}  // namespace

bool GBitmapReader::SdlReadsAlike(SDL_RWops* in) {
    Header H;
    if (!ReadHeader(in, H)) return false;
    const bool Uncompressed = H.Compression == PlainRows || H.Compression == Bitfields;  // both ignore masks at these depths
    if (H.Depth <= 8) {
        // A palette that runs past the file's end leaves entries unread,
        // which one library shows black and the other white.
        const long long Entries = H.PaletteEntries != 0 ? H.PaletteEntries : (1LL << H.Depth);
        const long long PaletteEnd = FileHeaderSize + H.InfoSize + Entries * (H.InfoSize == 12 ? 3 : 4);
        return Uncompressed && (H.InfoSize == 12 || H.InfoSize == 40) && PaletteEnd <= H.FileSize;
    }
    if (H.Depth == 24) return Uncompressed;
    // 32 bits: the classic library keeps each pixel's fourth byte through
    // the conversion to the display's format, where the game's colour key
    // (black) then does not match a black pixel whose fourth byte is not 0;
    // the compatibility layer drops it. 15 and 16 bits: each library widens
    // the colours its own way.
    return false;
}

SDL_Surface* GBitmapReader::Read(SDL_RWops* in) {
    Header H;
    if (!ReadHeader(in, H)) return nullptr;

    std::vector<Uint32> Palette;
    Channel Rgb[3];
    bool Coded = false;
    if (H.Depth == 1 || H.Depth == 4 || H.Depth == 8) {
        Coded = (H.Compression == RunLength8 && H.Depth == 8) || (H.Compression == RunLength4 && H.Depth == 4);
        if (Coded && H.TopDown) return nullptr;
        if (!Coded && H.Compression != PlainRows && H.Compression != Bitfields) return nullptr;
        if (!ReadPalette(in, H, Palette)) return nullptr;
    } else if (H.Depth == 15 || H.Depth == 16 || H.Depth == 32) {
        Uint32 Masks[3] = {0xFF0000, 0xFF00, 0xFF};
        if (H.Depth != 32) {
            Masks[0] = 0x7C00;  // 5-5-5, the format's default
            Masks[1] = 0x03E0;
            Masks[2] = 0x001F;
        }
        if (H.Compression == Bitfields || H.Compression == AlphaBitfields) {
            unsigned char B[12];
            if (MasksAt + 12 > H.FileSize || !ReadAt(in, MasksAt, B, sizeof B)) return nullptr;
            // Three empty masks stand for SDL's default layout of the depth,
            // on both libraries; an alpha mask is of no use to the display.
            if (ReadLE(B, 4) != 0 || ReadLE(B + 4, 4) != 0 || ReadLE(B + 8, 4) != 0) {
                for (int I = 0; I < 3; I++) Masks[I] = ReadLE(B + 4 * I, 4);
            } else if (H.Depth == 16) {
                Masks[0] = 0xF800;  // 5-6-5
                Masks[1] = 0x07E0;
            }
        } else if (H.Compression != PlainRows) {
            return nullptr;
        }
        const Uint32 Within = H.Depth == 32 ? 0xFFFFFFFFu : 0xFFFFu;
        for (int I = 0; I < 3; I++)
            if (!Rgb[I].Set(Masks[I]) || (Masks[I] & ~Within) != 0) return nullptr;
        if ((Masks[0] & Masks[1]) != 0 || (Masks[0] & Masks[2]) != 0 || (Masks[1] & Masks[2]) != 0) return nullptr;
    } else {
        return nullptr;
    }

    Canvas Out(H);
    if (!Out.Made()) return nullptr;
    const bool Done = Coded ? ReadRunLengths(in, H, Palette, Out) : ReadRows(in, H, Palette, Palette.empty() ? Rgb : nullptr, Out);
    return Done ? Out.Release() : nullptr;
}

Uint32 GBitmapReader::ReadLE(const unsigned char* p, int bytes) {
    Uint32 V = 0;
    for (int I = bytes - 1; I >= 0; I--) V = (V << 8) | p[I];
    return V;
}
