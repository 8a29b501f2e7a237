// GSurfaceTest.cpp -- the image helpers on real surfaces, pixels read back.
#include "platform/GSurface.h"


#include "tests/support/GameFixture.h"

namespace {

using GSurfaceTest = DisplayTest;

TEST_F(GSurfaceTest, LoadImageConvertsABitmapToTheDisplayFormat) {
    TempDir Dir;
    const std::string Path = Dir.WriteBitmap("red.bmp", 20, 10, 0xFF0000);
    SDL_Surface* S = GSurface::LoadImage(Path.c_str());
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->w, 20);
    EXPECT_EQ(S->h, 10);
    EXPECT_EQ(S->format->BitsPerPixel, Display->format->BitsPerPixel);
    EXPECT_EQ(PixelAt(S, 19, 9), 0xFF0000u);
    SDL_FreeSurface(S);
}

TEST_F(GSurfaceTest, LoadImageOfAMissingOrNonBitmapFileIsNull) {
    TempDir Dir;
    const std::string Text = Dir.Write("not.bmp", "this is not a bitmap\n");
    const std::string Empty = Dir.Write("empty.bmp", "");
    EXPECT_EQ(GSurface::LoadImage(Dir.File("missing.bmp").c_str()), nullptr);
    EXPECT_EQ(GSurface::LoadImage(Text.c_str()), nullptr);
    EXPECT_EQ(GSurface::LoadImage(Empty.c_str()), nullptr);
    EXPECT_EQ(GSurface::LoadImage(Dir.Path().c_str()), nullptr);  // a folder
}

TEST_F(GSurfaceTest, NullSurfacesGiveFalse) {
    SDL_Surface* S = MakeSurface(4, 4, 0x00FF00);
    EXPECT_FALSE(GSurface::Draw(nullptr, S, 0, 0));
    EXPECT_FALSE(GSurface::Draw(Display, nullptr, 0, 0));
    EXPECT_FALSE(GSurface::DrawPart(nullptr, S, 0, 0, 0, 0, 4, 4));
    EXPECT_FALSE(GSurface::DrawPart(Display, nullptr, 0, 0, 0, 0, 4, 4));
    EXPECT_FALSE(GSurface::MakeTransparent(nullptr, 0, 0, 0));
    SDL_FreeSurface(S);
}

TEST_F(GSurfaceTest, DrawCopiesTheWholeSurfaceAtItsPosition) {
    FillRect(Display, 0, 0, 640, 480, 0x000000);
    SDL_Surface* S = MakeSurface(8, 6, 0x123456);
    EXPECT_TRUE(GSurface::Draw(Display, S, 100, 50));
    EXPECT_EQ(PixelAt(Display, 100, 50), 0x123456u);
    EXPECT_EQ(PixelAt(Display, 107, 55), 0x123456u);
    EXPECT_EQ(PixelAt(Display, 108, 55), 0x000000u);
    EXPECT_EQ(PixelAt(Display, 99, 50), 0x000000u);
    SDL_FreeSurface(S);
}

TEST_F(GSurfaceTest, DrawPartCopiesOnlyTheRectangleAndClipsAtTheEdges) {
    FillRect(Display, 0, 0, 640, 480, 0x000000);
    // A 32 x 16 source: left half red, right half blue.
    SDL_Surface* S = MakeSurface(32, 16, 0xFF0000);
    FillRect(S, 16, 0, 16, 16, 0x0000FF);

    // The right half only, at (10, 20).
    EXPECT_TRUE(GSurface::DrawPart(Display, S, 10, 20, 16, 0, 16, 16));
    EXPECT_EQ(PixelAt(Display, 10, 20), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 25, 35), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 26, 20), 0x000000u);

    // Hanging over the display's right and bottom edges: what is inside lands.
    EXPECT_TRUE(GSurface::DrawPart(Display, S, 632, 472, 0, 0, 16, 16));
    EXPECT_EQ(PixelAt(Display, 639, 479), 0xFF0000u);
    EXPECT_EQ(PixelAt(Display, 631, 479), 0x000000u);

    // Over the left edge: columns 0 to 3 of the cell are cut off.
    EXPECT_TRUE(GSurface::DrawPart(Display, S, -4, 100, 16, 0, 16, 16));
    EXPECT_EQ(PixelAt(Display, 0, 100), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 11, 115), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 12, 100), 0x000000u);

    // A source rectangle partly outside the source copies only the part inside.
    EXPECT_TRUE(GSurface::DrawPart(Display, S, 300, 300, 24, 8, 16, 16));
    EXPECT_EQ(PixelAt(Display, 300, 300), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 307, 307), 0x0000FFu);
    EXPECT_EQ(PixelAt(Display, 308, 300), 0x000000u);
    EXPECT_EQ(PixelAt(Display, 300, 308), 0x000000u);
    SDL_FreeSurface(S);
}

// 65544 x 65552 in SDL's 16-bit rectangle would wrap to 8 x 16 and copy a
// quarter of the source; as the most a rectangle holds it copies all of it.
TEST_F(GSurfaceTest, PartSizesBeyondSixteenBitsCopyAllInsteadOfWrapping) {
    FillRect(Display, 0, 0, 640, 480, 0x000000);
    SDL_Surface* S = MakeSurface(32, 16, 0xFF0000);
    FillRect(S, 16, 0, 16, 16, 0x0000FF);
    EXPECT_TRUE(GSurface::DrawPart(Display, S, 400, 400, 0, 0, 65536 + 8, 65536 + 16));
    EXPECT_EQ(PixelAt(Display, 400, 400), 0xFF0000u);
    EXPECT_EQ(PixelAt(Display, 431, 415), 0x0000FFu);  // the source's last pixel
    EXPECT_EQ(PixelAt(Display, 432, 400), 0x000000u);
    SDL_FreeSurface(S);
}

TEST_F(GSurfaceTest, PositionsBeyondSixteenBitsDrawNothingInsteadOfWrapping) {
    FillRect(Display, 0, 0, 640, 480, 0x000000);
    SDL_Surface* S = MakeSurface(16, 16, 0xFFFFFF);
    // 65536 + 10 would wrap to 10 in SDL's 16-bit rectangle.
    EXPECT_TRUE(GSurface::DrawPart(Display, S, 65546, 10, 0, 0, 16, 16));
    EXPECT_TRUE(GSurface::Draw(Display, S, 10, -65526));
    EXPECT_EQ(PixelAt(Display, 12, 12), 0x000000u);
    SDL_FreeSurface(S);
}

TEST_F(GSurfaceTest, MakeTransparentLetsTheBackgroundShowThroughBlack) {
    FillRect(Display, 0, 0, 640, 480, 0x00FF00);
    SDL_Surface* S = MakeSurface(4, 1, 0x000000);
    FillRect(S, 2, 0, 2, 1, 0x010101);  // near-black stays opaque
    EXPECT_TRUE(GSurface::MakeTransparent(S, 0, 0, 0));
    GSurface::Draw(Display, S, 0, 0);
    EXPECT_EQ(PixelAt(Display, 0, 0), 0x00FF00u);
    EXPECT_EQ(PixelAt(Display, 1, 0), 0x00FF00u);
    EXPECT_EQ(PixelAt(Display, 2, 0), 0x010101u);
    EXPECT_EQ(PixelAt(Display, 3, 0), 0x010101u);
    SDL_FreeSurface(S);
}

}  // namespace
