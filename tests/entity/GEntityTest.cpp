// GEntityTest.cpp -- an entity's defaults, sheet loading, facing rows and drawing, pixels read back.
#include "entity/GEntity.h"

#include "platform/GClock.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SpriteSheet.h"
#include "view/GCamera.h"

namespace {

using GEntityTest = GameStateTest;

TEST_F(GEntityTest, ANewEntityIsAtRestWithNineAsItsSpeedLimits) {
    GEntity E;
    EXPECT_EQ(E.Image, nullptr);
    EXPECT_EQ(E.X, 0.0f);
    EXPECT_EQ(E.Y, 0.0f);
    EXPECT_EQ(E.Width, 0);
    EXPECT_EQ(E.Height, 0);
    EXPECT_FALSE(E.MoveLeft || E.MoveRight || E.MoveUp || E.MoveDown || E.Dead);
    EXPECT_EQ(E.Flags, 0);
    EXPECT_EQ(E.SpeedX, 0.0f);
    EXPECT_EQ(E.SpeedY, 0.0f);
    EXPECT_EQ(E.AccelX, 0.0f);
    EXPECT_EQ(E.AccelY, 0.0f);
    EXPECT_EQ(E.MaxSpeedX, 9.0f);
    EXPECT_EQ(E.MaxSpeedY, 9.0f);
    EXPECT_EQ(E.SpriteRow, 0);
    EXPECT_EQ(E.SpriteColumn, 0);
    EXPECT_EQ(E.BoxOffsetX, 0);
    EXPECT_EQ(E.BoxOffsetY, 0);
    EXPECT_EQ(E.BoxTrimW, 0);
    EXPECT_EQ(E.BoxTrimH, 0);
    EXPECT_EQ(E.Anim.FrameDelay, 100);
    EXPECT_EQ(E.Anim.FrameStep, 1);
    EXPECT_EQ(E.Anim.FrameCount, 0);
    EXPECT_FALSE(E.Collide(&E));
}

// Row priorities: a vertical flag wins over a horizontal one, left over
// right, up over down; with no flag the row stays as it was (here 2).
TEST_F(GEntityTest, AnimateChoosesTheFacingRowFromTheFlags) {
    const struct {
        const char* Name;
        bool Left, Right, Up, Down;
        int Row;
    } Cases[] = {
        {"none", false, false, false, false, 2},
        {"down", false, false, false, true, 0},
        {"left", true, false, false, false, 1},
        {"right", false, true, false, false, 2},
        {"up", false, false, true, false, 3},
        {"up+left", true, false, true, false, 3},
        {"down+right", false, true, false, true, 0},
        {"left+right", true, true, false, false, 1},
        {"up+down", false, false, true, true, 3},
        {"all four", true, true, true, true, 3},
    };
    for (const auto& C : Cases) {
        GEntity E;
        E.SpriteRow = 2;
        E.MoveLeft = C.Left;
        E.MoveRight = C.Right;
        E.MoveUp = C.Up;
        E.MoveDown = C.Down;
        E.Animate();
        EXPECT_EQ(E.SpriteRow, C.Row) << C.Name;
    }
}

TEST_F(GEntityTest, AnimateStepsTheAnimator) {
    GEntity E;
    E.Anim.FrameCount = 8;
    GClock::Set(100);
    E.Animate();
    EXPECT_EQ(E.Anim.GetFrame(), 1);
    E.Animate();  // same millisecond: too soon
    EXPECT_EQ(E.Anim.GetFrame(), 1);
}

class GEntityDrawTest : public DisplayTest {
protected:
    static constexpr Uint32 Ground = 0x336633;
    static constexpr int FrameW = 8, FrameH = 6;  // pixels; a 1-pixel black border inside each frame

    void SetUp() override {
        DisplayTest::SetUp();
        Sheet = WriteSpriteSheet(Dir, "sheet.bmp", FrameW, FrameH, 3, 2, 1);
    }

    // Is frame (column, row) of the sheet drawn with its top-left at screen
    // (sx, sy), black border showing the ground through, and nothing around it?
    void ExpectFrameAt(int sx, int sy, int column, int row, const char* why) {
        const Uint32 Colour = SheetColour(column, row);
        EXPECT_EQ(PixelAt(Display, sx + 1, sy + 1), Colour) << why;
        EXPECT_EQ(PixelAt(Display, sx + FrameW - 2, sy + FrameH - 2), Colour) << why;
        EXPECT_EQ(PixelAt(Display, sx, sy), Ground) << why;  // transparent border
        EXPECT_EQ(PixelAt(Display, sx + FrameW - 1, sy + 1), Ground) << why;
        EXPECT_EQ(PixelAt(Display, sx + 1, sy + FrameH - 1), Ground) << why;
        EXPECT_EQ(PixelAt(Display, sx + FrameW, sy + 1), Ground) << why;  // no neighbouring frame
        EXPECT_EQ(PixelAt(Display, sx + 1, sy + FrameH), Ground) << why;
        EXPECT_EQ(PixelAt(Display, sx - 1, sy + 1), Ground) << why;
    }

    TempDir Dir;
    std::string Sheet;
};

TEST_F(GEntityDrawTest, LoadSetsTheFrameSizeAndCount) {
    GEntity E;
    ASSERT_TRUE(E.Load(Sheet.c_str(), FrameW, FrameH, 3));
    EXPECT_NE(E.Image, nullptr);
    EXPECT_EQ(E.Width, FrameW);
    EXPECT_EQ(E.Height, FrameH);
    EXPECT_EQ(E.Anim.FrameCount, 3);
    E.Cleanup();
    EXPECT_EQ(E.Image, nullptr);
    E.Cleanup();  // a second Cleanup is harmless
    EXPECT_EQ(E.Image, nullptr);
}

TEST_F(GEntityDrawTest, AFailedLoadChangesNothing) {
    const std::string Garbage = Dir.Write("garbage.bmp", "BM not really a bitmap");
    for (const std::string& File : {Dir.File("missing.bmp"), Garbage}) {
        GEntity E;
        E.Width = 5;
        E.Height = 6;
        E.Anim.FrameCount = 7;
        EXPECT_FALSE(E.Load(File.c_str(), 64, 75, 8)) << File;
        EXPECT_EQ(E.Image, nullptr) << File;
        EXPECT_EQ(E.Width, 5) << File;
        EXPECT_EQ(E.Height, 6) << File;
        EXPECT_EQ(E.Anim.FrameCount, 7) << File;
    }

    // After a good load, a failing one keeps the sheet it has (rather than
    // dropping the only pointer to it).
    GEntity E;
    ASSERT_TRUE(E.Load(Sheet.c_str(), FrameW, FrameH, 3));
    SDL_Surface* First = E.Image;
    EXPECT_FALSE(E.Load(Dir.File("missing.bmp").c_str(), 64, 75, 8));
    EXPECT_EQ(E.Image, First);
    EXPECT_EQ(E.Width, FrameW);
    E.Cleanup();
}

// The frame is chosen by (frame + SpriteColumn, SpriteRow) and drawn at the
// screen position X - GetX(), Y - GetY(), truncated toward zero; black is
// transparent.
TEST_F(GEntityDrawTest, RenderDrawsTheCurrentFrameAtTheTruncatedScreenPosition) {
    GEntity E;
    ASSERT_TRUE(E.Load(Sheet.c_str(), FrameW, FrameH, 3));
    const struct {
        const char* Name;
        float X, Y;
        int Frame, Column, Row;
        int ScreenX, ScreenY;
    } Cases[] = {
        {"whole numbers", 40, 30, 0, 0, 0, 40, 30},
        {"fractions truncate", 100.7f, 50.9f, 1, 1, 1, 100, 50},
        {"negative truncates toward zero", -3.5f, 20.25f, 2, 0, 1, -3, 20},
        {"above the top", 10, -2.75f, 0, 2, 0, 10, -2},
    };
    for (const auto& C : Cases) {
        FillRect(Display, 0, 0, 640, 480, Ground);
        E.X = C.X;
        E.Y = C.Y;
        E.Anim.Frame = C.Frame;
        E.SpriteColumn = C.Column - C.Frame;
        E.SpriteRow = C.Row;
        E.Render(Display);
        if (C.ScreenX >= 1 && C.ScreenY >= 1) {
            ExpectFrameAt(C.ScreenX, C.ScreenY, C.Column, C.Row, C.Name);
        } else {
            // Partly off-screen: look at the frame's last coloured pixel and the
            // border just past it.
            const int LastX = C.ScreenX + FrameW - 2, LastY = C.ScreenY + FrameH - 2;
            EXPECT_EQ(PixelAt(Display, LastX, LastY), SheetColour(C.Column, C.Row)) << C.Name;
            EXPECT_EQ(PixelAt(Display, LastX + 1, LastY), Ground) << C.Name;
            EXPECT_EQ(PixelAt(Display, LastX, LastY + 1), Ground) << C.Name;
        }
    }
    E.Cleanup();
}

// With the camera centred on the entity its sprite is at (320, 240), or one
// pixel less on an axis where the float view origin X - 320 rounds up: for X =
// 0.1f, X - GetX() is 319.99999... in double and truncates to 319.
TEST_F(GEntityDrawTest, ACentredSpriteCanLandOnePixelShortOfTheCentre) {
    GEntity E;
    ASSERT_TRUE(E.Load(Sheet.c_str(), FrameW, FrameH, 3));
    theCamera.TargetMode = GCamera::Centred;
    theCamera.SetTarget(&E.X, &E.Y);
    const struct {
        float X, Y;
        int ScreenX, ScreenY;
    } Cases[] = {
        {100, 50, 320, 240},
        {0.5f, 0.25f, 320, 240},
        {0.1f, 0.5f, 319, 240},
        {0.5f, 0.1f, 320, 239},
    };
    for (const auto& C : Cases) {
        FillRect(Display, 0, 0, 640, 480, Ground);
        E.X = C.X;
        E.Y = C.Y;
        E.Render(Display);
        ExpectFrameAt(C.ScreenX, C.ScreenY, 0, 0, "centred");
    }
    E.Cleanup();
}

TEST_F(GEntityDrawTest, RenderWithoutAnImageOrADisplayDrawsNothing) {
    FillRect(Display, 0, 0, 640, 480, Ground);
    GEntity NoImage;
    NoImage.Width = FrameW;
    NoImage.Height = FrameH;
    NoImage.Render(Display);
    for (int Y = 0; Y < 480; Y += 3) {
        for (int X = 0; X < 640; X += 3) ASSERT_EQ(PixelAt(Display, X, Y), Ground) << X << "," << Y;
    }
    GEntity E;
    ASSERT_TRUE(E.Load(Sheet.c_str(), FrameW, FrameH, 3));
    E.Render(nullptr);
    E.Cleanup();
}

}  // namespace
