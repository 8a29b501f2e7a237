// WendrakeTest.cpp -- start-up, the frame loop's exit paths, and the game as a process.
#include "app/Wendrake.h"

#include <sys/wait.h>

#include "entity/GEntity.h"
#include "platform/GClock.h"
#include "view/GFrameTimer.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameProcess.h"
#include "view/GCamera.h"
#include "world/GArea.h"

namespace {

// A one-map world and a sprite sheet in the layout the game expects.
void WriteSmallWorld(const TempDir& Dir, bool withSprite) {
    Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
    Dir.Write("Maps/one.map", UniformMapText(0, 1));
    Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    if (withSprite) Dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);
}

using WendrakeTest = GameStateTest;

TEST_F(WendrakeTest, RunFailsWithoutTheAreaFileAndNeverEntersTheLoop) {
    TempDir Dir;
    ScopedChdir Here(Dir.Path());
    Wendrake App;
    EXPECT_EQ(App.Run(), -1);
    EXPECT_TRUE(App.Running);         // the loop never ran
    EXPECT_NE(App.Display, nullptr);  // the mode was set before the area failed
    EXPECT_TRUE(theEntities.empty());
    SDL_Quit();
}

TEST_F(WendrakeTest, InitFailsWithoutTheSpriteSheetAfterTheAreaLoaded) {
    TempDir Dir;
    WriteSmallWorld(Dir, false);
    ScopedChdir Here(Dir.Path());
    Wendrake App;
    EXPECT_FALSE(App.Init());
    EXPECT_EQ(theArea.GetSize(), 1);
    EXPECT_EQ(theArea.Maps.size(), 1u);
    EXPECT_TRUE(theEntities.empty());
    EXPECT_EQ(theCamera.TargetMode, 0);
    SDL_Quit();
}

// The icon is compiled in: a world folder holds nothing but the game's data.
TEST_F(WendrakeTest, InitTitlesTheWindowWithNoFileForItsIcon) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);
    ScopedChdir Here(Dir.Path());
    Wendrake App;
    ASSERT_TRUE(App.Init());
    char* Title = nullptr;
    char* IconTitle = nullptr;
    SDL_WM_GetCaption(&Title, &IconTitle);
    ASSERT_NE(Title, nullptr);
    EXPECT_STREQ(Title, "wendrake");
    App.Cleanup();
}

TEST_F(WendrakeTest, InitRegistersThePlayerAndCentresTheCamera) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);
    ScopedChdir Here(Dir.Path());
    Wendrake App;
    ASSERT_TRUE(App.Init());
    ASSERT_EQ(theEntities.size(), 1u);
    EXPECT_EQ(theEntities[0], &App.Player);
    EXPECT_EQ(App.Player.Width, 64);
    EXPECT_EQ(App.Player.Height, 75);
    EXPECT_EQ(App.Player.Anim.FrameCount, 8);
    EXPECT_EQ(theCamera.TargetMode, GCamera::Centred);
    EXPECT_EQ(theCamera.TargetX, nullptr);  // aimed by the first update, not by Init
    App.Cleanup();
    EXPECT_TRUE(theEntities.empty());
    EXPECT_EQ(theArea.Tileset, nullptr);
}

TEST_F(WendrakeTest, AQueuedQuitEndsRunAfterOneMoreUpdateAndRender) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);
    ScopedChdir Here(Dir.Path());

    // Start SDL's event queue early so the quit is waiting when the loop polls.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&Quit), 0);
    SDL_Event Right{};
    Right.type = SDL_KEYDOWN;
    Right.key.keysym.sym = SDLK_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&Right), 0);  // queued behind the quit: still dispatched

    GClock::Set(1000);
    Wendrake App;
    EXPECT_EQ(App.Run(), 0);
    EXPECT_FALSE(App.Running);
    EXPECT_TRUE(App.Player.MoveRight);
    // That pass updated: the timer ticked, the player stepped right, and the
    // camera (in a one-map world, fixed on x) now follows the player's y.
    EXPECT_EQ(theFrameTimer.FrameCount, 1);
    EXPECT_GT(App.Player.X, 0.0f);
    EXPECT_EQ(theCamera.TargetX, &theCamera.X);
    EXPECT_EQ(theCamera.TargetY, &App.Player.Y);
    // And Cleanup ran.
    EXPECT_TRUE(theEntities.empty());
    EXPECT_EQ(theArea.Tileset, nullptr);
}

// A harness that steps frames without drawing them (the soak, benchmarks)
// still gets every update; the display is left alone until a frame draws.
TEST_F(WendrakeTest, RunFrameWithoutRenderUpdatesButDrawsNothing) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);  // its sprite sheet is all black: see-through
    ScopedChdir Here(Dir.Path());
    Wendrake App;
    ASSERT_TRUE(App.Init());
    const Uint32 Untouched = 0xFF00FF;
    GPixels::Fill(App.Display, 0, 0, App.Display->w, App.Display->h, Untouched);

    App.Player.MoveRight = true;
    GClock::Advance(31);
    App.RunFrame(false);
    EXPECT_EQ(theFrameTimer.FrameCount, 1);
    EXPECT_GT(App.Player.X, 0.0f);
    for (const auto& P : {std::make_pair(0, 0), std::make_pair(320, 240), std::make_pair(639, 479)}) {
        EXPECT_EQ(GPixels::Get(App.Display, P.first, P.second), Untouched) << P.first << ", " << P.second;
    }

    GClock::Advance(31);
    App.RunFrame();
    EXPECT_EQ(theFrameTimer.FrameCount, 2);
    for (const auto& P : {std::make_pair(0, 0), std::make_pair(320, 240), std::make_pair(639, 479)}) {
        EXPECT_EQ(GPixels::Get(App.Display, P.first, P.second), 0x336633u) << P.first << ", " << P.second;
    }
    App.Cleanup();
}

TEST_F(WendrakeTest, KeysSetAndClearTheMoveFlags) {
    Wendrake App;
    const struct {
        SDLKey Key;
        bool GPlayer::*Flag;
    } Keys[] = {{SDLK_UP, &GPlayer::MoveUp}, {SDLK_DOWN, &GPlayer::MoveDown}, {SDLK_RIGHT, &GPlayer::MoveRight}, {SDLK_LEFT, &GPlayer::MoveLeft}};
    for (const auto& K : Keys) {
        App.KeyPressed(K.Key, KMOD_NONE, 0);
        App.KeyPressed(K.Key, KMOD_NONE, 0);  // key repeat changes nothing
        EXPECT_TRUE(App.Player.*K.Flag) << K.Key;
        App.KeyReleased(K.Key, KMOD_LSHIFT, 0);
        EXPECT_FALSE(App.Player.*K.Flag) << K.Key;
    }
    App.KeyPressed(SDLK_LEFT, KMOD_NONE, 0);
    App.KeyPressed(SDLK_RIGHT, KMOD_NONE, 0);
    App.KeyPressed(SDLK_a, KMOD_NONE, 'a');
    App.KeyReleased(SDLK_SPACE, KMOD_NONE, ' ');
    EXPECT_TRUE(App.Player.MoveLeft);
    EXPECT_TRUE(App.Player.MoveRight);
    EXPECT_FALSE(App.Player.MoveUp);
    EXPECT_FALSE(App.Player.MoveDown);
}

// The built game as its own process, in a folder without any data.
TEST(WendrakeProcess, ExitsWith255WhenStartUpFails) {
    TempDir Dir;
    const int Status = GProcess::Wait(StartGame(Dir.Path()), 10 * 1000);
    ASSERT_TRUE(Status != -1 && WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 255);
}

}  // namespace
