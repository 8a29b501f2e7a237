// GTilesetImageTest.cpp -- tileset images by their bytes: PNG and BMP read, their declared size checked before decoding, every other format refused by name.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GTilesetImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/GPixels.h"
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
         " is a BMP image of 7 bits a pixel, which SDL does not read: save it as PNG"},
        {"a 1-bit BMP with a palette of 3 colours", Bmp(16, 1, 1, std::string(4, '\0'), std::string(12, '\0'), 3),
         " is a BMP image whose palette has more colours than its depth allows"},
        {"a BMP cut short in its header", Bmp(16, 16, 24, "").substr(0, 30),
         " is a BMP image cut short, or with a header the importer does not read"},
        {"a BMP 20000 x 1", Bmp(20000, 1, 24, ""),
         " is 20000 x 1 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a BMP claiming -2^31 rows", Bmp(16, INT32_MIN, 24, ""), " is 16 x 2147483648 pixels, more than the importer reads (67108864 in all)"},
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
}

}  // namespace
#endif
