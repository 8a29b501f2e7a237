// GPixelsTest.cpp -- pixels of every surface depth SDL 1.2 makes, written and read back as 0xRRGGBB.
#include "support/GPixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Colours every format holds exactly: each channel empty or full, since the
// two SDL 1.2s widen the 5 and 6 bits of a 16-bit pixel back to 8 bits in
// ways of their own in between. The paletted surface is given them all.
const Uint32 Colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};

TEST(GPixelsTest, EveryDepthWritesAndReadsBackTheSameColour) {
    const struct {
        int Bits;
        Uint32 R, G, B;
    } Formats[] = {{8, 0, 0, 0}, {16, 0xF800, 0x07E0, 0x001F}, {24, 0xFF0000, 0x00FF00, 0x0000FF}, {32, 0x00FF0000, 0x0000FF00, 0x000000FF}, {32, 0x000000FF, 0x0000FF00, 0x00FF0000}};
    for (const auto& F : Formats) {
        SCOPED_TRACE(F.Bits);
        SDL_Surface* S = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, F.Bits, F.R, F.G, F.B, 0);
        ASSERT_NE(S, nullptr);
        if (F.Bits == 8) {
            std::vector<SDL_Color> Palette;
            for (Uint32 C : Colours) Palette.push_back({Uint8(C >> 16), Uint8(C >> 8), Uint8(C), 0});
            SDL_SetColors(S, Palette.data(), 0, static_cast<int>(Palette.size()));
        }
        int X = 0;
        for (Uint32 C : Colours) GPixels::Set(S, X++, 1, C);
        X = 0;
        for (Uint32 C : Colours) EXPECT_EQ(GPixels::Get(S, X++, 1), C) << std::hex << C;

        std::vector<std::uint8_t> Row(7 * 3);
        GPixels::GetRow(S, 1, Row.data());
        for (int I = 0; I < 6; I++) {
            EXPECT_EQ((Uint32(Row[I * 3]) << 16) | (Uint32(Row[I * 3 + 1]) << 8) | Row[I * 3 + 2], Colours[I]);
        }
        GPixels::Fill(S, 1, 0, 2, 3, Colours[2]);
        EXPECT_EQ(GPixels::Get(S, 2, 2), Colours[2]);
        EXPECT_EQ(GPixels::Get(S, 3, 0), 0x000000u);  // outside the filled rectangle
        SDL_FreeSurface(S);
    }
}

}  // namespace
