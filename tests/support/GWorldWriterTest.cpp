// GWorldWriterTest.cpp -- a world folder written all or nothing by one writer at a time: the game plays what was committed, a failure or an abandoned write leaves the folder as it was, and what a killed writer left is all that the next one removes.
#include "support/GWorldWriter.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "support/GToolError.h"
#include "tests/support/GameFixture.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

using GWorldWriterTest = DisplayTest;

// Every name below `folder`, relative to it, hidden temporaries included.
std::vector<std::string> NamesUnder(const std::string& folder) {
    std::vector<std::string> Names;
    std::error_code Ignored;
    if (!fs::exists(folder, Ignored)) return Names;
    for (const auto& Entry : fs::recursive_directory_iterator(folder)) {
        Names.push_back(fs::relative(Entry.path(), folder).generic_string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::vector<GTile> Uniform(int index, int kind) { return std::vector<GTile>(MapTiles * MapTiles, GTile{index, kind}); }

TEST_F(GWorldWriterTest, TheGamePlaysTheCommittedWorldAndTheOldWorldsExtraMapGoes) {
    TempDir Dir;
    Dir.Write("w/Maps/9-9.map", "an old map\n");
    {
        GWorldWriter World(Dir.File("w"));
        World.StageMap(0, 0, Uniform(1, 2));
        World.StageMapText(0, 1, GFiles::Read(Dir.File("w/Maps/9-9.map")));            // a map text as given
        World.StageMaps(std::vector<GTile>(4 * MapTiles * MapTiles, GTile{2, 1}), 2);  // all four, replacing those two
        World.StageTileset(64, 16, GTestImages::Tileset(4, 1));
        World.StageSpriteSheet(GWorldLayout::SheetWidth, GWorldLayout::SheetHeight,
                               std::vector<std::uint32_t>(GWorldLayout::SheetWidth * GWorldLayout::SheetHeight, 0x123456));
        World.StageRemoval("Maps/9-9.map");
        World.Commit(2);
    }
    EXPECT_EQ(NamesUnder(Dir.File("w")),
              (std::vector<std::string>{"Maps", "Maps/0-0.map", "Maps/0-1.map", "Maps/1-0.map", "Maps/1-1.map", "Maps/test.area",
                                        "Maps/tileset.bmp", "Resource", "Resource/ninja.bmp"}));
    ScopedChdir Here(Dir.File("w"));
    ASSERT_TRUE(theArea.Load(GWorldLayout::AreaFile));
    ASSERT_EQ(theArea.Maps.size(), 4u);
    for (const GMap& Map : theArea.Maps) EXPECT_EQ(Map.Tiles[0].TileIndex, 2);
    EXPECT_EQ(GPixels::Get(theArea.Tileset, 17, 0), CellColour(1));
}

// The world folder itself may be a link to a folder (its Maps/ may not): the
// world goes into the folder it leads to; a link to a file is no folder.
TEST_F(GWorldWriterTest, AWorldFolderThatIsALinkToAFolderIsWrittenThrough) {
    TempDir Dir;
    fs::create_directories(Dir.File("real"));
    fs::create_symlink("real", Dir.File("link"));
    Dir.Write("file", "a file\n");
    fs::create_symlink("file", Dir.File("to-file"));
    GWorldWriter World(Dir.File("link"));
    World.StageMap(0, 0, Uniform(0, 1));
    World.StageTileset(16, 16, GTestImages::Tileset(1, 1));
    World.Commit(1);
    EXPECT_EQ(GFiles::Read(Dir.File("real/Maps/test.area")), GWorldLayout::AreaText(1));
    EXPECT_TRUE(fs::is_symlink(Dir.File("link")));
    GWorldWriter ToFile(Dir.File("to-file"));
    try {
        ToFile.StageMap(0, 0, Uniform(0, 1));
        ADD_FAILURE() << "wrote into a link to a file";
    } catch (const GToolError& Error) {
        EXPECT_EQ(Error.File, Dir.File("to-file"));
        EXPECT_STREQ(Error.what(), "cannot write into it: not a folder");
    }
}

TEST_F(GWorldWriterTest, AFailureOrAnAbandonedWriteLeavesTheFolderAsItWas) {
    TempDir Dir;
    // A folder where the tileset goes stops the commit before any rename.
    Dir.Write("w/Maps/test.area", "an earlier world\n");
    fs::create_directories(Dir.File("w/Maps/tileset.bmp"));
    {
        GWorldWriter World(Dir.File("w"));
        World.StageMap(0, 0, Uniform(0, 1));
        World.StageTileset(16, 16, GTestImages::Tileset(1, 1));
        try {
            World.Commit(1);
            ADD_FAILURE() << "committed over a folder";
        } catch (const GToolError& Error) {
            EXPECT_EQ(Error.File, Dir.File("w/Maps/tileset.bmp"));
            EXPECT_STREQ(Error.what(), "cannot write: it is a folder");
        }
    }
    EXPECT_EQ(NamesUnder(Dir.File("w")), (std::vector<std::string>{"Maps", "Maps/test.area", "Maps/tileset.bmp"}));
    EXPECT_EQ(GFiles::Read(Dir.File("w/Maps/test.area")), "an earlier world\n");

    // Abandoned before its commit: no temporaries, and no folder it made.
    {
        GWorldWriter World(Dir.File("new"));
        World.StageMap(0, 0, Uniform(0, 1));
        World.StageSpriteSheetBytes("a sheet");
        // The work folder (its marker, the new Maps/ and its map, the sheet's
        // temporary) and the Resource/ the sheet is to go in.
        EXPECT_EQ(NamesUnder(Dir.File("new")).size(), 6u);
    }
    EXPECT_FALSE(fs::exists(Dir.File("new")));
}

// A folder lock held by an open descriptor, as a live writer holds one.
struct HeldLock {
    explicit HeldLock(const std::string& path) : Fd(open(path.c_str(), O_RDONLY)) {
        EXPECT_GE(Fd, 0) << path;
        EXPECT_EQ(flock(Fd, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldLock() { close(Fd); }
    int Fd;
};

void WriteOneMapWorld(GWorldWriter& world, int index) {
    world.StageMap(0, 0, Uniform(index, 1));
    world.StageTileset(64, 16, GTestImages::Tileset(4, 1));
    world.Commit(1);
}

// One writer of a world at a time: a second one, here or in another
// program, is refused until the first is gone, and writes nothing.
TEST_F(GWorldWriterTest, ASecondWriterOfAWorldIsRefusedWhileTheFirstLives) {
    TempDir Dir;
    const std::string World = Dir.File("w");
    for (const bool FolderThere : {true, false}) {
        SCOPED_TRACE(FolderThere ? "into a world folder" : "into a folder made for it");
        fs::remove_all(World);
        if (FolderThere) Dir.Write("w/Maps/test.area", "an earlier world\n");
        auto First = std::make_unique<GWorldWriter>(World);
        First->StageMap(0, 0, Uniform(1, 1));
        const std::vector<std::string> Writing = NamesUnder(World);
        for (const bool Claimed : {true, false}) {
            GWorldWriter Second(World);
            try {
                if (Claimed) {
                    Second.Claim();
                } else {
                    Second.StageMap(0, 0, Uniform(2, 1));
                }
                ADD_FAILURE() << "a second writer went ahead";
            } catch (const GToolError& Error) {
                EXPECT_EQ(Error.File, World);
                EXPECT_STREQ(Error.what(), "another program is writing a world into this folder: try again once it has finished");
            }
        }
        EXPECT_EQ(NamesUnder(World), Writing) << "the second writer touched the first one's folder";
        First->StageTileset(64, 16, GTestImages::Tileset(4, 1));
        First->Commit(1);
        First.reset();
        GWorldWriter Third(World);
        WriteOneMapWorld(Third, 3);
        EXPECT_EQ(GFiles::Read(World + "/Maps/0-0.map"), UniformMapText(3, 1));
    }
    // Another program's lock on the folder counts the same.
    HeldLock Other(World);
    GWorldWriter Fourth(World);
    EXPECT_THROW(Fourth.Claim(), GToolError);
}

// What a killed writer left is removed by the next writer, and only that: a
// work folder of its naming that holds its marker (a regular file) which no
// live writer holds, or one that is empty. The user's files named like it,
// a live writer's work folder and a marker that is no regular file stay; an
// old Maps/ is put back only from the one place a writer moves it to.
TEST_F(GWorldWriterTest, OnlyWhatAKilledWriterLeftIsRemoved) {
    TempDir Dir;
    const std::string World = Dir.File("w");
    auto Marked = [&](const std::string& work) {
        Dir.Write("w/" + work + "/" + GWorldWriter::MarkerName, "");
        Dir.Write("w/" + work + "/Maps/0-0.map", "half a world\n");
    };
    Dir.Write("w/Maps/test.area", "an earlier world\n");
    Marked(".Maps.new-Killed");
    fs::create_directories(World + "/.Maps.new-Empty1");
    Marked(".Maps.new-Living");
    HeldLock Living(World + "/.Maps.new-Living/" + GWorldWriter::MarkerName);
    // The user's: a folder of the writer's naming without a marker, one whose
    // marker is a folder, one whose marker is a link, a file and a link of
    // that naming, and the names GStagedFolder gives its temporaries.
    Dir.Write("w/.Maps.new-drafts/plan.txt", "the user's\n");
    Dir.Write(std::string("w/.Maps.new-Folder/") + GWorldWriter::MarkerName + "/x", "the user's\n");
    Dir.Write("w/.Maps.new-Linked/x", "the user's\n");
    Dir.Write("w/marker", "");
    ASSERT_EQ(symlink("../marker", (World + "/.Maps.new-Linked/" + GWorldWriter::MarkerName).c_str()), 0);
    Dir.Write("w/.Maps.new-abcdef", "a file\n");
    ASSERT_EQ(symlink("Maps", (World + "/.Maps.new-symlnk").c_str()), 0);
    Dir.Write("w/.Maps.old-backup/0-0.map", "the user's\n");
    Dir.Write("w/Maps/.notes.new-draft1.txt", "the user's\n");
    Dir.Write("w/Resource/.ninja.old-backup.bmp", "the user's\n");
    std::vector<std::string> Kept = NamesUnder(World);
    Kept.erase(std::remove_if(Kept.begin(), Kept.end(),
                              [](const std::string& N) { return N.rfind(".Maps.new-Killed", 0) == 0 || N.rfind(".Maps.new-Empty1", 0) == 0; }),
               Kept.end());
    Kept.push_back("Maps/0-0.map");
    Kept.push_back("Maps/tileset.bmp");
    std::sort(Kept.begin(), Kept.end());
    {
        // Claiming alone removes nothing.
        GWorldWriter Looking(World);
        Looking.Claim();
    }
    EXPECT_TRUE(fs::exists(World + "/.Maps.new-Killed"));
    {
        GWorldWriter Next(World);
        WriteOneMapWorld(Next, 1);
    }
    std::vector<std::string> Now = NamesUnder(World);
    EXPECT_EQ(Now, Kept);
    EXPECT_EQ(GFiles::Read(World + "/Maps/.notes.new-draft1.txt"), "the user's\n");  // carried into the new Maps/

    // No Maps/: a user's folder named like an old one moved aside is not it.
    fs::remove_all(World + "/Maps");
    {
        GWorldWriter Looking(World);
        Looking.Claim();
    }
    EXPECT_FALSE(fs::exists(World + "/Maps"));
    EXPECT_EQ(GFiles::Read(World + "/.Maps.old-backup/0-0.map"), "the user's\n");
    // The old Maps/ in a killed writer's work folder is: it comes back, and
    // the folder it was in goes once a writer writes.
    Marked(".Maps.new-Moving");
    Dir.Write("w/.Maps.new-Moving/old-Maps/test.area", "the old world\n");
    {
        GWorldWriter Looking(World);
        Looking.Claim();
    }
    EXPECT_EQ(GFiles::Read(World + "/Maps/test.area"), "the old world\n");
    EXPECT_TRUE(fs::exists(World + "/.Maps.new-Moving/Maps/0-0.map"));
    {
        GWorldWriter Next(World);
        WriteOneMapWorld(Next, 2);
    }
    EXPECT_FALSE(fs::exists(World + "/.Maps.new-Moving"));
    EXPECT_TRUE(fs::exists(World + "/.Maps.new-Living/Maps/0-0.map"));
}

// The new Maps/ is made as the old one was, or as the umask makes any
// folder; never the owner-only folder its work folder is.
TEST_F(GWorldWriterTest, TheNewMapsFolderHasTheOldOnesModeOrTheUmasks) {
    struct Case {
        const char* Name;
        int OldMode;  // -1: no Maps/ before
        mode_t Umask;
        int Expected;
    };
    const Case Cases[] = {
        {"the old one's", 0711, 022, 0711},
        {"the old one's, whatever the umask", 0750, 077, 0750},
        {"the umask's, none before", -1, 022, 0755},
        {"the umask's, a stricter one", -1, 027, 0750},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir;
        if (C.OldMode >= 0) {
            Dir.Write("w/Maps/notes.txt", "the user's\n");
            ASSERT_EQ(chmod(Dir.File("w/Maps").c_str(), static_cast<mode_t>(C.OldMode)), 0);
        }
        const mode_t Before = umask(C.Umask);
        {
            GWorldWriter World(Dir.File("w"));
            WriteOneMapWorld(World, 1);
        }
        umask(Before);
        struct stat Info;
        ASSERT_EQ(stat(Dir.File("w/Maps").c_str(), &Info), 0);
        EXPECT_EQ(Info.st_mode & 07777, static_cast<mode_t>(C.Expected));
    }
}

}  // namespace
