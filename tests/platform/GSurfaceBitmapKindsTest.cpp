// GSurfaceBitmapKindsTest.cpp -- every kind of bitmap LoadImage reads shows the same, exact pixels on both SDL 1.2 libraries when the game blits it, black see-through; the kinds it refuses are refused on both.
//
// scripts/test-compat-process.sh runs this suite again on the SDL2-based
// compatibility layer (its ctest filter takes names containing BitmapKinds).
#include "platform/GSurface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace {

using Grid = std::vector<std::vector<uint32_t>>;  // rows from the top, 0xRRGGBB or palette indices

void Put(std::string& s, uint32_t v, int bytes) {
    for (int I = 0; I < bytes; I++) s.push_back(static_cast<char>((v >> (8 * I)) & 0xFF));
}

std::string Bytes(std::initializer_list<int> values) {
    std::string S;
    for (int V : values) S.push_back(static_cast<char>(V));
    return S;
}

// A BMP file put together field by field, so that a case can say exactly
// which header, palette, masks and pixel bytes it holds.
struct BitmapFile {
    uint32_t InfoSize = 40;  // 12 (the old core header), 40, 108 or 124 bytes
    int32_t Width = 3;       // pixels
    int32_t Height = 2;      // pixels; negative: rows stored from the top
    uint16_t Depth = 24;     // bits a pixel
    uint32_t Compression = 0;
    std::vector<uint32_t> Masks;    // red, green, blue (, alpha): inside a longer header, after a 40-byte one
    std::vector<uint32_t> Palette;  // 0xRRGGBB
    int64_t PaletteEntries = -1;    // the header's count; -1: Palette's size
    std::string Gap;                // bytes between the palette and the pixels
    std::string Pixels;             // as the file stores them

    std::string Bytes() const {
        std::string Info;
        if (InfoSize == 12) {
            Put(Info, 12, 4);
            Put(Info, static_cast<uint32_t>(Width), 2);
            Put(Info, static_cast<uint32_t>(Height), 2);
            Put(Info, 1, 2);
            Put(Info, Depth, 2);
        } else {
            Put(Info, InfoSize, 4);
            Put(Info, static_cast<uint32_t>(Width), 4);
            Put(Info, static_cast<uint32_t>(Height), 4);
            Put(Info, 1, 2);
            Put(Info, Depth, 2);
            Put(Info, Compression, 4);
            Put(Info, static_cast<uint32_t>(Pixels.size()), 4);
            Put(Info, 2835, 4);  // 72 dots an inch
            Put(Info, 2835, 4);
            Put(Info, static_cast<uint32_t>(PaletteEntries >= 0 ? PaletteEntries : static_cast<int64_t>(Palette.size())), 4);
            Put(Info, 0, 4);
            if (InfoSize > 40) {
                for (size_t I = 0; I < 4; I++) Put(Info, I < Masks.size() ? Masks[I] : 0, 4);
                Put(Info, 0x73524742, 4);  // "sRGB"
                Info.resize(InfoSize, '\0');
            }
        }
        std::string After;
        if (InfoSize == 40)
            for (uint32_t M : Masks) Put(After, M, 4);
        for (uint32_t C : Palette) Put(After, C, InfoSize == 12 ? 3 : 4);  // blue, green, red (, 0)
        After += Gap;
        const uint32_t Offset = static_cast<uint32_t>(14 + Info.size() + After.size());
        std::string S = "BM";
        Put(S, static_cast<uint32_t>(Offset + Pixels.size()), 4);
        Put(S, 0, 4);
        Put(S, Offset, 4);
        return S + Info + After + Pixels;
    }
};

// Rows of palette indices as an uncompressed bitmap of `depth` bits stores
// them: bottom row first unless `topDown`, each row padded to 4 bytes.
std::string IndexRows(const Grid& rows, int depth, bool topDown = false) {
    std::string S;
    for (size_t R = 0; R < rows.size(); R++) {
        const auto& Row = rows[topDown ? R : rows.size() - 1 - R];
        std::string Packed(((Row.size() * depth + 31) / 32) * 4, '\0');
        for (size_t X = 0; X < Row.size(); X++) {
            const size_t Bit = X * depth;
            Packed[Bit / 8] = static_cast<char>(Packed[Bit / 8] | (Row[X] << (8 - depth - Bit % 8)));
        }
        S += Packed;
    }
    return S;
}

// Rows of pixel values of `bytes` bytes each, little-endian, bottom row first
// unless `topDown`, each row padded to 4 bytes.
std::string ValueRows(const Grid& rows, int bytes, bool topDown = false) {
    std::string S;
    for (size_t R = 0; R < rows.size(); R++) {
        std::string Packed;
        for (uint32_t V : rows[topDown ? R : rows.size() - 1 - R]) Put(Packed, V, bytes);
        Packed.resize((Packed.size() + 3) / 4 * 4, '\0');
        S += Packed;
    }
    return S;
}

// The colours each palette index stands for (none of them black, every
// channel different, so that a palette read from the wrong place or in the
// wrong byte order shows).
const std::vector<uint32_t> Palette = {0x102030, 0xC04080, 0x20E060, 0xF0F0A0};
constexpr uint32_t P0 = 0x102030, P1 = 0xC04080, P2 = 0x20E060, P3 = 0xF0F0A0;

const Grid Indices = {{1, 2, 3}, {3, 0, 1}};
const Grid IndexColours = {{P1, P2, P3}, {P3, P0, P1}};
const Grid TwoColourIndices = {{1, 0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 1, 0, 1, 0, 0, 1, 0}};
const Grid TwoColours = {{P1, P0, P1, P1, P0, P0, P1, P0, P1}, {P0, P1, P1, P0, P1, P0, P0, P1, P0}};

const Grid TrueColours = {{0x123456, 0xABCDEF, 0xFF8000}, {0x000000, 0xFFFFFF, 0x7F3F1F}};

// 16-bit pixels of full and half channels. Both libraries widen a channel of
// fewer than 8 bits differently when they convert (a full 5-bit channel is
// 248 on the classic library, 255 on the compatibility layer); LoadImage reads
// these bitmaps itself, so both show the classic library's figures: the
// channel's bits at the top of the byte, the rest 0.
const Grid Pixels565 = {{0xFFFF, 0xF800, 0x07E0}, {0x001F, 0x0000, 0x8410}};
const Grid Pixels555 = {{0x7FFF, 0x7C00, 0x03E0}, {0x001F, 0x0000, 0x4210}};
const Grid Pixels444 = {{0x0FFF, 0x0F00, 0x00F0}, {0x000F, 0x0000, 0x0888}};
const Grid Colours565 = {{0xF8FCF8, 0xF80000, 0x00FC00}, {0x0000F8, 0x000000, 0x808080}};
const Grid Colours555 = {{0xF8F8F8, 0xF80000, 0x00F800}, {0x0000F8, 0x000000, 0x808080}};
const Grid Colours444 = {{0xF0F0F0, 0xF00000, 0x00F000}, {0x0000F0, 0x000000, 0x808080}};

// 32-bit pixels with their fourth byte set (0x40): neither library takes it
// for transparency in the display's format, and black is still the black the
// game's colour key makes see-through (the classic library would keep the
// byte in the loaded pixel, which the key then does not match).
Grid With4thByte(const Grid& rgb) {
    Grid G = rgb;
    for (auto& Row : G)
        for (auto& V : Row) V |= 0x40000000u;
    return G;
}

// The same colours stored blue in the top byte's place: masks 0xFF (red),
// 0xFF00 (green), 0xFF0000 (blue).
Grid BlueGreenRed(const Grid& rgb) {
    Grid G = rgb;
    for (auto& Row : G)
        for (auto& V : Row) V = ((V & 0xFF) << 16) | (V & 0xFF00) | ((V >> 16) & 0xFF);
    return G;
}

BitmapFile Indexed(int depth, uint32_t infoSize, const Grid& indices = Indices, bool topDown = false) {
    BitmapFile F;
    F.InfoSize = infoSize;
    F.Width = static_cast<int32_t>(indices[0].size());
    F.Height = static_cast<int32_t>(indices.size()) * (topDown ? -1 : 1);
    F.Depth = static_cast<uint16_t>(depth);
    F.Palette = depth == 1 ? std::vector<uint32_t>{P0, P1} : Palette;
    if (infoSize == 12) F.Palette.resize(1u << depth, 0x000000);  // the core header has no count
    F.Pixels = IndexRows(indices, depth, topDown);
    return F;
}

BitmapFile Direct(int depth, const Grid& values, uint32_t compression = 0, std::vector<uint32_t> masks = {}, uint32_t infoSize = 40) {
    BitmapFile F;
    F.InfoSize = infoSize;
    F.Width = static_cast<int32_t>(values[0].size());
    F.Height = static_cast<int32_t>(values.size());
    F.Depth = static_cast<uint16_t>(depth);
    F.Compression = compression;
    F.Masks = std::move(masks);
    F.Pixels = ValueRows(values, (depth + 7) / 8);  // 24 bits: blue, green, red
    return F;
}

// Run-length coded rows: 4 x 3 pixels (RLE8) or 5 x 2 (RLE4), bottom row first.
BitmapFile Rle(int depth, std::string data, uint32_t infoSize = 40, int32_t w = 0, int32_t h = 0) {
    BitmapFile F;
    F.InfoSize = infoSize;
    F.Width = w != 0 ? w : (depth == 8 ? 4 : 5);
    F.Height = h != 0 ? h : (depth == 8 ? 3 : 2);
    F.Depth = static_cast<uint16_t>(depth);
    F.Compression = depth == 8 ? 1 : 2;
    F.Palette = Palette;
    F.Pixels = std::move(data);
    return F;
}

// Bottom row: a run of four 1s; middle row: 1 2 3 0 given literally; top
// row: two 3s, then two 2s; the end of the bitmap.
const std::string Rle8Rows = Bytes({4, 1, 0, 0, 0, 4, 1, 2, 3, 0, 0, 0, 2, 3, 2, 2, 0, 1});
const Grid Rle8Colours = {{P3, P3, P2, P2}, {P1, P2, P3, P0}, {P1, P1, P1, P1}};
// Bottom row: a run of five alternating 1 and 2; top row: 1 2 3 0 1 given
// literally (three bytes, padded to four); the end of the bitmap.
const std::string Rle4Rows = Bytes({5, 0x12, 0, 0, 0, 5, 0x12, 0x30, 0x10, 0, 0, 1});
const Grid Rle4Colours = {{P1, P2, P3, P0, P1}, {P1, P2, P1, P2, P1}};

BitmapFile With(BitmapFile f, void (*change)(BitmapFile&)) {
    change(f);
    return f;
}

struct Kind {
    const char* Name;
    std::string File;
    Grid Expected;  // rows from the top, 0xRRGGBB; empty: LoadImage refuses the file
};

std::string DescribeRows(SDL_Surface* s) {
    std::string Out;
    char Hex[16];
    for (int Y = 0; Y < s->h && Y < 4; Y++) {
        Out += "\n   ";
        for (int X = 0; X < s->w && X < 9; X++) {
            std::snprintf(Hex, sizeof Hex, " %06X", static_cast<unsigned>(GPixels::Get(s, X, Y)));
            Out += Hex;
        }
    }
    return Out;
}

// What shows where the bitmap is see-through: a colour none of the kinds holds.
constexpr uint32_t Behind = 0x3A5F0B;

// `s` as the game shows a sprite sheet: blitted with black as its colour key
// (GSurface::MakeTransparent, as GEntity does) onto a surface of `Behind`,
// which shows through wherever the loaded pixel is the key.
SDL_Surface* AsBlitted(SDL_Surface* s) {
    SDL_Surface* Shown = GPixels::MakeDisplaySurface(s->w, s->h, Behind);
    GSurface::MakeTransparent(s, 0, 0, 0);
    GSurface::Draw(Shown, s, 0, 0);
    return Shown;
}

class GSurfaceBitmapKindsTest : public DisplayTest {
protected:
    // Each kind loaded, then blitted as the game blits its sprite sheet:
    // every colour as expected, black (and only black) see-through.
    void Check(const Kind* kinds, size_t count) {
        TempDir Dir;
        for (size_t K = 0; K < count; K++) {
            const Kind& C = kinds[K];
            const std::string Path = Dir.Write("kind.bmp", C.File);
            SDL_Surface* S = GSurface::LoadImage(Path.c_str());
            if (C.Expected.empty()) {
                EXPECT_EQ(S, nullptr) << C.Name << ": loaded, " << (S ? DescribeRows(S) : "");
                if (S != nullptr) SDL_FreeSurface(S);
                continue;
            }
            if (S == nullptr) {
                ADD_FAILURE() << C.Name << ": refused (" << SDL_GetError() << ")";
                continue;
            }
            const int H = static_cast<int>(C.Expected.size());
            const int W = static_cast<int>(C.Expected[0].size());
            EXPECT_EQ(S->format->BitsPerPixel, Display->format->BitsPerPixel) << C.Name;
            if (S->w != W || S->h != H) {
                ADD_FAILURE() << C.Name << ": " << S->w << " x " << S->h << ", not " << W << " x " << H;
            } else {
                SDL_Surface* Shown = AsBlitted(S);
                ASSERT_NE(Shown, nullptr);
                bool Same = true;
                for (int Y = 0; Y < H; Y++)
                    for (int X = 0; X < W; X++) {
                        const uint32_t Colour = C.Expected[Y][X];
                        Same = Same && PixelAt(Shown, X, Y) == (Colour == 0 ? Behind : Colour);
                    }
                EXPECT_TRUE(Same) << C.Name << ": pixels as blitted (" << std::hex << Behind << " see-through)" << DescribeRows(Shown);
                SDL_FreeSurface(Shown);
            }
            SDL_FreeSurface(S);
        }
    }
};

TEST_F(GSurfaceBitmapKindsTest, EachKindGivesTheSamePixelsOnEitherLibrary) {
    const Kind Kinds[] = {
        {"24 bits", Direct(24, TrueColours).Bytes(), TrueColours},
        {"24 bits, 124-byte header", Direct(24, TrueColours, 0, {}, 124).Bytes(), TrueColours},
        {"24 bits, rows from the top", With(Direct(24, TrueColours), [](BitmapFile& F) { F.Height = -2; F.Pixels = ValueRows(TrueColours, 3, true); }).Bytes(), TrueColours},
        {"24 bits after a colour table", With(Direct(24, TrueColours), [](BitmapFile& F) { F.Palette = {0x123456, 0x654321}; }).Bytes(), TrueColours},
        {"32 bits, fourth byte 0x40", Direct(32, With4thByte(TrueColours)).Bytes(), TrueColours},
        {"32 bits, 108-byte header", Direct(32, With4thByte(TrueColours), 0, {}, 108).Bytes(), TrueColours},
        {"32 bits, bitfields blue-green-red", Direct(32, BlueGreenRed(TrueColours), 3, {0xFF, 0xFF00, 0xFF0000}).Bytes(), TrueColours},
        {"32 bits, 124-byte header, bitfields with alpha", Direct(32, With4thByte(TrueColours), 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124).Bytes(), TrueColours},
        {"32 bits, alpha bitfields", Direct(32, With4thByte(TrueColours), 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}).Bytes(), TrueColours},
        {"32 bits after a colour table", With(Direct(32, TrueColours), [](BitmapFile& F) { F.Palette = {0x123456, 0x654321}; }).Bytes(), TrueColours},
        {"32 bits, 5-6-5 bitfields", Direct(32, Pixels565, 3, {0xF800, 0x07E0, 0x001F}).Bytes(), Colours565},
        {"16 bits, 5-6-5 bitfields", Direct(16, Pixels565, 3, {0xF800, 0x07E0, 0x001F}).Bytes(), Colours565},
        {"16 bits, 5-6-5 bitfields, 124-byte header", Direct(16, Pixels565, 3, {0xF800, 0x07E0, 0x001F, 0}, 124).Bytes(), Colours565},
        // A channel without bits is 0 (the classic library reads it so).
        {"16 bits, an empty green bitfield", Direct(16, Pixels565, 3, {0xF800, 0x0000, 0x001F}).Bytes(), {{0xF800F8, 0xF80000, 0x000000}, {0x0000F8, 0x000000, 0x800080}}},
        // Three empty masks: SDL's default layout of the depth, on both.
        {"16 bits, every bitfield empty", Direct(16, Pixels565, 3, {0, 0, 0}).Bytes(), Colours565},
        {"15 bits, every bitfield empty", Direct(15, Pixels555, 3, {0, 0, 0}).Bytes(), Colours555},
        {"32 bits, every bitfield empty", Direct(32, With4thByte(TrueColours), 3, {0, 0, 0}).Bytes(), TrueColours},
        {"16 bits, 5-5-5 bitfields", Direct(16, Pixels555, 3, {0x7C00, 0x03E0, 0x001F}).Bytes(), Colours555},
        {"16 bits, 4-4-4 bitfields", Direct(16, Pixels444, 3, {0x0F00, 0x00F0, 0x000F}).Bytes(), Colours444},
        {"16 bits, no bitfields (5-5-5)", Direct(16, Pixels555).Bytes(), Colours555},
        {"16 bits after a colour table", With(Direct(16, Pixels555), [](BitmapFile& F) { F.Palette = {0x123456, 0xABCDEF}; }).Bytes(), Colours555},
        {"16 bits, 12-byte header", Direct(16, Pixels555, 0, {}, 12).Bytes(), Colours555},
        {"15 bits", Direct(15, Pixels555).Bytes(), Colours555},
        {"8 bits, 40-byte header", Indexed(8, 40).Bytes(), IndexColours},
        {"8 bits, 12-byte header", Indexed(8, 12).Bytes(), IndexColours},
        {"8 bits, 108-byte header", Indexed(8, 108).Bytes(), IndexColours},
        {"8 bits, 124-byte header", Indexed(8, 124).Bytes(), IndexColours},
        {"8 bits, 124-byte header, rows from the top", Indexed(8, 124, Indices, true).Bytes(), IndexColours},
        {"8 bits, 124-byte header, count 0: all 256 entries", With(Indexed(8, 124), [](BitmapFile& F) { F.Palette.resize(256, 0); F.PaletteEntries = 0; }).Bytes(), IndexColours},
        // The palette's count runs past the file's end: the entries that are
        // there are the palette (the compatibility layer reads it so).
        {"8 bits, 40-byte header, palette count past the file's end", With(Indexed(8, 40), [](BitmapFile& F) { F.PaletteEntries = 256; }).Bytes(), IndexColours},
        {"8 bits, 124-byte header, palette count past the file's end", With(Indexed(8, 124), [](BitmapFile& F) { F.PaletteEntries = 256; }).Bytes(), IndexColours},
        // Both libraries do without the last row's padding at 1 and 4 bits
        // (not at 8 and more: see the refusals).
        {"4 bits, 124-byte header, the last row's padding missing", [] { std::string S = Indexed(4, 124).Bytes(); return S.substr(0, S.size() - 2); }(), IndexColours},
        {"8 bits, 124-byte header, a gap before the pixels", With(Indexed(8, 124), [](BitmapFile& F) { F.Gap = std::string(10, '\x77'); }).Bytes(), IndexColours},
        {"4 bits, 40-byte header", Indexed(4, 40).Bytes(), IndexColours},
        {"4 bits, 108-byte header", Indexed(4, 108).Bytes(), IndexColours},
        {"4 bits, 124-byte header", Indexed(4, 124).Bytes(), IndexColours},
        {"1 bit, 40-byte header", Indexed(1, 40, TwoColourIndices).Bytes(), TwoColours},
        {"1 bit, 108-byte header", Indexed(1, 108, TwoColourIndices).Bytes(), TwoColours},
        {"1 bit, 124-byte header", Indexed(1, 124, TwoColourIndices).Bytes(), TwoColours},
        {"RLE8", Rle(8, Rle8Rows).Bytes(), Rle8Colours},
        {"RLE8, 108-byte header", Rle(8, Rle8Rows, 108).Bytes(), Rle8Colours},
        {"RLE8, 124-byte header", Rle(8, Rle8Rows, 124).Bytes(), Rle8Colours},
        {"RLE8, each row ended, then the end", Rle(8, Bytes({4, 1, 0, 0, 0, 4, 1, 2, 3, 0, 0, 0, 2, 3, 2, 2, 0, 0, 0, 1})).Bytes(), Rle8Colours},
        // A short bottom row, a jump of one pixel right and one row up (past
        // the middle row, which stays index 0), one pixel, and an early end:
        // what is not written is index 0.
        {"RLE8, a jump and an early end", Rle(8, Bytes({2, 1, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1})).Bytes(), {{P0, P3, P0, P0}, {P0, P0, P0, P0}, {P1, P1, P0, P0}}},
        {"RLE8, odd literal run padded", Rle(8, Bytes({0, 3, 1, 2, 3, 0, 0, 1}), 40, 3, 1).Bytes(), {{P1, P2, P3}}},
        {"RLE4", Rle(4, Rle4Rows).Bytes(), Rle4Colours},
        {"RLE4, 124-byte header", Rle(4, Rle4Rows, 124).Bytes(), Rle4Colours},
        // Four pixels given literally take two bytes, padded to four.
        {"RLE4, even literal run padded", Rle(4, Bytes({0, 4, 0x12, 0x30, 0, 0, 0, 1}), 40, 4, 1).Bytes(), {{P1, P2, P3, P0}}},
    };
    Check(Kinds, sizeof Kinds / sizeof Kinds[0]);
}

TEST_F(GSurfaceBitmapKindsTest, KindsNeitherLibraryReadsRightAreRefusedOnBoth) {
    const Kind Kinds[] = {
        {"RLE8 cut short", Rle(8, Bytes({4, 1, 0, 0, 0, 4, 1, 2})).Bytes(), {}},
        {"RLE8 cut short in a literal run's padding", Rle(8, Bytes({0, 3, 1, 2, 3}), 40, 3, 1).Bytes(), {}},
        {"RLE8 without its end", Rle(8, Rle8Rows.substr(0, Rle8Rows.size() - 2)).Bytes(), {}},
        {"RLE8 run past the row's end", Rle(8, Bytes({5, 1, 0, 0, 0, 1})).Bytes(), {}},
        {"RLE8 literal run past the row's end", Rle(8, Bytes({2, 1, 0, 3, 1, 2, 3, 0, 0, 1})).Bytes(), {}},
        {"RLE8 rows past the image's top", Rle(8, Bytes({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 1, 0, 1})).Bytes(), {}},
        {"RLE8 jump past the image's top, then a pixel", Rle(8, Bytes({0, 2, 0, 3, 1, 1, 0, 1})).Bytes(), {}},
        {"RLE8 index past the palette", Rle(8, Bytes({4, 4, 0, 1})).Bytes(), {}},
        {"RLE4 index past the palette", Rle(4, Bytes({5, 0x14, 0, 1})).Bytes(), {}},
        {"RLE8 with rows from the top", With(Rle(8, Rle8Rows), [](BitmapFile& F) { F.Height = -3; }).Bytes(), {}},
        {"RLE8 in a 4-bit bitmap", With(Rle(8, Rle8Rows), [](BitmapFile& F) { F.Depth = 4; }).Bytes(), {}},
        {"RLE4 in an 8-bit bitmap", With(Rle(4, Rle4Rows), [](BitmapFile& F) { F.Depth = 8; }).Bytes(), {}},
        {"RLE8 in a 24-bit bitmap", With(Rle(8, Rle8Rows), [](BitmapFile& F) { F.Depth = 24; F.Palette.clear(); }).Bytes(), {}},
        {"8 bits, index past the palette", With(Indexed(8, 40), [](BitmapFile& F) { F.Pixels[0] = 4; }).Bytes(), {}},
        {"8 bits, 124-byte header, index past the palette", With(Indexed(8, 124), [](BitmapFile& F) { F.Pixels[0] = 4; }).Bytes(), {}},
        {"4 bits, 124-byte header, index past the palette", With(Indexed(4, 124), [](BitmapFile& F) { F.Pixels[0] = 0x40; }).Bytes(), {}},
        {"1 bit, 108-byte header, one colour, index 1", With(Indexed(1, 108, TwoColourIndices), [](BitmapFile& F) { F.Palette.resize(1); }).Bytes(), {}},
        {"8 bits, 40-byte header, an index into the palette's part past the file's end", With(Indexed(8, 40), [](BitmapFile& F) { F.PaletteEntries = 256; F.Pixels[0] = static_cast<char>(200); }).Bytes(), {}},
        {"8 bits, 124-byte header, an index into the palette's part past the file's end", With(Indexed(8, 124), [](BitmapFile& F) { F.PaletteEntries = 256; F.Pixels[0] = static_cast<char>(200); }).Bytes(), {}},
        {"8 bits, 124-byte header, the last row's padding missing", [] { std::string S = Indexed(8, 124).Bytes(); return S.substr(0, S.size() - 1); }(), {}},
        {"8 bits, 124-byte header, rows cut short", [] { std::string S = Indexed(8, 124).Bytes(); return S.substr(0, S.size() - 5); }(), {}},
        {"16 bits, 5-6-5 bitfields, rows cut short", [] { std::string S = Direct(16, Pixels565, 3, {0xF800, 0x07E0, 0x001F}).Bytes(); return S.substr(0, S.size() - 3); }(), {}},
        {"32 bits after a colour table, rows cut short", [] { std::string S = With(Direct(32, TrueColours), [](BitmapFile& F) { F.Palette = {1, 2}; }).Bytes(); return S.substr(0, S.size() - 4); }(), {}},
        {"16 bits, bitfields cut off by the file's end", Direct(16, {{0}}, 3, {0xF800}).Bytes().substr(0, 60), {}},
        {"32 bits, 10-bit bitfields", Direct(32, TrueColours, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}).Bytes(), {}},
        {"16 bits, bitfields that overlap", Direct(16, Pixels565, 3, {0xF800, 0x0FE0, 0x001F}).Bytes(), {}},
        {"16 bits, a bitfield with a hole", Direct(16, Pixels565, 3, {0xD800, 0x07E0, 0x001F}).Bytes(), {}},
        {"16 bits, a bitfield past 16 bits", Direct(16, Pixels565, 3, {0xF8000, 0x07E0, 0x001F}).Bytes(), {}},
        {"JPEG inside", With(Direct(24, {{0}}), [](BitmapFile& F) { F.Compression = 4; F.Pixels = Bytes({0xFF, 0xD8, 0xFF, 0xE0}); }).Bytes(), {}},
        {"PNG inside", With(Direct(24, {{0}}), [](BitmapFile& F) { F.Compression = 5; F.Pixels = "\x89PNG"; }).Bytes(), {}},
        {"8 bits, alpha bitfields", With(Indexed(8, 40), [](BitmapFile& F) { F.Compression = 6; }).Bytes(), {}},
    };
    Check(Kinds, sizeof Kinds / sizeof Kinds[0]);
}

}  // namespace
