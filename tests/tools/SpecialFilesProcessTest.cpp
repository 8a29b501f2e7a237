// SpecialFilesProcessTest.cpp -- the map tools on a world whose files are FIFOs or devices: each says it cannot open them, at once.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/tools/ToolProcess.h"
#include "support/GameFixture.h"

namespace {

struct SpecialCase {
    const char* Name;
    const char* File;    // in the world, made a FIFO or a link to a device
    const char* Device;  // the device it links to; null: a FIFO
    const char* Says;    // what wendrake-check says about it
};

// Opening any of these for reading used to wait for ever (a FIFO) or read a
// device as if it were the file; now each is a file that cannot be opened.
TEST(SpecialFilesProcess, EveryToolRefusesThemAtOnce) {
    const SpecialCase Cases[] = {
        {"the area file, a FIFO", "Maps/test.area", nullptr, "cannot open the area file"},
        {"the tileset, a FIFO", "Maps/tiles.bmp", nullptr, "cannot open the tileset \"./Maps/tiles.bmp\""},
        {"a map, a FIFO", "Maps/one.map", nullptr, "cannot open the map \"./Maps/one.map\""},
        {"the sprite sheet, a FIFO", "Resource/ninja.bmp", nullptr, "cannot open the player's sprite sheet"},
        {"the tileset, the zero device", "Maps/tiles.bmp", "/dev/zero", "cannot open the tileset \"./Maps/tiles.bmp\""},
        {"a map, the null device", "Maps/one.map", "/dev/null", "cannot open the map \"./Maps/one.map\""},
    };
    for (const SpecialCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir;
        Dir.WriteTileset("Maps/tiles.bmp", 2, 1, {0x336633, 0x777777});
        Dir.Write("Maps/one.map", UniformMapText(0, 1));
        Dir.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/one.map\n");
        Dir.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x000000);
        const std::string Path = Dir.File(C.File);
        ASSERT_EQ(unlink(Path.c_str()), 0);
        ASSERT_EQ(C.Device != nullptr ? symlink(C.Device, Path.c_str()) : mkfifo(Path.c_str(), 0600), 0);

        const ToolRun Check = RunTool("wendrake-check", "", Dir.Path());
        EXPECT_EQ(Check.Status, 1) << Check.Text();
        EXPECT_NE(Check.Text().find(C.Says), std::string::npos) << Check.Text();
        // The sprite sheet is the game's alone; the other two stop at the world.
        if (std::string(C.File) == "Resource/ninja.bmp") continue;
        for (const char* Tool : {"wendrake-render -o out.png", "wendrake-export -o out.tmj"}) {
            const std::string Command = Tool;
            const size_t Space = Command.find(' ');
            const ToolRun Run = RunTool(Command.substr(0, Space), Command.substr(Space + 1), Dir.Path());
            EXPECT_NE(Run.Status, -1) << Tool << ": still running after a minute";
            EXPECT_NE(Run.Status, 0) << Tool << ": " << Run.Text();
        }
    }
}

}  // namespace
#endif
