// WendrakePlayTest.cpp -- the game end to end in one process: keys through SDL's queue, frames on the test clock, pixels read back.
#include "app/Wendrake.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GClock.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SpriteSheet.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"
#include "world/GMapWriter.h"

namespace {

// Gives the test access to the shared pixel reader.
struct PixelReader : DisplayTest {
    using DisplayTest::PixelAt;
};

// The test world: 2 x 2 maps (1280 x 1280 world pixels). Maps 0 and 3 are
// ground of tileset cell 0, maps 1 and 2 of cell 1; map 0 has a blocking
// wall of cell 2 along tile row 25 (world y 400..415, x 0..639).
constexpr int WallTop = 400, WallBottom = 415;  // world pixels
constexpr int FrameW = 64, FrameH = 75;         // the player's sheet, pixels
constexpr int Border = 4;                       // black pixels round each frame

std::string MapText(int cell, bool withWall) {
    std::vector<GTile> Tiles(MapTiles * MapTiles, GTile{cell, TileKindOrdinary});
    if (withWall) std::fill_n(Tiles.begin() + 25 * MapTiles, MapTiles, GTile{2, TileKindBlocking});
    return GMapWriter::Text(Tiles);
}

// The colour the world shows at world pixel (x, y).
Uint32 GroundAt(int x, int y) {
    const int Map = (x / MapPixels) + (y / MapPixels) * 2;
    if (Map == 0 && y >= WallTop && y <= WallBottom) return CellColour(2);
    return CellColour(Map == 0 || Map == 3 ? 0 : 1);
}

// A key event of a recorded walk, pushed before the frame it belongs to.
struct Key {
    int Frame;
    SDLKey Sym;
    bool Down;
};

// The player's position, view-origin coordinates, after a frame.
struct Checkpoint {
    int Frame;
    float X, Y;
};

// The game started in a temporary working directory holding the world that
// WriteWorld puts there, the clock at 1000 ms.
class PlayTest : public GameStateTest {
protected:
    // False when there is no world to play in (the test is then skipped).
    virtual bool WriteWorld() = 0;

    void SetUp() override {
        GameStateTest::SetUp();
        if (!WriteWorld()) GTEST_SKIP() << "no world to play in";
        Here = std::make_unique<ScopedChdir>(Dir.Path());
        GClock::Set(1000);  // start-up took a second
        ASSERT_TRUE(App.Init());
        Started = true;
    }

    void TearDown() override {
        if (Started) {
            App.Cleanup();
        } else {  // a failed Init: free what it loaded while SDL is still up
            ResetGlobals();
            SDL_Quit();
        }
        Here.reset();
        GameStateTest::TearDown();
    }

    static void PushKey(SDLKey key, bool down) {
        SDL_Event Event{};
        Event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        Event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&Event), 0);
    }

    // One pass of the game's loop, as Run makes it, after `ms` of test time.
    void Frame(Uint32 ms) {
        GClock::Advance(ms);
        App.RunFrame();
    }

    void Frames(int count, Uint32 ms) {
        for (int I = 0; I < count; I++) Frame(ms);
    }

    // Is the player's current frame drawn with its top-left at screen
    // (sx, sy), its black border showing the world underneath?
    void ExpectSpriteAt(int sx, int sy) {
        const Uint32 Colour = SheetColour(App.Player.Anim.GetFrame(), App.Player.SpriteRow);
        const int RawX = static_cast<int>(theCamera.GetRawX()), RawY = static_cast<int>(theCamera.GetRawY());
        EXPECT_EQ(PixelReader::PixelAt(App.Display, sx + Border, sy + Border), Colour);
        EXPECT_EQ(PixelReader::PixelAt(App.Display, sx + FrameW - 1 - Border, sy + FrameH - 1 - Border), Colour);
        EXPECT_EQ(PixelReader::PixelAt(App.Display, sx + 1, sy + 1), GroundAt(RawX + sx + 1, RawY + sy + 1));
        EXPECT_EQ(PixelReader::PixelAt(App.Display, sx + FrameW - 2, sy + FrameH - 2),
                  GroundAt(RawX + sx + FrameW - 2, RawY + sy + FrameH - 2));
    }

    // Replay `script` over frames 0 to `lastFrame` at about 60 frames a second
    // (16 and 17 ms; frame 0 is the long first one) and compare the player's
    // position with each checkpoint. After every frame the view must lie
    // inside the world; `afterFrame`, if given, may look at the screen.
    void Replay(const std::vector<Key>& script, const std::vector<Checkpoint>& golden, int lastFrame,
                const std::function<void(int)>& afterFrame = nullptr) {
        const float MaxX = static_cast<float>(theArea.GetSize() * MapPixels - 640);
        const float MaxY = static_cast<float>(theArea.GetSize() * MapPixels - 480);
        size_t NextKey = 0, NextCheck = 0;
        for (int F = 0; F <= lastFrame; F++) {
            while (NextKey < script.size() && script[NextKey].Frame == F) {
                PushKey(script[NextKey].Sym, script[NextKey].Down);
                NextKey++;
            }
            Frame(F == 0 ? 0 : (F % 3 == 0 ? 17 : 16));
            ASSERT_GE(theCamera.GetRawX(), 0.0f) << "frame " << F;
            ASSERT_LE(theCamera.GetRawX(), MaxX) << "frame " << F;
            ASSERT_GE(theCamera.GetRawY(), 0.0f) << "frame " << F;
            ASSERT_LE(theCamera.GetRawY(), MaxY) << "frame " << F;
            if (NextCheck < golden.size() && golden[NextCheck].Frame == F) {
                EXPECT_EQ(App.Player.X, golden[NextCheck].X) << "frame " << F;
                EXPECT_EQ(App.Player.Y, golden[NextCheck].Y) << "frame " << F;
                NextCheck++;
            }
            if (afterFrame) afterFrame(F);
        }
        EXPECT_EQ(NextCheck, golden.size());
    }

    TempDir Dir;
    std::unique_ptr<ScopedChdir> Here;
    Wendrake App;
    bool Started = false;
};

class WendrakePlayTest : public PlayTest {
protected:
    bool WriteWorld() override {
        Dir.WriteTileset("Maps/tiles.bmp", 3, 1, {CellColour(0), CellColour(1), CellColour(2)});
        Dir.Write("Maps/wall.map", MapText(0, true));
        Dir.Write("Maps/a.map", MapText(1, false));
        Dir.Write("Maps/b.map", MapText(0, false));
        Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n2\n./Maps/wall.map ./Maps/a.map\n./Maps/a.map ./Maps/b.map\n");
        WriteSpriteSheet(Dir, "Resource/ninja.bmp", FrameW, FrameH, 8, 4, Border);
        return true;
    }
};

// Frames of 125 ms make the speed factor exactly 4: speeds grow by 2 a frame
// and the walk is in whole steps of 4 pixels.
TEST_F(WendrakePlayTest, WalkIntoTheWallThenToBothEdgesOfTheWorld) {
    // Keys other than the arrows, and the mouse, steer nothing.
    PushKey(SDLK_a, true);
    PushKey(SDLK_SPACE, true);
    SDL_Event Mouse{};
    Mouse.type = SDL_MOUSEBUTTONDOWN;
    Mouse.button.button = SDL_BUTTON_LEFT;
    Mouse.button.x = 10;
    Mouse.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&Mouse), 0);
    Frame(0);  // the long first frame: no arrow is down, nothing moves
    EXPECT_FALSE(App.Player.MoveLeft || App.Player.MoveRight || App.Player.MoveUp || App.Player.MoveDown);
    EXPECT_EQ(theFrameTimer.GetSpeedFactor(), 32.0f);
    EXPECT_EQ(App.Player.X, 0.0f);
    EXPECT_EQ(App.Player.Y, 0.0f);
    EXPECT_EQ(theCamera.TargetX, &App.Player.X);
    ExpectSpriteAt(320, 240);

    // Down: 8, 24, 48, 80, then 84, the last step before the wall (the
    // sprite's feet at world y 84 + 240 + 74 = 398).
    PushKey(SDLK_DOWN, true);
    const float Ys[] = {8, 24, 48, 80, 84, 84};
    for (float Y : Ys) {
        Frame(125);
        EXPECT_EQ(theFrameTimer.GetSpeedFactor(), 4.0f);
        EXPECT_EQ(App.Player.Y, Y);
    }
    EXPECT_EQ(App.Player.X, 0.0f);
    EXPECT_EQ(App.Player.SpeedY, 0.0f);
    EXPECT_EQ(App.Player.SpriteRow, 0);
    EXPECT_EQ(theCamera.GetRawY(), 84.0f);
    ExpectSpriteAt(320, 240);
    EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, WallTop - 84), CellColour(2));  // the wall on screen
    EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, WallTop - 85), CellColour(0));
    // Held against the wall, the walking frames keep cycling.
    const int Before = App.Player.Anim.GetFrame();
    Frame(125);
    EXPECT_EQ(App.Player.Anim.GetFrame(), (Before + 1) % 8);
    ExpectSpriteAt(320, 240);

    // Let go and walk left, past the world's left edge: the camera stops at
    // x 0 and the sprite moves left of the centre.
    PushKey(SDLK_DOWN, false);
    Frame(125);
    PushKey(SDLK_LEFT, true);
    const float Xs[] = {-8, -24, -48, -80, -116, -152};
    for (float X : Xs) {
        Frame(125);
        EXPECT_EQ(App.Player.X, X);
    }
    EXPECT_EQ(App.Player.Y, 84.0f);
    EXPECT_EQ(App.Player.SpriteRow, 1);
    EXPECT_EQ(theCamera.GetRawX(), 0.0f);
    EXPECT_EQ(theCamera.GetRawY(), 84.0f);
    ExpectSpriteAt(320 - 152, 240);

    // Release and brake: 9 -> 5 -> 1 -> stopped, 20 + 4 more pixels left.
    PushKey(SDLK_LEFT, false);
    Frames(3, 125);
    EXPECT_EQ(App.Player.SpeedX, 0.0f);
    EXPECT_EQ(App.Player.X, -176.0f);
    Frame(125);
    EXPECT_EQ(App.Player.Anim.GetFrame(), 0);  // standing, still facing left
    EXPECT_EQ(App.Player.SpriteRow, 1);
    ExpectSpriteAt(320 - 176, 240);

    // Right, along the wall's upper side and past the world's right edge
    // (view origin x 640 at most): the sprite moves right of the centre.
    PushKey(SDLK_RIGHT, true);
    Frames(4, 125);  // 8, 16, 24, 32 pixels
    EXPECT_EQ(App.Player.X, -96.0f);
    Frames(20, 125);  // 36 a frame
    EXPECT_EQ(App.Player.X, 624.0f);
    EXPECT_EQ(theCamera.GetRawX(), 624.0f);
    ExpectSpriteAt(320, 240);
    Frames(4, 125);
    EXPECT_EQ(App.Player.X, 768.0f);
    EXPECT_EQ(App.Player.SpriteRow, 2);
    EXPECT_EQ(theCamera.GetRawX(), 640.0f);
    EXPECT_EQ(theCamera.GetRawY(), 84.0f);
    ExpectSpriteAt(320 + 128, 240);
    // The view's right column is the world's last (x 1279): nothing beyond it.
    EXPECT_EQ(PixelReader::PixelAt(App.Display, 639, 10), GroundAt(1279, 94));
    EXPECT_EQ(PixelReader::PixelAt(App.Display, 0, 10), GroundAt(640, 94));
}

// A recorded walk at about 60 frames a second (16 and 17 ms frames), with the
// exact positions it must produce. Down and Right together run into the wall
// and slide along it; releasing Down leaves its acceleration in place while
// Right is held; Up then climbs away.
TEST_F(WendrakePlayTest, RecordedWalkReproducesItsPositions) {
    const std::vector<Key> Script = {
        {1, SDLK_DOWN, true},
        {1, SDLK_RIGHT, true},
        {40, SDLK_DOWN, false},
        {70, SDLK_UP, true},
        {100, SDLK_RIGHT, false},
        {130, SDLK_UP, false},
    };
    const std::vector<Checkpoint> Golden = {
        {10, 10.4320011f, 10.4320011f},
        {30, 71.6799927f, 71.6799927f},
        {40, 118.624023f, 85.7919998f},
        {60, 212.799652f, 85.7919998f},  // against the wall
        {80, 306.687164f, 73.8239899f},
        {100, 400.862793f, 9.50397587f},
        {120, 495.038422f, -84.6720276f},
        {140, 573.3125f, -162.943848f},  // braking
        {160, 577.504639f, -167.135834f},
    };
    Replay(Script, Golden, 160, [this](int F) {
        if (F != 60) return;
        // Against the wall with the view origin at y 85.79: the world is drawn
        // at minus that, truncated toward zero (-85), so the wall's top row
        // (world y 400) is on screen row 315.
        ASSERT_EQ(theCamera.GetRawY(), 85.7919998f);
        EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, 314), CellColour(0));
        EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, 315), CellColour(2));
        EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, 330), CellColour(2));
        EXPECT_EQ(PixelReader::PixelAt(App.Display, 100, 331), CellColour(0));
    });
    // Above the world's top edge the view stops at y 0 and the sprite is drawn
    // higher up the screen; horizontally it is still centred.
    EXPECT_EQ(theCamera.GetRawY(), 0.0f);
    EXPECT_EQ(App.Player.SpriteRow, 3);
    ExpectSpriteAt(320, 72);
}

// The world shipped in the repository (Maps/ and Resource/), copied into the
// working directory; skipped where it is absent.
class ShippedWorldPlayTest : public PlayTest {
protected:
    bool WriteWorld() override {
        namespace fs = std::filesystem;
        const fs::path Source = WENDRAKE_SOURCE_DIR;
        if (!fs::exists(Source / "Maps" / "test.area") || !fs::exists(Source / "Resource" / "ninja.bmp")) return false;
        fs::copy(Source / "Maps", fs::path(Dir.Path()) / "Maps", fs::copy_options::recursive);
        fs::copy(Source / "Resource", fs::path(Dir.Path()) / "Resource", fs::copy_options::recursive);
        return true;
    }
};

// An arrow held while the game loads: the very first movement test looks at
// the box around world (0, 0), before the camera follows the player, with the
// speed factor of the whole start-up. The shipped world blocks there, so that
// first move is refused, however far it would go (up to a first frame of
// about 2.8 s, when one step clears the world's top edge), and the next
// frames walk as usual.
struct SlowStart {
    SDLKey Arrow;
    Uint32 FirstFrameMs;  // after start-up, which took 1000 ms
};

class ShippedWorldSlowStartTest : public ShippedWorldPlayTest, public ::testing::WithParamInterface<SlowStart> {};

TEST_P(ShippedWorldSlowStartTest, TheFirstMoveIsRefused) {
    PushKey(GetParam().Arrow, true);
    Frame(GetParam().FirstFrameMs);
    EXPECT_EQ(App.Player.X, 0.0f);
    EXPECT_EQ(App.Player.Y, 0.0f);
    Frames(10, 16);
    EXPECT_NE(App.Player.X == 0.0f && App.Player.Y == 0.0f, true) << "the player does not walk afterwards";
    // The box is in the world, at the start or near it.
    EXPECT_LT(std::abs(App.Player.X) + std::abs(App.Player.Y), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Arrows, ShippedWorldSlowStartTest,
                         ::testing::Values(SlowStart{SDLK_UP, 0}, SlowStart{SDLK_UP, 1000}, SlowStart{SDLK_UP, 1700},
                                           SlowStart{SDLK_LEFT, 1000}, SlowStart{SDLK_RIGHT, 1000},
                                           SlowStart{SDLK_DOWN, 1000}));

// A recorded walk through the shipped world: right along the path and a
// little back, down across the meadow until the pond's deep water blocks,
// then up until the forest at the world's top does. When the world's maps
// change on purpose, replay the script and record the new positions.
TEST_F(ShippedWorldPlayTest, RecordedWalkReproducesItsPositions) {
    const std::vector<Key> Script = {
        {1, SDLK_RIGHT, true},
        {100, SDLK_RIGHT, false},
        {130, SDLK_LEFT, true},
        {145, SDLK_LEFT, false},
        {220, SDLK_DOWN, true},
        {420, SDLK_DOWN, false},
        {440, SDLK_UP, true},
        {640, SDLK_UP, false},
    };
    const std::vector<Checkpoint> Golden = {
        {10, 10.4320011f, 0}, {40, 118.624023f, 0}, {100, 400.862793f, 0}, {120, 436.382629f, 0},  // stopped
        {170, 409.726746f, 0},
        {210, 409.726746f, 0},
        {250, 409.726746f, 76.288002f},
        {400, 409.726746f, 373.662903f},  // held against the pond
        {420, 409.726746f, 373.662903f},
        {470, 409.726746f, 297.43927f},
        {600, 409.726746f, -159.551971f},
        {660, 409.726746f, -159.551971f},  // held against the forest
    };
    Replay(Script, Golden, 660);
}

}  // namespace
