// GBitmapWriterTest.cpp -- the shared 24-bit BMP writer: SDL reads back every pixel, and the bytes are SDL_SaveBMP's own.
#include "support/GBitmapWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "support/GPixels.h"
#include "tests/support/GameFixture.h"

namespace {

std::vector<std::uint32_t> Picture(int w, int h) {
    std::vector<std::uint32_t> Rgb;
    for (int I = 0; I < w * h; I++) Rgb.push_back(0x010203u * static_cast<std::uint32_t>(I + 1) ^ 0x40A0C0u);
    return Rgb;
}

// Widths 1 to 4 give every padding of a row (3, 2, 1 and 0 bytes).
TEST(GBitmapWriterTest, SdlReadsBackEveryPixelAndSavesTheSameBytes) {
    TempDir Dir;
    for (int W = 1; W <= 4; W++) {
        SCOPED_TRACE(W);
        const int H = 3;
        const std::vector<std::uint32_t> Rgb = Picture(W, H);
        const std::string Ours = Dir.File("ours.bmp");
        ASSERT_TRUE(GBitmapWriter::Save(Ours, W, H, Rgb));

        SDL_Surface* Read = SDL_LoadBMP(Ours.c_str());
        ASSERT_NE(Read, nullptr) << SDL_GetError();
        ASSERT_EQ(Read->w, W);
        ASSERT_EQ(Read->h, H);
        for (int Y = 0; Y < H; Y++) {
            for (int X = 0; X < W; X++) EXPECT_EQ(GPixels::Get(Read, X, Y), Rgb[Y * W + X]) << X << ", " << Y;
        }
        SDL_FreeSurface(Read);

        // The file SDL 1.2 writes of the same picture (the shipped world's
        // bitmaps were written that way and must stay the same).
        SDL_Surface* S = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        ASSERT_NE(S, nullptr);
        for (int Y = 0; Y < H; Y++) {
            for (int X = 0; X < W; X++) GPixels::Set(S, X, Y, Rgb[Y * W + X]);
        }
        const std::string Sdls = Dir.File("sdl.bmp");
        ASSERT_EQ(SDL_SaveBMP(S, Sdls.c_str()), 0);
        SDL_FreeSurface(S);
        EXPECT_TRUE(GFiles::Read(Ours) == GFiles::Read(Sdls)) << "the bytes differ from SDL_SaveBMP's";
    }
}

TEST(GBitmapWriterTest, RowsMustComeWholeAndNoMore) {
    TempDir Dir;
    const std::uint8_t Row[6] = {1, 2, 3, 4, 5, 6};
    GBitmapWriter Short;
    ASSERT_TRUE(Short.Open(Dir.File("short.bmp"), 2, 2));
    ASSERT_TRUE(Short.WriteRow(Row));
    EXPECT_FALSE(Short.Close());
    EXPECT_EQ(Short.Error(), "the image was left unfinished");

    GBitmapWriter Long;
    ASSERT_TRUE(Long.Open(Dir.File("long.bmp"), 2, 1));
    ASSERT_TRUE(Long.WriteRow(Row));
    EXPECT_FALSE(Long.WriteRow(Row));
    EXPECT_FALSE(Long.Close());
    EXPECT_EQ(Long.Error(), "more rows than the image has");

    GBitmapWriter Nowhere;
    EXPECT_FALSE(Nowhere.Open(Dir.File("no/such/folder/x.bmp"), 2, 2));
    EXPECT_EQ(Nowhere.Error().rfind("cannot write ", 0), 0u) << Nowhere.Error();
    EXPECT_FALSE(GBitmapWriter::Fits(40960, 40960));  // more than a BMP's 4 GB
    EXPECT_TRUE(GBitmapWriter::Fits(16384, 16384));
    EXPECT_FALSE(GBitmapWriter::Save(Dir.File("wrong.bmp"), 2, 2, {1, 2, 3}));  // not w x h colours
}

}  // namespace
