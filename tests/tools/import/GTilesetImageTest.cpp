// GTilesetImageTest.cpp -- tileset images by their bytes: PNG and BMP read, their declared size checked before decoding, every other format refused by name.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GTilesetImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GSurface.h"
#include "support/GPixels.h"
#include "tests/support/GameFixture.h"
#include "support/GToolError.h"

namespace {

std::string Big32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Little(std::uint32_t v, int bytes) {
    std::string Out;
    for (int I = 0; I < bytes; I++) Out += static_cast<char>((v >> (8 * I)) & 0xFF);
    return Out;
}

std::string Chunk(const std::string& type, const std::string& body) {
    const std::string Typed = type + body;
    return Big32(static_cast<std::uint32_t>(body.size())) + Typed +
           Big32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(Typed.data()), static_cast<uInt>(Typed.size()))));
}

const std::string PngMagic("\x89PNG\r\n\x1a\n", 8);

// A PNG's signature and IHDR chunk (colour type 2: RGB, 8 bits).
std::string PngHead(std::uint32_t w, std::uint32_t h, int depth = 8, int colourType = 2) {
    return PngMagic + Chunk("IHDR", Big32(w) + Big32(h) + std::string{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0});
}

// A whole PNG: `rows` are the image's rows as stored (each without its
// filter byte), `before` chunks between IHDR and the pixels (PLTE, tRNS).
std::string Png(std::uint32_t w, std::uint32_t h, int depth, int colourType, const std::vector<std::string>& rows,
                const std::string& before = "") {
    std::string Raw;
    for (const std::string& Row : rows) Raw += std::string(1, '\0') + Row;
    std::string Packed(compressBound(static_cast<uLong>(Raw.size())), '\0');
    uLongf Size = static_cast<uLongf>(Packed.size());
    compress(reinterpret_cast<Bytef*>(Packed.data()), &Size, reinterpret_cast<const Bytef*>(Raw.data()), static_cast<uLong>(Raw.size()));
    Packed.resize(Size);
    return PngHead(w, h, depth, colourType) + before + Chunk("IDAT", Packed) + Chunk("IEND", "");
}

// A BMP with a 40-byte header: `pixels` as stored (rows bottom up unless h
// is negative, each padded to 4 bytes), `palette` as B, G, R, 0 quads.
std::string Bmp(std::int32_t w, std::int32_t h, int depth, const std::string& pixels, const std::string& palette = "",
                std::uint32_t colours = 0) {
    const std::uint32_t Offset = 14 + 40 + static_cast<std::uint32_t>(palette.size());
    return "BM" + Little(Offset + static_cast<std::uint32_t>(pixels.size()), 4) + Little(0, 4) + Little(Offset, 4) +
           Little(40, 4) + Little(static_cast<std::uint32_t>(w), 4) + Little(static_cast<std::uint32_t>(h), 4) + Little(1, 2) +
           Little(static_cast<std::uint32_t>(depth), 2) + Little(0, 4) + Little(static_cast<std::uint32_t>(pixels.size()), 4) +
           Little(2835, 4) + Little(2835, 4) + Little(colours, 4) + Little(0, 4) + palette + pixels;
}

// The same with the old 12-byte core header (16-bit sides).
std::string CoreBmp(int w, int h, const std::string& pixels) {
    const std::uint32_t Offset = 14 + 12;
    return "BM" + Little(Offset + static_cast<std::uint32_t>(pixels.size()), 4) + Little(0, 4) + Little(Offset, 4) +
           Little(12, 4) + Little(static_cast<std::uint32_t>(w), 2) + Little(static_cast<std::uint32_t>(h), 2) + Little(1, 2) +
           Little(24, 2) + pixels;
}

const char* const OnlyPngAndBmp = "; the importer reads PNG and BMP images only: save it as PNG";

struct RefusedRow {
    const char* Name;
    std::string Bytes;
    std::string Message;  ///< what follows "the image" in the refusal; a prefix where it ends in '('
};

// Every one of these used to reach a decoder that trusted it (a GIF reader
// that crashed on a 40000-pixel width, an XCF reader that spun), or was
// decoded before its size was known.
TEST(GTilesetImage, AnythingButAPngOrABmpOfASizeTheImporterReadsIsRefusedBeforeDecoding) {
    std::string Gif = "GIF89a" + Little(40000, 2) + Little(16, 2) + std::string("\x80\0\0", 3);
    Gif.resize(35, '\0');
    std::string Xcf = std::string("gimp xcf v011\0", 14) + Big32(30000) + Big32(30000);
    Xcf.resize(83, '\x7f');
    const std::string Rgb16(16 * 3, '\x40');
    const std::vector<RefusedRow> Rows = {
        {"a 35-byte GIF named .png, claiming 40000 x 16", Gif, " is in GIF format" + std::string(OnlyPngAndBmp)},
        {"an XPM declaring 30000 x 30000", "/* XPM */\nstatic char *x[] = {\n\"30000 30000 1 1\",\n\"a c #000000\",\n",
         " is in XPM format" + std::string(OnlyPngAndBmp)},
        {"an 83-byte XCF", Xcf, " is in XCF (GIMP) format" + std::string(OnlyPngAndBmp)},
        {"a JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), " is in JPEG format" + std::string(OnlyPngAndBmp)},
        {"a TIFF", std::string("II*\0\x08\0\0\0", 8), " is in TIFF format" + std::string(OnlyPngAndBmp)},
        {"a WebP", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16), " is in WebP format" + std::string(OnlyPngAndBmp)},
        {"a PPM", "P6\n16 16\n255\n" + std::string(768, '\0'), " is in PNM format" + std::string(OnlyPngAndBmp)},
        {"an XML file", "<?xml version=\"1.0\"?>\n<tileset/>", " is in XML format" + std::string(OnlyPngAndBmp)},
        {"bytes of no format", "hello, world", " is neither a PNG nor a BMP image" + std::string(OnlyPngAndBmp)},
        {"an empty file", "", " is empty"},
        {"a PNG cut short before its size", (PngMagic + Big32(13) + "IHDR").substr(0, 20), " is a PNG image cut short or damaged before its size"},
        {"a PNG whose first chunk is not its header", PngMagic + Chunk("IDAT", std::string(13, '\0')),
         " is a PNG image cut short or damaged before its size"},
        {"a PNG 20000 x 16", PngHead(20000, 16),
         " is 20000 x 16 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a PNG one pixel wider than SDL 1.2 holds", PngHead(16384, 16),
         " is 16384 x 16 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a PNG of one pixel more than the importer reads", PngHead(16, 4194305),
         " is 16 x 4194305 pixels, more than the importer reads (67108864 in all)"},
        {"a PNG claiming 2^32 - 1 pixels each way", PngHead(0xFFFFFFFFu, 0xFFFFFFFFu),
         " is 4294967295 x 4294967295 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a PNG of no width", PngHead(0, 16), " is 0 x 16 pixels: no image"},
        {"a PNG whose pixels are not deflated", PngHead(16, 1) + Chunk("IDAT", "not deflated") + Chunk("IEND", ""),
         " is a PNG image that does not decode ("},
        {"a PNG with its header only", PngHead(16, 16), " is a PNG image that does not decode ("},
        {"a BMP of 7 bits a pixel", Bmp(16, 16, 7, std::string(16 * 16, '\0')),
         " is a BMP image of 7 bits a pixel, which the game does not read: save it as PNG"},
        {"a 1-bit BMP with a palette of 3 colours", Bmp(16, 1, 1, std::string(4, '\0'), std::string(12, '\0'), 3),
         " is a BMP image whose palette has more colours than its depth allows"},
        {"a BMP cut short in its header", Bmp(16, 16, 24, "").substr(0, 30),
         " is a BMP image cut short, or with a header the game does not read"},
        {"a BMP 20000 x 1", Bmp(20000, 1, 24, ""),
         " is 20000 x 1 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a BMP claiming -2^31 rows", Bmp(16, INT32_MIN, 24, ""),
         " is a BMP image of 16 x 2147483648 pixels, more than the game reads of a BMP (16777216 in all): save it as PNG"},
        {"a BMP of one pixel more than the game reads", Bmp(4096, 4097, 24, ""),
         " is a BMP image of 4096 x 4097 pixels, more than the game reads of a BMP (16777216 in all): save it as PNG"},
        {"a BMP of exactly what the game reads, its pixels missing", Bmp(4096, 4096, 24, ""), " is a BMP image that does not decode ("},
        {"a BMP whose pixel rows are cut short", Bmp(16, 16, 24, Rgb16 + Rgb16), " is a BMP image that does not decode ("},
    };
    for (const RefusedRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::string Said;
        try {
            SDL_Surface* Image = GTilesetImage::Decode(R.Bytes, "tiles.png", "the image");
            SDL_FreeSurface(Image);
        } catch (const GToolError& Error) {
            EXPECT_EQ(Error.File, "tiles.png");
            Said = Error.what();
        }
        const std::string Expected = "the image" + R.Message;
        if (Expected.back() == '(') {
            EXPECT_EQ(Said.substr(0, Expected.size()), Expected) << Said;
            EXPECT_EQ(Said.back(), ')') << Said;
        } else {
            EXPECT_EQ(Said, Expected);
        }
    }
}

struct ReadRow {
    const char* Name;
    std::string Bytes;
    int W, H;
    // Pixels as 0xAARRGGBB, left to right along the top row.
    std::vector<std::uint32_t> TopRow;
};

std::uint32_t Rgba(SDL_Surface* image, int x, int y) {
    Uint8 R = 0, G = 0, B = 0, A = 255;
    const Uint32 Raw = GPixels::Raw(image, x, y);
    SDL_GetRGBA(Raw, image->format, &R, &G, &B, &A);
    if ((image->flags & SDL_SRCCOLORKEY) && Raw == image->format->colorkey) A = 0;
    return (std::uint32_t(A) << 24) | (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) | B;
}

// A 3 x 3 RGB PNG interlaced by Adam7: its pixels stored pass by pass, each
// pass's rows with their filter byte; pixel (x, y) has the colour 0x10 * (3y + x + 1) in each channel.
std::string InterlacedPng() {
    auto Pixel = [](int x, int y) { return std::string(3, static_cast<char>(0x10 * (3 * y + x + 1))); };
    // Passes 1 to 7 start at (0, 0), (4, 0), (0, 4), (2, 0), (0, 2), (1, 0), (0, 1) and step
    // (8, 8), (8, 8), (4, 8), (4, 4), (2, 4), (2, 2), (1, 2).
    const int Start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    const int Step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::string Raw;
    for (int P = 0; P < 7; P++) {
        for (int Y = Start[P][1]; Y < 3; Y += Step[P][1]) {
            std::string Row;
            for (int X = Start[P][0]; X < 3; X += Step[P][0]) Row += Pixel(X, Y);
            if (!Row.empty()) Raw += std::string(1, '\0') + Row;
        }
    }
    std::string Packed(compressBound(static_cast<uLong>(Raw.size())), '\0');
    uLongf Size = static_cast<uLongf>(Packed.size());
    compress(reinterpret_cast<Bytef*>(Packed.data()), &Size, reinterpret_cast<const Bytef*>(Raw.data()), static_cast<uLong>(Raw.size()));
    Packed.resize(Size);
    return PngMagic + Chunk("IHDR", Big32(3) + Big32(3) + std::string{8, 2, 0, 0, 1}) + Chunk("IDAT", Packed) + Chunk("IEND", "");
}

TEST(GTilesetImage, PngsAndBmpsOfEveryLayoutDecodeToTheirPixels) {
    const std::string Palette = Chunk("PLTE", std::string("\xFF\0\0\0\xFF\0", 6));
    const std::vector<ReadRow> Rows = {
        {"RGB PNG", Png(2, 1, 8, 2, {std::string("\x10\x20\x30\xF0\xE0\xD0", 6)}), 2, 1, {0xFF102030, 0xFFF0E0D0}},
        {"RGBA PNG, half see-through", Png(2, 1, 8, 6, {std::string("\x10\x20\x30\x80\x01\x02\x03\xFF", 8)}), 2, 1, {0x80102030, 0xFF010203}},
        {"16-bit RGB PNG", Png(1, 1, 16, 2, {std::string("\x12\x34\x56\x78\x9A\xBC", 6)}), 1, 1, {0xFF12569A}},
        {"paletted PNG, colour 1 see-through", Png(2, 1, 8, 3, {std::string("\0\1", 2)}, Palette + Chunk("tRNS", std::string("\xFF\0", 2))), 2, 1, {0xFFFF0000, 0x0000FF00}},
        {"grey PNG of 1 bit", Png(8, 1, 1, 0, {std::string("\xA0", 1)}), 8, 1, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
        {"PNG exactly as wide as SDL 1.2 holds", Png(16383, 1, 8, 0, {std::string(16383, '\x7F')}), 16383, 1, {0xFF7F7F7F}},
        {"24-bit BMP", Bmp(2, 1, 24, std::string("\x30\x20\x10\xD0\xE0\xF0\0\0", 8)), 2, 1, {0xFF102030, 0xFFF0E0D0}},
        {"top-down BMP", Bmp(1, -2, 24, std::string("\x03\x02\x01\0\x06\x05\x04\0", 8)), 1, 2, {0xFF010203}},
        {"8-bit BMP with a palette", Bmp(2, 1, 8, std::string("\1\0\0\0", 4), std::string("\0\0\xFF\0\0\xFF\0\0", 8), 2), 2, 1, {0xFF00FF00, 0xFFFF0000}},
        {"BMP with the old core header", CoreBmp(1, 1, std::string("\x03\x02\x01\0", 4)), 1, 1, {0xFF010203}},
        {"interlaced PNG", InterlacedPng(), 3, 3, {0xFF101010, 0xFF202020, 0xFF303030}},
    };
    for (const ReadRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        SDL_Surface* Image = nullptr;
        try {
            Image = GTilesetImage::Decode(R.Bytes, "tiles.png", "the image");
        } catch (const GToolError& Error) {
            ADD_FAILURE() << Error.what();
            continue;
        }
        ASSERT_NE(Image, nullptr);
        EXPECT_EQ(Image->w, R.W);
        EXPECT_EQ(Image->h, R.H);
        for (size_t X = 0; X < R.TopRow.size(); X++) {
            const std::uint32_t Got = Rgba(Image, static_cast<int>(X), 0);
            // See-through pixels keep no colour worth comparing.
            if ((R.TopRow[X] >> 24) == 0) EXPECT_EQ(Got >> 24, 0u) << "pixel " << X;
            else EXPECT_EQ(Got, R.TopRow[X]) << "pixel " << X;
        }
        SDL_FreeSurface(Image);
    }
    // Every pass of the interlaced one in its place, not only the first row's.
    SDL_Surface* Interlaced = GTilesetImage::Decode(InterlacedPng(), "tiles.png", "the image");
    ASSERT_NE(Interlaced, nullptr);
    for (int Y = 0; Y < 3; Y++) {
        for (int X = 0; X < 3; X++) EXPECT_EQ(Rgba(Interlaced, X, Y), 0xFF000000u | (0x101010u * static_cast<std::uint32_t>(3 * Y + X + 1))) << X << ", " << Y;
    }
    SDL_FreeSurface(Interlaced);
}

// A BMP put together field by field: a header of `infoSize` bytes (40 or
// longer; the colour masks inside one longer than 40, after one of 40),
// `palette` as 0xRRGGBB, `pixels` as stored.
std::string BmpOf(std::uint32_t infoSize, std::int32_t w, std::int32_t h, int depth, std::uint32_t compression,
                  const std::vector<std::uint32_t>& palette, const std::vector<std::uint32_t>& masks, const std::string& pixels) {
    std::string Info = Little(infoSize, 4) + Little(static_cast<std::uint32_t>(w), 4) + Little(static_cast<std::uint32_t>(h), 4) +
                       Little(1, 2) + Little(static_cast<std::uint32_t>(depth), 2) + Little(compression, 4) +
                       Little(static_cast<std::uint32_t>(pixels.size()), 4) + Little(2835, 4) + Little(2835, 4) +
                       Little(static_cast<std::uint32_t>(palette.size()), 4) + Little(0, 4);
    std::string After;
    for (size_t I = 0; I < masks.size(); I++) (infoSize > 40 ? Info : After) += Little(masks[I], 4);
    Info.resize(infoSize, '\0');
    for (std::uint32_t C : palette) After += Little(C, 4);  // blue, green, red, 0
    const std::uint32_t Offset = static_cast<std::uint32_t>(14 + Info.size() + After.size());
    return "BM" + Little(Offset + static_cast<std::uint32_t>(pixels.size()), 4) + Little(0, 4) + Little(Offset, 4) + Info + After + pixels;
}

class GTilesetImageAsTheGame : public DisplayTest {};

// The importer reads a tileset's BMP with the game's own reader: each of
// these gives the importer exactly the pixels the game draws from it, or is
// refused where the game refuses it (a BMP the game plays was once refused,
// one it refuses once imported, and a 1-bit one with a long header imported
// all black).
TEST_F(GTilesetImageAsTheGame, ABmpReadsAsTheGameReadsItOrIsRefusedWhereTheGameRefusesIt) {
    const std::vector<std::uint32_t> Four = {0x102030, 0xC04080, 0x20E060, 0xF0F0A0};
    std::vector<std::uint32_t> Grey256;
    for (std::uint32_t I = 0; I < 256; I++) Grey256.push_back(I * 0x010101u);
    std::string Rows8;  // 4 x 2 indices 0, 85, 170, 255 and 255, 170, 85, 0, bottom row first
    Rows8 = std::string("\xFF\xAA\x55\x00\x00\x55\xAA\xFF", 8);
    const std::string Rle8 = std::string("\x04\x01\x00\x00\x00\x04\x01\x02\x03\x00\x00\x01", 12);                 // 4 x 2
    const std::string Rle4 = std::string("\x05\x12\x00\x00\x00\x05\x12\x30\x10\x00\x00\x01", 12);                 // 5 x 2
    const std::string Pixels565 = Little(0xF800, 2) + Little(0x07E0, 2) + Little(0x001F, 2) + Little(0xFFFF, 2);  // 4 x 1
    struct Row {
        const char* Name;
        std::string Bytes;
        bool Reads;
    };
    const std::vector<Row> Rows = {
        {"1 bit, 124-byte header", BmpOf(124, 9, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, std::string("\xA5\x80\0\0\x5A\x00\0\0", 8)), true},
        {"1 bit, 108-byte header", BmpOf(108, 9, 2, 1, 0, {0x102030, 0xF0E0D0}, {}, std::string("\xA5\x80\0\0\x5A\x00\0\0", 8)), true},
        {"4 bits, 124-byte header", BmpOf(124, 3, 1, 4, 0, Four, {}, std::string("\x12\x30\0\0", 4)), true},
        {"8 bits, exactly 256 palette entries", BmpOf(40, 4, 2, 8, 0, Grey256, {}, Rows8), true},
        {"8 bits, 124-byte header, 256 palette entries", BmpOf(124, 4, 2, 8, 0, Grey256, {}, Rows8), true},
        {"run-length, 8 bits", BmpOf(40, 4, 2, 8, 1, Four, {}, Rle8), true},
        {"run-length, 4 bits", BmpOf(40, 5, 2, 4, 2, Four, {}, Rle4), true},
        {"run-length, 8 bits, 124-byte header", BmpOf(124, 4, 2, 8, 1, Four, {}, Rle8), true},
        {"16 bits, 5-6-5 colour masks", BmpOf(40, 4, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Pixels565), true},
        {"16 bits, no masks (5-5-5)", BmpOf(40, 4, 1, 16, 0, {}, {}, Pixels565), true},
        {"32 bits, blue-green-red colour masks", BmpOf(40, 1, 1, 32, 3, {}, {0xFF, 0xFF00, 0xFF0000}, Little(0x40302010, 4)), true},
        {"16 bits, a colour mask with a hole", BmpOf(40, 4, 1, 16, 3, {}, {0xD800, 0x07E0, 0x001F}, Pixels565), false},
        {"16 bits, colour masks that overlap", BmpOf(40, 4, 1, 16, 3, {}, {0xF800, 0x0FE0, 0x001F}, Pixels565), false},
        {"32 bits, 10-bit colour masks", BmpOf(40, 1, 1, 32, 3, {}, {0x3FF00000, 0x000FFC00, 0x000003FF}, Little(0x12345678, 4)), false},
        {"run-length, 8 bits, a run past the row's end", BmpOf(40, 4, 2, 8, 1, Four, {}, std::string("\x05\x01\x00\x01", 4)), false},
        {"8 bits, an index past the palette", BmpOf(40, 4, 2, 8, 0, Four, {}, Rows8), false},
    };
    TempDir Dir;
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        SDL_Surface* Game = GSurface::LoadImage(Dir.Write("image.bmp", R.Bytes).c_str());
        SDL_Surface* Image = nullptr;
        std::string Refusal;
        try {
            Image = GTilesetImage::Decode(R.Bytes, "tiles.bmp", "the image");
        } catch (const GToolError& Error) {
            Refusal = Error.what();
        }
        EXPECT_EQ(Game != nullptr, R.Reads) << "the game";
        EXPECT_EQ(Image != nullptr, R.Reads) << "the importer: " << Refusal;
        if (Game != nullptr && Image != nullptr) {
            ASSERT_EQ(Image->w, Game->w);
            ASSERT_EQ(Image->h, Game->h);
            for (int Y = 0; Y < Game->h; Y++) {
                for (int X = 0; X < Game->w; X++) {
                    EXPECT_EQ(Rgba(Image, X, Y), 0xFF000000u | PixelAt(Game, X, Y)) << "pixel (" << X << ", " << Y << ")";
                }
            }
        }
        if (!R.Reads) {
            EXPECT_EQ(Refusal.rfind("the image is a BMP image that does not decode (", 0), 0u) << Refusal;
        }
        if (Game != nullptr) SDL_FreeSurface(Game);
        if (Image != nullptr) SDL_FreeSurface(Image);
    }
}

// A file's first bytes decide whether it is an image and how much of it to
// read: a gigabyte named as an image that is none is refused after them, and
// of one that is, no more is read than an image of its size can need.
TEST(GTilesetImage, ItsFirstBytesDecideAndOnlyWhatItsSizeCanNeedIsRead) {
    GTilesetImage::Header Small;
    Small.Kind = GTilesetImage::Format::Bmp;
    Small.Width = 16;
    Small.Height = 16;
    EXPECT_EQ(GTilesetImage::MostBytes(Small), 16ULL * 1024 * 1024 + 2 * (16 * 8 + 1) * 16);
    // The largest image read still fits what it can need.
    GTilesetImage::Header Largest;
    Largest.Width = GTilesetImage::MaxWidth;
    Largest.Height = GTilesetImage::MaxPixels / GTilesetImage::MaxWidth;
    EXPECT_GE(GTilesetImage::MostBytes(Largest), static_cast<unsigned long long>(Largest.Width * 8 + 1) * Largest.Height);
    // The header alone, in the first HeadBytes, tells it all.
    const std::string Head = Bmp(16, 16, 24, std::string(16 * 16 * 3, '\x40')).substr(0, GTilesetImage::HeadBytes);
    const GTilesetImage::Header H = GTilesetImage::Look(Head, "tiles.bmp", "the image");
    EXPECT_EQ(H.Kind, GTilesetImage::Format::Bmp);
    EXPECT_EQ(H.Width, 16);
    EXPECT_EQ(H.Height, 16);
    // A PNG whose pixels lie past the bound: refused as cut there, saying so.
    std::string Said;
    try {
        GTilesetImage::Decode(PngHead(16, 16), "tiles.png", "the image", true);
    } catch (const GToolError& Error) {
        Said = Error.what();
    }
    EXPECT_EQ(Said.rfind("the image is a PNG image that does not decode within the 33 bytes an image of 16 x 16 pixels can need; "
                         "the rest of the file is not read (",
                         0),
              0u)
        << Said;
}

}  // namespace
#endif
