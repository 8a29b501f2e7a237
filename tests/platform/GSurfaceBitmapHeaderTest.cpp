// GSurfaceBitmapHeaderTest.cpp -- LoadImage refuses bitmaps whose headers SDL cannot be trusted with, and loads every depth both SDL 1.2s read.
#include "platform/GSurface.h"

#include <cstdint>
#include <string>

#include "tests/support/GameFixture.h"

namespace {

void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
    for (int I = 0; I < bytes; I++) s[at + I] = static_cast<char>((v >> (8 * I)) & 0xFF);
}

// A bitmap with a 40-byte info header, a full palette for depths up to 8
// (unless `paletteEntries` says otherwise) and zeroed pixel rows.
std::string Bitmap(int32_t w, int32_t h, int depth, uint32_t paletteEntries = 0,
                   uint32_t compression = 0) {
    const uint32_t Colours = depth <= 8 ? (paletteEntries != 0 ? paletteEntries : (1u << depth)) : 0;
    const uint32_t Masks = compression == 3 ? 12 : 0;
    const uint32_t Offset = 54 + Masks + Colours * 4;
    const int64_t AbsH = h < 0 ? -static_cast<int64_t>(h) : h;
    // Whole pixel rows up to 4 MB; beyond that one row, since those headers
    // are refused before their pixels are read.
    const int64_t Row = w > 0 ? ((static_cast<int64_t>(w) * depth + 31) / 32) * 4 : 4;
    const uint32_t Pixels = static_cast<uint32_t>(Row * AbsH <= (4 << 20) ? Row * AbsH : Row);
    std::string S(Offset + Pixels, '\0');
    S[0] = 'B';
    S[1] = 'M';
    PutLE(S, 2, static_cast<uint32_t>(S.size()), 4);
    PutLE(S, 10, Offset, 4);
    PutLE(S, 14, 40, 4);
    PutLE(S, 18, static_cast<uint32_t>(w), 4);
    PutLE(S, 22, static_cast<uint32_t>(h), 4);
    PutLE(S, 26, 1, 2);
    PutLE(S, 28, static_cast<uint32_t>(depth), 2);
    PutLE(S, 30, compression, 4);
    PutLE(S, 46, paletteEntries, 4);
    if (compression == 3) {  // 5-6-5 masks
        PutLE(S, 54, 0xF800, 4);
        PutLE(S, 58, 0x07E0, 4);
        PutLE(S, 62, 0x001F, 4);
    }
    for (uint32_t C = 0; C < Colours; C++) PutLE(S, 54 + Masks + C * 4, C * 0x010101u, 4);
    return S;
}

using GSurfaceBitmapHeaderTest = DisplayTest;

TEST_F(GSurfaceBitmapHeaderTest, RefusesHeadersThatWouldMisleadSdl) {
    // Found by the sprite-sheet fuzz target: a 1 x 1 bitmap of depth 6145.
    // SDL 1.2 made a surface without a palette of it, and converting that to
    // the display format read through a null pointer.
    const unsigned char FuzzFound[] = {
        0x42, 0x4d, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x18,
        0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0xea};
    const struct {
        const char* Name;
        std::string Bytes;
    } Cases[] = {
        {"fuzz-found depth 6145", std::string(reinterpret_cast<const char*>(FuzzFound), sizeof FuzzFound)},
        {"depth 2", Bitmap(4, 4, 2)},
        {"depth 0", Bitmap(4, 4, 0)},
        {"more palette entries than 8 bits allow", Bitmap(4, 4, 8, 257)},
        {"more palette entries than 1 bit allows", Bitmap(4, 4, 1, 3)},
        {"width 0", Bitmap(0, 4, 24)},
        {"negative width", Bitmap(-4, 4, 24)},
        {"height 0", Bitmap(4, 0, 24)},
        {"height -2^31", Bitmap(4, INT32_MIN, 24)},
        {"wider than a 16-bit pitch holds", Bitmap(16384, 1, 24)},
        {"taller than the side limit", Bitmap(1, 16384, 24)},
        {"more pixels than the limit", Bitmap(4097, 4097, 24)},
        {"width x height overflowing 32 bits", Bitmap(100000, 100000, 24)},
        {"header cut after the magic", std::string("BM\x3a\0\0\0", 6)},
        {"info header of 20 bytes", [] { std::string S = Bitmap(4, 4, 24); PutLE(S, 14, 20, 4); return S; }()},
        {"40-byte header cut short", Bitmap(4, 4, 24).substr(0, 40)},
    };
    TempDir Dir;
    for (const auto& C : Cases) {
        const std::string Path = Dir.Write("case.bmp", C.Bytes);
        SDL_Surface* S = GSurface::LoadImage(Path.c_str());
        EXPECT_EQ(S, nullptr) << C.Name;
        if (S != nullptr) SDL_FreeSurface(S);
    }
}

TEST_F(GSurfaceBitmapHeaderTest, LoadsEveryDepthSdlReadsAndBitmapsAtTheLimits) {
    const struct {
        const char* Name;
        std::string Bytes;
        int W, H;
    } Cases[] = {
        {"1 bit", Bitmap(33, 5, 1), 33, 5},
        {"4 bits", Bitmap(13, 7, 4), 13, 7},
        {"8 bits", Bitmap(20, 9, 8), 20, 9},
        {"8 bits, 16 palette entries", Bitmap(3, 3, 8, 16), 3, 3},
        {"8 bits, all 256 palette entries", Bitmap(3, 3, 8, 256), 3, 3},
        {"15 bits", Bitmap(10, 10, 15), 10, 10},
        {"16 bits, 5-6-5 masks", Bitmap(10, 10, 16, 0, 3), 10, 10},
        {"24 bits", Bitmap(64, 75, 24), 64, 75},
        {"32 bits", Bitmap(9, 4, 32), 9, 4},
        {"top-down rows", Bitmap(16, -16, 24), 16, 16},
        {"the widest side", Bitmap(16383, 1, 24), 16383, 1},
        {"the tallest side", Bitmap(1, 16383, 24), 1, 16383},
        {"exactly the most pixels", Bitmap(4096, 4096, 1), 4096, 4096},
    };
    TempDir Dir;
    for (const auto& C : Cases) {
        const std::string Path = Dir.Write("case.bmp", C.Bytes);
        SDL_Surface* S = GSurface::LoadImage(Path.c_str());
        ASSERT_NE(S, nullptr) << C.Name << ": " << SDL_GetError();
        EXPECT_EQ(S->w, C.W) << C.Name;
        EXPECT_EQ(S->h, C.H) << C.Name;
        EXPECT_EQ(S->format->BitsPerPixel, Display->format->BitsPerPixel) << C.Name;
        SDL_FreeSurface(S);
    }
}

}  // namespace
