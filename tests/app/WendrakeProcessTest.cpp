// WendrakeProcessTest.cpp -- the built game as its own process: exit codes for failed start-up and for SIGTERM.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;

// A one-map world, and (optionally) a sprite sheet in the game's layout.
void WriteSmallWorld(const TempDir& dir, bool withSheet) {
    dir.WriteTileset("Maps/tiles.bmp", 2, 1, {CellColour(0), CellColour(1)});
    dir.Write("Maps/one.map", UniformMapText(1, 1));
    dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
    if (withSheet) WriteSpriteSheet(dir, "Resource/ninja.bmp", 64, 75, 8, 4, 4);
}

TEST(WendrakeProcessTest, ExitsWith255WhenTheSpriteSheetIsMissing) {
    TempDir Dir;
    WriteSmallWorld(Dir, false);
    const pid_t Pid = StartGame(Dir.Path(), Dir.File("out.txt"));
    ASSERT_GT(Pid, 0);
    const int Status = GProcess::Wait(Pid, 10 * 1000);
    ASSERT_NE(Status, -1) << "start-up did not fail within 10 s";
    ASSERT_TRUE(WIFEXITED(Status)) << "status " << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 255);
    EXPECT_EQ(GFiles::Read(Dir.File("out.txt")), "");
}

TEST(WendrakeProcessTest, ExitsWith0AfterSigtermWithASmallWorld) {
    TempDir Dir;
    WriteSmallWorld(Dir, true);
    ExpectRunsUntilSigterm(Dir.Path());
}

// The world shipped in the repository (Maps/ and Resource/), copied into a
// working directory of its own.
TEST(WendrakeProcessTest, ExitsWith0AfterSigtermWithTheShippedWorld) {
    const fs::path Source = WENDRAKE_SOURCE_DIR;
    if (!fs::exists(Source / "Maps" / "test.area") || !fs::exists(Source / "Resource" / "ninja.bmp")) {
        GTEST_SKIP() << "no shipped world in " << Source;
    }
    TempDir Dir;
    fs::copy(Source / "Maps", fs::path(Dir.Path()) / "Maps", fs::copy_options::recursive);
    fs::copy(Source / "Resource", fs::path(Dir.Path()) / "Resource", fs::copy_options::recursive);
    ExpectRunsUntilSigterm(Dir.Path());
}

}  // namespace
