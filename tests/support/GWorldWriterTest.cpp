// GWorldWriterTest.cpp -- a world folder written all or nothing: the game plays what was committed, and a failure or an abandoned write leaves the folder as it was.
#include "support/GWorldWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        EXPECT_EQ(NamesUnder(Dir.File("new")).size(), 4u);  // two folders, two temporaries
    }
    EXPECT_FALSE(fs::exists(Dir.File("new")));
}

}  // namespace
