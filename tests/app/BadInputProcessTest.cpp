// BadInputProcessTest.cpp -- the built game as a process on broken data files: it plays or exits 255, never crashes or hangs.
//
// Each case starts from a small sound world in its own temporary working
// folder, breaks one thing, runs the game there on the dummy drivers and, as
// soon as the game has taken SIGTERM over, sends it a quit request (SIGTERM,
// which the game turns into its quit event; the pass in which it arrives
// still updates and draws). A case whose files still load must then exit 0;
// one whose start-up fails must exit 255. A watchdog kills the game after
// 10 s and fails the case. In the sanitizer build the game is the sanitized
// one, so any report on its stderr fails the case too.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameProcess.h"

namespace {

constexpr int WatchdogMs = 10000;  // when a game still running is killed, ms after start

struct Outcome {
    bool Exited = false;  // ended by exit(), not by a signal or the watchdog
    int Status = -1;      // exit status when Exited
    bool Hung = false;    // killed by the watchdog
    std::string Stdout, Stderr;
};

// Run the game in `dir` with the dummy drivers; quit request once it catches SIGTERM.
Outcome RunGame(const std::string& dir) {
    const std::string Out = dir + "/.stdout";
    const std::string Err = dir + "/.stderr";
    const pid_t Pid = StartGame(dir, Out, Err);
    Outcome R;
    if (Pid < 0) return R;
    // Before SDL has taken SIGTERM over it would end the game on the spot
    // instead of becoming its quit event; a game whose start-up fails may
    // have ended by then.
    int WaitStatus = -1;
    if (GProcess::WaitUntilCatches(Pid, SIGTERM, WatchdogMs, &WaitStatus)) {
        kill(Pid, SIGTERM);
        WaitStatus = GProcess::Wait(Pid, WatchdogMs);
    }
    R.Hung = WaitStatus == -1;
    R.Exited = !R.Hung && WIFEXITED(WaitStatus);
    if (R.Exited) R.Status = WEXITSTATUS(WaitStatus);
    R.Stdout = GFiles::Read(Out);
    R.Stderr = GFiles::Read(Err);
    return R;
}

// The sound world each case starts from: a 4 x 2-cell tileset, one map with
// every kind of tile, an area of one map and a full-size sprite sheet.
void WriteSoundWorld(const TempDir& D) {
    std::vector<Uint32> Colours;
    for (int N = 0; N < 8; N++) Colours.push_back(CellColour(N));
    D.WriteTileset("Maps/tiles.bmp", 4, 2, Colours);
    D.Write("Maps/a.map", UniformMapText(3, 1));
    D.Write("Maps/test.area", "./Maps/tiles.bmp\n1\n./Maps/a.map\n");
    D.WriteBitmap("Resource/ninja.bmp", 8 * 64, 4 * 75, 0x804020);  // 8 frames x 4 rows of 64 x 75
}

std::string Garbage(size_t n, unsigned seed) {
    std::string S(n, '\0');
    for (size_t I = 0; I < n; I++) {
        seed = seed * 1103515245u + 12345u;
        S[I] = static_cast<char>(seed >> 16);
    }
    return S;
}

std::string Area(const std::string& rest) { return "./Maps/tiles.bmp\n" + rest; }

// Replace `path` with a FIFO: opening it for reading would wait for a writer.
void MakeFifo(const std::string& path) {
    unlink(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

// Keep a bitmap's header whole but cut its pixel rows short.
void CutPixelsShort(const std::string& path) {
    const std::string Bytes = GFiles::Read(path);
    ASSERT_GT(Bytes.size(), 200u);
    GFiles::Write(path, Bytes.substr(0, Bytes.size() / 2));
}

struct BadInputCase {
    const char* Name;
    int Expected;  // 255: start-up fails; 0: the game plays until the quit request
    std::function<void(const TempDir&)> Break;
};

// Found by fuzzing the sprite sheet: a 1 x 1 bitmap of depth 6145, which SDL
// turned into a palette-less surface that crashed the display-format conversion.
const unsigned char Depth6145Bitmap[] = {
    0x42, 0x4d, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x28,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x18,
    0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0xea};

const BadInputCase Cases[] = {
    {"SoundWorld", 0, [](const TempDir&) {}},
    // The area file.
    {"AreaMissing", 255, [](const TempDir& D) { unlink(D.File("Maps/test.area").c_str()); }},
    {"AreaEmpty", 255, [](const TempDir& D) { D.Write("Maps/test.area", ""); }},
    {"AreaIsAFolder", 255, [](const TempDir& D) {
         unlink(D.File("Maps/test.area").c_str());
         mkdir(D.File("Maps/test.area").c_str(), 0700);
     }},
    {"AreaIsAFifo", 255, [](const TempDir& D) { MakeFifo(D.File("Maps/test.area")); }},
    {"AreaBinaryGarbage", 255, [](const TempDir& D) { D.Write("Maps/test.area", Garbage(4096, 7)); }},
    // The tileset.
    {"TilesetMissing", 255, [](const TempDir& D) { unlink(D.File("Maps/tiles.bmp").c_str()); }},
    {"TilesetNotABitmap", 255, [](const TempDir& D) { D.Write("Maps/tiles.bmp", "not a bitmap\n"); }},
    {"TilesetIsAFifo", 255, [](const TempDir& D) { MakeFifo(D.File("Maps/tiles.bmp")); }},
    {"TilesetPixelsCutShort", 255, [](const TempDir& D) { CutPixelsShort(D.File("Maps/tiles.bmp")); }},
    {"Tileset8PixelsWide", 255, [](const TempDir& D) { D.WriteBitmap("Maps/tiles.bmp", 8, 64, 0x336699); }},
    // Windows' device names, which open a device in any folder there (the
    // console would wait for a key): refused as every device is; on Linux,
    // files that are not there.
    {"TilesetNamedCON", 255, [](const TempDir& D) { D.Write("Maps/test.area", "./Maps/CON\n1\n./Maps/a.map\n"); }},
    {"MapNamedNUL", 255, [](const TempDir& D) { D.Write("Maps/test.area", Area("1\n./Maps/NUL\n")); }},
    {"TilesetPathOnly", 0, [](const TempDir& D) { D.Write("Maps/test.area", Area("")); }},  // Size missing: no maps
    {"TilesetPath300Characters", 255, [](const TempDir& D) {
         D.Write("Maps/test.area", "./" + std::string(298, 'T') + "\n1\n./Maps/a.map\n");
     }},
    // Size.
    {"SizeZero", 0, [](const TempDir& D) { D.Write("Maps/test.area", Area("0\n")); }},
    {"SizeNegative", 0, [](const TempDir& D) { D.Write("Maps/test.area", Area("-5\n./Maps/a.map\n")); }},
    {"SizeHuge", 255, [](const TempDir& D) { D.Write("Maps/test.area", Area("2147483647\n./Maps/a.map\n")); }},
    {"Size65", 255, [](const TempDir& D) { D.Write("Maps/test.area", Area("65\n./Maps/a.map\n")); }},
    {"SizeNotANumber", 0, [](const TempDir& D) { D.Write("Maps/test.area", Area("two\n./Maps/a.map\n")); }},
    // Map paths.
    {"FewerMapPathsThanSizeSquared", 0, [](const TempDir& D) {
         D.Write("Maps/test.area", Area("3\n./Maps/a.map ./Maps/a.map\n"));  // the last path serves 7 maps
     }},
    {"Size64WithOneMapPath", 0, [](const TempDir& D) {  // the largest world: 4096 loads of one map
         D.Write("Maps/test.area", Area("64\n./Maps/a.map\n"));
     }},
    {"MapPathMissing", 255, [](const TempDir& D) { D.Write("Maps/test.area", Area("2\n./Maps/a.map ./Maps/nope.map\n")); }},
    {"MapIsAFifo", 255, [](const TempDir& D) { MakeFifo(D.File("Maps/a.map")); }},
    {"MapIsALinkToADevice", 255, [](const TempDir& D) {  // the zero device: refused, as every device is
         unlink(D.File("Maps/a.map").c_str());
         EXPECT_EQ(symlink("/dev/zero", D.File("Maps/a.map").c_str()), 0);
     }},
    {"MapPathIsAFolder", 0, [](const TempDir& D) { D.Write("Maps/test.area", Area("1\n./Maps\n")); }},  // opens; reads as empty
    {"MapPath300Characters", 255, [](const TempDir& D) {
         std::string Long;
         while (Long.size() < 290) Long += "./";
         D.Write("Maps/test.area", Area("1\n" + Long + "Maps/a.map\n"));  // names the map, but is too long
     }},
    {"MapPath254Characters", 0, [](const TempDir& D) {
         std::string Long;
         while (Long.size() < 244) Long += "./";
         D.Write("Maps/test.area", Area("1\n" + Long + "Maps/a.map\n"));
     }},
    // Map files.
    {"MapEmpty", 0, [](const TempDir& D) { D.Write("Maps/a.map", ""); }},
    {"MapTruncated", 0, [](const TempDir& D) { D.Write("Maps/a.map", UniformMapText(2, 2).substr(0, 2001) + "1"); }},
    {"MapBinary", 0, [](const TempDir& D) { D.Write("Maps/a.map", Garbage(20000, 11)); }},
    {"Map5000Cells", 0, [](const TempDir& D) {
         std::string Text;
         for (int I = 0; I < 5000; I++) Text += std::to_string(I % 8) + ":" + std::to_string(I % 3) + " ";
         D.Write("Maps/a.map", Text);
     }},
    {"MapNegativeAndHugeNumbers", 0, [](const TempDir& D) {
         D.Write("Maps/a.map",
                 "-5:2 2147483647:1 2147483648:2 -2147483649:1 99999999999999999999:2 -1:-1 "
                 "7:-2147483648 " +
                     UniformMapText(-3, 2));
     }},
    {"MapSpaceBeforeColon", 0, [](const TempDir& D) { D.Write("Maps/a.map", "3 :2 " + UniformMapText(1, 2)); }},
    // The sprite sheet.
    {"SpriteSheetMissing", 255, [](const TempDir& D) { unlink(D.File("Resource/ninja.bmp").c_str()); }},
    {"SpriteSheetNotABitmap", 255, [](const TempDir& D) { D.Write("Resource/ninja.bmp", Garbage(3000, 5)); }},
    {"SpriteSheetIsAFifo", 255, [](const TempDir& D) { MakeFifo(D.File("Resource/ninja.bmp")); }},
    {"SpriteSheetPixelsCutShort", 255, [](const TempDir& D) { CutPixelsShort(D.File("Resource/ninja.bmp")); }},
    {"SpriteSheet1x1", 0, [](const TempDir& D) { D.WriteBitmap("Resource/ninja.bmp", 1, 1, 0xFFFFFF); }},
    {"SpriteSheetDepth6145", 255, [](const TempDir& D) {
         D.Write("Resource/ninja.bmp", std::string(reinterpret_cast<const char*>(Depth6145Bitmap),
                                                   sizeof Depth6145Bitmap));
     }},
};

// Cases print as their names in test listings.
void PrintTo(const BadInputCase& C, std::ostream* Out) { *Out << C.Name; }

class BadInputProcess : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputProcess, ExitsAsExpectedWithoutCrashOrReport) {
    const BadInputCase& C = GetParam();
    TempDir D;
    WriteSoundWorld(D);
    C.Break(D);

    const Outcome R = RunGame(D.Path());
    EXPECT_FALSE(R.Hung) << "still running after " << WatchdogMs << " ms";
    ASSERT_TRUE(R.Exited) << "ended by a signal\n"
                          << R.Stderr;
    EXPECT_EQ(R.Status, C.Expected) << R.Stderr;
    EXPECT_EQ(R.Stdout, "");  // the game prints nothing
    for (const char* Report : {"runtime error", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
        EXPECT_EQ(R.Stderr.find(Report), std::string::npos) << R.Stderr;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputProcess, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BadInputCase>& I) { return std::string(I.param.Name); });

// The same worlds for another build of the game: the Windows test stage
// (scripts/test-windows.sh) runs wendrake.exe in each under Wine and expects
// the same statuses. With WENDRAKE_BAD_INPUT_WORLDS=FOLDER, each case's world
// goes into FOLDER/NAME, and FOLDER/cases.txt lists "NAME STATUS", a case a
// line; without it there is nothing to do.
TEST(BadInputWorlds, WrittenForAnotherBuildOfTheGame) {
    const char* Folder = std::getenv("WENDRAKE_BAD_INPUT_WORLDS");
    if (Folder == nullptr || *Folder == '\0') GTEST_SKIP() << "WENDRAKE_BAD_INPUT_WORLDS names no folder";
    std::string List;
    for (const BadInputCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir D(Folder);
        ASSERT_FALSE(D.Path().empty()) << "cannot make a folder in " << Folder;
        WriteSoundWorld(D);
        C.Break(D);
        ASSERT_EQ(std::rename(D.Path().c_str(), (std::string(Folder) + "/" + C.Name).c_str()), 0) << std::strerror(errno);
        List += std::string(C.Name) + " " + std::to_string(C.Expected) + "\n";
    }
    ASSERT_TRUE(GFiles::Write(std::string(Folder) + "/cases.txt", List));
}

}  // namespace
