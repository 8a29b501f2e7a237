// WorldgenTest.cpp -- the world generator reproduces the committed world, sprite sheet, icons and island example byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"
#include "tests/tools/ToolProcess.h"

namespace fs = std::filesystem;

namespace {

// Every regular file below root/sub, as paths relative to root.
std::set<std::string> FilesUnder(const fs::path& root, const std::string& sub) {
    std::set<std::string> Names;
    std::error_code Ignored;
    if (!fs::is_directory(root / sub, Ignored)) return Names;
    for (const auto& Entry : fs::recursive_directory_iterator(root / sub))
        if (Entry.is_regular_file()) Names.insert(fs::relative(Entry.path(), root).generic_string());
    return Names;
}

const std::string Generator = std::string(WENDRAKE_BIN_DIR) + "/wendrake-worldgen";

int RunGenerator(const std::string& args) { return RunToolOutput("wendrake-worldgen", args, ".", true).Status; }

TEST(WorldgenTest, WritesExactlyTheCommittedWorldAndSpriteSheet) {
    if (!fs::exists(Generator)) GTEST_SKIP() << "built without the tools (WENDRAKE_TOOLS=OFF)";
    TempDir Out;
    ASSERT_EQ(RunGenerator("'" + Out.Path() + "'"), 0);

    const fs::path Source = WENDRAKE_SOURCE_DIR;
    // The world, the sprite sheet and the icons drawn from it.
    const std::vector<std::string> Folders = {"Maps", "Resource", "packaging/icons", "examples/island"};
    std::set<std::string> Written;
    for (const std::string& Folder : Folders) {
        const std::set<std::string> Files = FilesUnder(Out.Path(), Folder);
        Written.insert(Files.begin(), Files.end());
    }
    ASSERT_TRUE(Written.count("Maps/test.area"));
    ASSERT_TRUE(Written.count("Maps/tileset.bmp"));
    ASSERT_TRUE(Written.count("Resource/ninja.bmp"));
    ASSERT_TRUE(Written.count("packaging/icons/hicolor/48x48/apps/wendrake.png"));
    ASSERT_TRUE(Written.count("packaging/icons/wendrake-window.bmp"));
    ASSERT_TRUE(Written.count("examples/island/island.tmx"));

    for (const std::string& Name : Written) {
        SCOPED_TRACE(Name);
        ASSERT_TRUE(fs::exists(Source / Name)) << "generated but not committed";
        // Compare as strings, but report only whether they match: these are big.
        EXPECT_TRUE(GFiles::Read(Source / Name) == GFiles::Read(fs::path(Out.Path()) / Name)) << "differs from the committed file";
    }
    // No stale committed map, bitmap or icon that the generator no longer writes.
    for (const std::string& Folder : Folders)
        for (const std::string& Name : FilesUnder(Source, Folder))
            EXPECT_TRUE(Written.count(Name)) << Name << " is committed but not generated";
}

TEST(WorldgenTest, RefusesToRunWithoutAnOutputFolder) {
    if (!fs::exists(Generator)) GTEST_SKIP() << "built without the tools (WENDRAKE_TOOLS=OFF)";
    EXPECT_NE(RunGenerator(""), 0);
    EXPECT_NE(RunGenerator("a b"), 0);
}

}  // namespace
