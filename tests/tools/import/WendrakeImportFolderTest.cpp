// WendrakeImportFolderTest.cpp -- wendrake-import and the folder it writes: links and files in the way, a world replaced all or nothing whatever rename, link or write fails or is killed, one import of a world at a time, and what a killed run left (and only that) cleaned by the next run that writes.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "support/GProcess.h"
#include "support/GWorldWriter.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/ToolProcess.h"

namespace fs = std::filesystem;

namespace {

// A Tiled map of `side` x `side` tiles, every cell tile `gid` of a tileset of
// 4 x 2 cells (tiles.bmp).
std::string MapOf(int side, int gid) {
    std::string Data;
    for (int I = 0; I < side * side; I++) Data += (I ? "," : "") + std::to_string(gid);
    return "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + std::to_string(side) +
           ", \"height\": " + std::to_string(side) + ", \"tilewidth\": 16, \"tileheight\": 16, \"layers\": [" +
           "{\"type\": \"tilelayer\", \"name\": \"ground\", \"width\": " + std::to_string(side) + ", \"height\": " +
           std::to_string(side) + ", \"data\": [" + Data + "]}], \"tilesets\": [{\"firstgid\": 1, \"name\": \"t\", " +
           "\"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 8, \"columns\": 4, \"image\": \"tiles.bmp\"}]}\n";
}

// wendrake-import run in `dir` with `arguments`, `fault` (WENDRAKE_FAULT,
// see tests/faultshim/FaultShim.cpp) preloaded where given; stdout and
// stderr together.
GProcess::Result Import(const std::string& dir, const std::string& arguments, const std::string& fault = "") {
    GProcess::Launch Shell;
    Shell.Program = "/bin/sh";
    const std::string Preload = fault.empty() ? ""
                                              : "WENDRAKE_FAULT='" + fault + "' LD_PRELOAD='" WENDRAKE_FAULT_SHIM "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
    Shell.Args = {"-c", Preload + "exec '" WENDRAKE_BIN_DIR "/wendrake-import' " + arguments};
    Shell.Dir = dir;
    return GProcess::Run(Shell, 60 * 1000, true);
}

// Everything below `dir` as it is on the disk: each name (relative) with its
// kind and contents, links as their targets, hidden names and all.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> Files;
    std::error_code Error;
    for (fs::recursive_directory_iterator It(dir, Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Name = fs::relative(It->path(), dir).string();
        const fs::file_status Status = It->symlink_status();
        if (fs::is_symlink(Status)) Files[Name] = "link to " + fs::read_symlink(It->path()).string();
        else if (fs::is_directory(Status)) Files[Name] = "folder";
        else if (fs::is_regular_file(Status)) Files[Name] = GFiles::Read(It->path().string());
        else Files[Name] = "special";
    }
    return Files;
}

// What a writer of worlds makes while it writes, or a killed one leaves: its
// work folder beside Maps/, which holds its marker (or, made just before the
// kill, nothing yet). Nothing it makes lies anywhere else.
bool IsLeftover(const std::map<std::string, std::string>& files, const std::string& name) {
    const std::string First = fs::path(name).begin()->string();
    if (!GWorldWriter::IsOwnFolderName(First) || files.count(First) == 0 || files.at(First) != "folder") return false;
    const auto Inside = files.upper_bound(First + "/");
    return files.count(First + "/" + GWorldWriter::MarkerName) != 0 || Inside == files.end() ||
           Inside->first.rfind(First + "/", 0) != 0;
}

// The same without them, nor a Resource/ that held nothing else (made for a
// sprite sheet being written).
std::map<std::string, std::string> WithoutLeftovers(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> Kept;
    for (const auto& File : files) {
        if (!IsLeftover(files, File.first)) Kept.insert(File);
    }
    const auto Inside = Kept.upper_bound("Resource/");
    if (Kept.count("Resource") != 0 && (Inside == Kept.end() || Inside->first.rfind("Resource/", 0) != 0)) Kept.erase("Resource");
    return Kept;
}

bool HoldsLeftovers(const std::map<std::string, std::string>& files) { return WithoutLeftovers(files).size() != files.size(); }

class ImportFolderTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<Uint32> Colours;
        for (int N = 0; N < 8; N++) Colours.push_back(CellColour(N));
        Dir.WriteTileset("tiles.bmp", 4, 2, Colours);
        Dir.WriteBitmap("sheet.bmp", 512, 300, 0x00FF00);
        // The old world: 2 x 2 maps of tile 1 and no sprite sheet, with files
        // of the user's beside its maps; the new one: 3 x 3 maps of tile 2.
        Dir.Write("old.tmj", MapOf(80, 1));
        Dir.Write("new.tmj", MapOf(120, 2));
        EXPECT_EQ(Import(Dir.Path(), "old.tmj -o world --no-sprite").Status, 0);
        Dir.Write("world/Maps/notes.txt", "the user's\n");
        Dir.Write("world/Maps/drafts/one.map", "a draft\n");
        ASSERT_EQ(symlink("../../tiles.bmp", Dir.File("world/Maps/drafts/tiles.bmp").c_str()), 0);
        // The user's own, named like what writers make: never theirs to remove.
        Dir.Write("world/.Maps.new-drafts/plan.txt", "the user's\n");
        Dir.Write("world/.Maps.old-backup/0-0.map", "the user's backup\n");
        Dir.Write("world/.Maps.new-abcdef", "a file, not a folder\n");
        ASSERT_EQ(symlink("Maps", Dir.File("world/.Maps.new-linked").c_str()), 0);
        Dir.Write("world/Maps/.notes.new-draft1.txt", "the user's\n");
        Dir.Write("world/Resource/.ninja.old-backup.bmp", "the user's\n");
        Old = Snapshot(Dir.File("world"));
        fs::copy(Dir.File("world"), Dir.File("pristine"), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // What the new world is, imported with no fault into a copy.
        fs::copy(Dir.File("world"), Dir.File("copy"), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        EXPECT_EQ(Import(Dir.Path(), "new.tmj -o copy --force --sprite sheet.bmp").Status, 0);
        New = Snapshot(Dir.File("copy"));
        EXPECT_NE(New, Old);
        EXPECT_EQ(New.count("Maps/2-2.map"), 1u);
        EXPECT_EQ(New.count("Maps/notes.txt"), 1u);
        EXPECT_EQ(New.at("Maps/drafts/tiles.bmp"), "link to ../../tiles.bmp");
    }

    // The old world in "world" again, as SetUp made it.
    void PutBackTheOldWorld() {
        fs::remove_all(Dir.File("world"));
        fs::copy(Dir.File("pristine"), Dir.File("world"), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        ASSERT_EQ(Snapshot(Dir.File("world")), Old);
    }

    TempDir Dir;
    std::map<std::string, std::string> Old, New;
};

// Each of the importer's renames, links and written files in turn fails
// with EIO: the folder is then exactly as it was, and never a mix.
TEST_F(ImportFolderTest, AFailureAtAnyRenameLinkOrWriteLeavesTheOldWorldWhole) {
    for (const char* Kind : {"rename", "link", "write"}) {
        int Failed = 0;
        for (int N = 1;; N++) {
            SCOPED_TRACE(std::string(Kind) + " " + std::to_string(N));
            const GProcess::Result Run = Import(Dir.Path(), "new.tmj -o world --force --sprite sheet.bmp", std::string(Kind) + ":" + std::to_string(N) + ":eio");
            if (Run.Status == 0) {
                EXPECT_EQ(Snapshot(Dir.File("world")), New);
                break;
            }
            EXPECT_EQ(Run.Status, 1) << Run.Out;
            EXPECT_NE(Run.Out.find("Input/output error"), std::string::npos) << Run.Out;
            EXPECT_EQ(Snapshot(Dir.File("world")), Old);
            Failed++;
            ASSERT_LT(N, 200);
        }
        EXPECT_GT(Failed, 0) << Kind << ": no call of this kind was made";
        PutBackTheOldWorld();
    }
}

// Killed (SIGKILL) at any of those calls, where nothing can clean up: the
// world in the folder is the old one or the new one, whole, and the next run
// removes what the killed one left.
TEST_F(ImportFolderTest, AKillAtAnyStepLeavesOneWholeWorldAndTheNextRunCleansUp) {
    struct Way {
        const char* Name;
        std::string Fault;  ///< with %N for the call killed at
    };
    const std::vector<Way> Ways = {
        {"killed at a file written", "write:%N:kill"},
        {"killed at a link", "link:%N:kill"},
        {"killed at a rename", "rename:%N:kill"},
        // Where the two folders cannot be exchanged in one rename, the old
        // one is moved aside first, and put back by the next run if the
        // kill comes between the two.
        {"killed at a rename, no exchange", "exchange:0:einval,rename:%N:kill"},
    };
    // The old world with the one file of the new that may come before the
    // exchange (it had no sprite sheet, the new one gets one).
    std::map<std::string, std::string> OldAndSheet = Old;
    OldAndSheet["Resource"] = New.at("Resource");
    OldAndSheet["Resource/ninja.bmp"] = New.at("Resource/ninja.bmp");
    for (const Way& W : Ways) {
        int Kills = 0;
        for (int N = 1;; N++) {
            std::string Fault = W.Fault;
            Fault.replace(Fault.find("%N"), 2, std::to_string(N));
            SCOPED_TRACE(std::string(W.Name) + " " + std::to_string(N));
            const GProcess::Result Killed = Import(Dir.Path(), "new.tmj -o world --force --sprite sheet.bmp", Fault);
            const std::map<std::string, std::string> Left = Snapshot(Dir.File("world"));
            const std::map<std::string, std::string> LeftWorld = WithoutLeftovers(Left);
            // A refused run (no --force) changes nothing, but for an old Maps/
            // that the killed one had moved aside, which comes back.
            const GProcess::Result Refused = Import(Dir.Path(), "old.tmj -o world --no-sprite");
            EXPECT_EQ(Refused.Status, 1) << Refused.Out;
            const std::map<std::string, std::string> AfterRefused = Snapshot(Dir.File("world"));
            if (Killed.Status == 0) {
                EXPECT_EQ(Left, New);
                EXPECT_EQ(AfterRefused, New);
                break;
            }
            EXPECT_EQ(Killed.Status, -1) << Killed.Out;
            Kills++;
            // Between the kill and the next run: one world, whole, or (where
            // the folders could not be exchanged in one, between the two
            // renames) no Maps/ at all, which the refused run put back.
            if (LeftWorld.count("Maps") != 0) {
                EXPECT_TRUE(LeftWorld == Old || LeftWorld == OldAndSheet || LeftWorld == New) << "a mix of the two worlds";
                EXPECT_EQ(AfterRefused, Left);
            } else {
                EXPECT_EQ(W.Fault.rfind("exchange", 0), 0u) << "no Maps/ at all";
                const std::map<std::string, std::string> PutBack = WithoutLeftovers(AfterRefused);
                EXPECT_TRUE(PutBack == Old || PutBack == OldAndSheet);
            }
            // The next run that writes removes what the killed one left, and
            // nothing of the user's.
            const GProcess::Result Next = Import(Dir.Path(), "new.tmj -o world --force --sprite sheet.bmp");
            EXPECT_EQ(Next.Status, 0) << Next.Out;
            EXPECT_EQ(Snapshot(Dir.File("world")), New);
            ASSERT_LT(N, 200);
            PutBackTheOldWorld();
        }
        EXPECT_GT(Kills, 0);
        PutBackTheOldWorld();
    }
}

// Two imports into one world at once: the second is refused, with a line
// saying why, while the first writes (here stopped in the middle of it), and
// touches nothing; the first then writes its world whole.
TEST_F(ImportFolderTest, ASecondImportIsRefusedWhileTheFirstWritesTheWorld) {
    GProcess::Launch First;
    First.Program = "/bin/sh";
    First.Args = {"-c", "WENDRAKE_FAULT=write:2:stop LD_PRELOAD='" WENDRAKE_FAULT_SHIM
                        "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                        "exec '" WENDRAKE_BIN_DIR "/wendrake-import' new.tmj -o world --force --sprite sheet.bmp"};
    First.Dir = Dir.Path();
    const pid_t Pid = GProcess::Start(First);
    ASSERT_GT(Pid, 0);
    struct Ender {  // a stopped import is never left behind, whatever fails here
        pid_t Pid;
        ~Ender() {
            if (Pid > 0 && kill(Pid, SIGKILL) == 0) waitpid(Pid, nullptr, 0);
        }
    } End{Pid};
    for (int Wait = 0; GProcess::StatusField(Pid, "State").find("(stopped)") == std::string::npos; Wait++) {
        ASSERT_LT(Wait, 10 * 1000) << "the first import never stopped";
        usleep(1000);
    }
    const std::map<std::string, std::string> Writing = Snapshot(Dir.File("world"));
    EXPECT_EQ(WithoutLeftovers(Writing), Old);
    EXPECT_TRUE(HoldsLeftovers(Writing)) << "the first import's work folder is not there";
    const GProcess::Result Second = Import(Dir.Path(), "old.tmj -o world --force --no-sprite");
    EXPECT_EQ(Second.Status, 1);
    EXPECT_EQ(Second.Out, "wendrake-import: world: another program is writing a world into this folder: try again once it has finished\n");
    EXPECT_EQ(Snapshot(Dir.File("world")), Writing);
    ASSERT_EQ(kill(Pid, SIGCONT), 0);
    const int Status = GProcess::Wait(Pid, 60 * 1000);
    End.Pid = 0;
    ASSERT_TRUE(WIFEXITED(Status)) << Status;
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    EXPECT_EQ(Snapshot(Dir.File("world")), New);
}

struct FolderCase {
    const char* Name;
    std::function<void(const TempDir&)> Make;  ///< makes "out" (and whatever it points at)
    std::string Arguments;                     ///< after "new.tmj -o out"
    std::string Says;                          ///< its first line, after "wendrake-import: "; "" where it imports
};

// What is already in the output folder: a Maps/ or Resource/ that is a link
// would have the world written into another folder, and any file the import
// would replace needs --force, a world there or not.
TEST_F(ImportFolderTest, LinksAreRefusedAndEveryFileReplacedNeedsForce) {
    auto Elsewhere = [](const TempDir& d) {
        d.Write("elsewhere/Maps/test.area", "another world\n");
        d.Write("elsewhere/keep.txt", "keep\n");
    };
    const std::string Replace2 =
        "out: the folder holds files of a world: importing would replace 2 files (Maps/0-0.map, "
        "Maps/tileset.bmp): give --force to replace them, or -o another folder";
    const std::vector<FolderCase> Rows = {
        {"Maps/ a link to another world", [&](const TempDir& d) {
             Elsewhere(d);
             fs::create_directories(d.File("out"));
             fs::create_directory_symlink("../elsewhere/Maps", d.File("out/Maps"));
         },
         "--force --no-sprite", "out/Maps: it is a link: a world is written only into its folder's own Maps/ (remove the link, or write the world into another folder)"},
        {"Resource/ a link, a sprite sheet to write", [&](const TempDir& d) {
             Elsewhere(d);
             fs::create_directories(d.File("out"));
             fs::create_directory_symlink("../elsewhere", d.File("out/Resource"));
         },
         "--sprite sheet.bmp",
         "out/Resource: it is a link: the sprite sheet is written only into the world folder's own Resource/ (remove the link, give "
         "the world no sprite sheet, or write it into another folder)"},
        {"Resource/ a link, no sprite sheet to write", [&](const TempDir& d) {
             Elsewhere(d);
             fs::create_directories(d.File("out"));
             fs::create_directory_symlink("../elsewhere", d.File("out/Resource"));
         },
         "--no-sprite", ""},
        {"maps and a tileset but no area file", [](const TempDir& d) {
             d.Write("out/Maps/0-0.map", "mine\n");
             d.Write("out/Maps/tileset.bmp", "mine\n");
         },
         "--no-sprite", Replace2},
        {"the same, with --force", [](const TempDir& d) {
             d.Write("out/Maps/0-0.map", "mine\n");
             d.Write("out/Maps/tileset.bmp", "mine\n");
         },
         "--no-sprite --force", ""},
        {"a map that is a dangling link", [](const TempDir& d) {
             fs::create_directories(d.File("out/Maps"));
             fs::create_symlink("../../nowhere.map", d.File("out/Maps/1-1.map"));
         },
         "--no-sprite", "out: the folder holds files of a world: importing would replace 1 file (Maps/1-1.map): give --force to replace them, or -o another folder"},
        {"a map that links outside, with --force", [](const TempDir& d) {
             d.Write("outside.map", "outside\n");
             fs::create_directories(d.File("out/Maps"));
             fs::create_symlink("../../outside.map", d.File("out/Maps/0-0.map"));
         },
         "--no-sprite --force", ""},
        {"a sprite sheet that is a dangling link", [](const TempDir& d) {
             fs::create_directories(d.File("out/Resource"));
             fs::create_symlink("../../nowhere.bmp", d.File("out/Resource/ninja.bmp"));
         },
         "--sprite sheet.bmp", "out: the folder holds files of a world: importing would replace 1 file (Resource/ninja.bmp): give --force to replace them, or -o another folder"},
        {"the same, with --force", [](const TempDir& d) {
             fs::create_directories(d.File("out/Resource"));
             fs::create_symlink("../../nowhere.bmp", d.File("out/Resource/ninja.bmp"));
         },
         "--sprite sheet.bmp --force", ""},
        {"an area file that is a FIFO", [](const TempDir& d) {
             fs::create_directories(d.File("out/Maps"));
             ASSERT_EQ(mkfifo(d.File("out/Maps/test.area").c_str(), 0600), 0);
         },
         "--no-sprite", "out/Maps/test.area: the folder holds a world: importing would replace this area file: give --force to replace it, or -o another folder"},
        {"the same, with --force", [](const TempDir& d) {
             fs::create_directories(d.File("out/Maps"));
             ASSERT_EQ(mkfifo(d.File("out/Maps/test.area").c_str(), 0600), 0);
         },
         "--no-sprite --force", ""},
    };
    for (const FolderCase& R : Rows) {
        SCOPED_TRACE(R.Name);
        TempDir Case;
        fs::copy(Dir.File("new.tmj"), Case.File("new.tmj"));
        fs::copy(Dir.File("tiles.bmp"), Case.File("tiles.bmp"));
        fs::copy(Dir.File("sheet.bmp"), Case.File("sheet.bmp"));
        R.Make(Case);
        const auto Outside = [&] {
            auto All = Snapshot(Case.Path());
            for (auto It = All.begin(); It != All.end();) It = It->first.rfind("out", 0) == 0 ? All.erase(It) : std::next(It);
            return All;
        };
        const auto Before = Snapshot(Case.File("out"));
        const auto OutsideBefore = Outside();
        const GProcess::Result Run = Import(Case.Path(), "new.tmj -o out " + R.Arguments);
        EXPECT_NE(Run.Status, -1) << "still running after a minute";
        EXPECT_EQ(Outside(), OutsideBefore) << "nothing outside the folder changes";
        if (!R.Says.empty()) {
            EXPECT_EQ(Run.Status, 1);
            EXPECT_EQ(Run.Out, "wendrake-import: " + R.Says + "\n");
            EXPECT_EQ(Snapshot(Case.File("out")), Before);
            continue;
        }
        EXPECT_EQ(Run.Status, 0) << Run.Out;
        const auto After = Snapshot(Case.File("out"));
        for (const char* Name : {"Maps/test.area", "Maps/0-0.map", "Maps/tileset.bmp"}) {
            EXPECT_NE(After.at(Name).rfind("link to", 0), 0u) << Name << " is a file of its own";
            EXPECT_NE(After.at(Name), "special") << Name;
        }
        EXPECT_FALSE(HoldsLeftovers(After));
    }
}

// A map path of the old area that names no regular file (here a folder of
// the user's, named like a map) is no map of the old world: nothing of it is
// removed, or said to be.
TEST_F(ImportFolderTest, AnOldMapPathThatIsNoFileIsNotTheOldWorlds) {
    Dir.Write("world/Maps/3-3.map/notes.txt", "the user's\n");
    std::string Area = GFiles::Read(Dir.File("world/Maps/test.area"));
    const size_t At = Area.find("./Maps/1-1.map");
    ASSERT_NE(At, std::string::npos) << Area;
    Area.replace(At, std::string("./Maps/1-1.map").size(), "./Maps/3-3.map");
    ASSERT_TRUE(GFiles::Write(Dir.File("world/Maps/test.area"), Area));
    const GProcess::Result Run = Import(Dir.Path(), "new.tmj -o world --force --sprite sheet.bmp");
    EXPECT_EQ(Run.Status, 0) << Run.Out;
    EXPECT_EQ(Run.Out.find("removed"), std::string::npos) << Run.Out;
    EXPECT_EQ(GFiles::Read(Dir.File("world/Maps/3-3.map/notes.txt")), "the user's\n");
}

// The readers take only regular files, and of one that reports no size (as
// the kernel's own do, some of them endless) only so much.
TEST_F(ImportFolderTest, AFileThatReportsNoSizeIsReadOnlySoFar) {
    struct stat Info;
    if (stat("/proc/self/pagemap", &Info) != 0 || Info.st_size != 0 || access("/proc/self/pagemap", R_OK) != 0) {
        GTEST_SKIP() << "no readable /proc/self/pagemap here";
    }
    std::string Map = MapOf(40, 1);
    Map.replace(Map.find("{\"firstgid\": 1"), 0, "{\"firstgid\": 100, \"source\": \"/proc/self/pagemap\"}, ");
    Dir.Write("endless.tmj", Map);
    const GProcess::Result Run = Import(Dir.Path(), "endless.tmj -o out --no-sprite");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Out,
              "wendrake-import: /proc/self/pagemap: cannot read: it reports no size and holds more than 16777216 bytes, "
              "more than the importer reads of such a file\n");
}

}  // namespace
#endif
