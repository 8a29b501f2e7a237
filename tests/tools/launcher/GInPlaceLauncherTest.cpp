// GInPlaceLauncherTest.cpp -- the Windows launcher's own logic, run on Linux: its command line, the folder it plays, and what it says when the game does not start.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include "tools/launcher/GInPlaceLauncher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/WendrakeVersion.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// The launcher enters the world's folder and leaves the working folder
// there, as the game's program does: each test goes back.
class InPlaceLauncherTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        Before = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(Before);
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // the checker sets the dummy drivers itself
        setenv("SDL_VIDEO_DRIVER", "dummy", 1);
        GameStateTest::TearDown();
    }
    fs::path Before;
};

// A world the game does not start: its tileset is no bitmap.
void WriteBrokenWorld(const TempDir& dir, bool sheet) {
    dir.Write("Maps/tiles.bmp", "not a bitmap");
    dir.Write("Maps/one.map", UniformMapText(0, 1));
    dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    if (sheet) dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x804020);
}

std::string TilesetError(const TempDir& world) {
    return "the game could not start: " + world.Path() +
           "/Maps/test.area:1:1: error: cannot load the tileset \"./Maps/tiles.bmp\" as a BMP";
}

TEST_F(InPlaceLauncherTest, CommandLinesItTakesOrRefuses) {
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Help;
        bool Failed;
    };
    // The statuses are the program's exit statuses, as its usage says.
    const Case Cases[] = {
        {{"--help"}, 0, GInPlaceLauncher::Usage(), false},
        {{"-h"}, 0, GInPlaceLauncher::Usage(), false},
        {{"--version"}, 0, std::string("wendrake ") + WendrakeVersion + "\n", false},
        {{"one", "two"}, 2, GInPlaceLauncher::Usage(), true},
        {{"--fullscreen"}, 2, GInPlaceLauncher::Usage(), true},
    };
    GInPlaceLauncher Launcher("/unused");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Args[0]);
        const GInPlaceLauncher::Outcome Said = Launcher.Main(C.Args);
        EXPECT_EQ(Said.Status, C.Status);
        EXPECT_EQ(Said.Help, C.Help);
        EXPECT_EQ(Said.Failed, C.Failed);
        EXPECT_EQ(Said.Lines.size(), C.Failed ? 1u : 0u);  // what is wrong, in one line
    }
    EXPECT_EQ(fs::current_path(), Before);  // nothing was played
}

TEST_F(InPlaceLauncherTest, AFolderThatCannotBeEnteredIsNamedWithTheReason) {
    TempDir Tmp;
    const std::string Missing = Tmp.File("no-such-world");
    const GInPlaceLauncher::Outcome Said = GInPlaceLauncher("/unused").Main({Missing});
    EXPECT_EQ(Said.Status, -1);  // 255 as a status, as the game's own failed start
    EXPECT_TRUE(Said.Failed);
    EXPECT_EQ(Said.Lines, std::vector<std::string>{"the game could not start: cannot enter " + Missing + ": No such file or directory"});
}

TEST_F(InPlaceLauncherTest, ABrokenWorldGivenOrBesideTheProgramIsExplainedByItsRealFiles) {
    TempDir World;
    WriteBrokenWorld(World, true);
    for (const bool Given : {true, false}) {
        SCOPED_TRACE(Given ? "the folder given" : "the program's own folder");
        const GInPlaceLauncher::Outcome Said =
            Given ? GInPlaceLauncher("/unused").Main({World.Path()}) : GInPlaceLauncher(World.Path()).Main({});
        EXPECT_EQ(Said.Status, GInPlaceLauncher::NotStarted);
        EXPECT_TRUE(Said.Failed);
        EXPECT_EQ(Said.Lines, std::vector<std::string>{TilesetError(World)});
        EXPECT_EQ(fs::current_path(), fs::path(World.Path()));  // the game ran there
        fs::current_path(Before);
    }
}

// A world that plays: the game runs in its folder until it is asked to quit
// (here by SDL's timer, which pushes quit events from the start), and there
// is nothing to say. The game plays no sound: the dummy sound driver, unless
// one was chosen.
TEST_F(InPlaceLauncherTest, AWorldThatPlaysEndsWithTheGameAndNothingToSay) {
    TempDir World;
    World.WriteTileset("Maps/tiles.bmp", 4, 2, {0x336633, 0x777777});
    World.Write("Maps/one.map", UniformMapText(0, 1));
    World.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    World.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x804020);
    for (const char* Chosen : {"", "disk"}) {
        SCOPED_TRACE(Chosen);
        if (*Chosen == '\0') unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", Chosen, 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
        const SDL_TimerID Quitting = SDL_AddTimer(
            20,
            [](Uint32 interval, void*) -> Uint32 {
                SDL_Event Quit = {};
                Quit.type = SDL_QUIT;
                SDL_PushEvent(&Quit);  // refused until the game has started SDL's events
                return interval;
            },
            nullptr);
        ASSERT_NE(Quitting, nullptr);
        const GInPlaceLauncher::Outcome Said = GInPlaceLauncher("/unused").Main({World.Path()});
        SDL_Quit();  // the game's own clean-up has already stopped SDL, the timer with it
        EXPECT_EQ(Said.Status, 0);
        EXPECT_TRUE(Said.Lines.empty());
        EXPECT_TRUE(Said.Help.empty());
        EXPECT_FALSE(Said.Failed);
        EXPECT_EQ(fs::current_path(), fs::path(World.Path()));
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), *Chosen == '\0' ? "dummy" : Chosen);
        fs::current_path(Before);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(InPlaceLauncherTest, AWorldWithoutASpriteSheetIsToldToCopyTheShippedOne) {
    TempDir World, Shipped, Bare;
    WriteBrokenWorld(World, false);
    Shipped.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x804020);
    const GInPlaceLauncher::Outcome Said = GInPlaceLauncher(Shipped.Path()).Main({World.Path()});
    ASSERT_EQ(Said.Lines.size(), 3u);  // the tileset, one more error (the sheet), the copy
    EXPECT_EQ(Said.Lines[0], TilesetError(World));
    EXPECT_EQ(Said.Lines[1], "and 1 more error: wendrake-check in " + World.Path() + " lists them all");
    EXPECT_EQ(Said.Lines[2], "a world folder needs a sprite sheet of its own: copy " + Shipped.Path() +
                                 "/Resource/ninja.bmp to " + World.Path() + "/Resource/ninja.bmp");

    // Where the program's folder has none to copy either, nothing is said of one.
    fs::current_path(Before);
    EXPECT_EQ(GInPlaceLauncher(Bare.Path()).Main({World.Path()}).Lines.size(), 2u);
}

}  // namespace
#endif
