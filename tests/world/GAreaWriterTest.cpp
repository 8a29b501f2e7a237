// GAreaWriterTest.cpp -- area files written by the tools: what the game's reader would not read back as given is said.
#include "world/GAreaWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/GArea.h"

namespace {

// What the game's reader would not give back as written.
TEST(GAreaWriterNames, ProblemSaysWhatTheReaderWouldNotReadBack) {
    const std::string Longest(GArea::MaxPathLength, 'p');
    const struct {
        const char* Name;
        std::string Tileset;
        int Size;
        std::vector<std::string> Maps;
        std::string Problem;
    } Rows[] = {
        {"Fine", "t.bmp", 1, {"m.map"}, ""},
        {"LongestPaths", Longest, 1, {Longest}, ""},
        {"LargestSize", "t.bmp", GArea::MaxSize, std::vector<std::string>(GArea::MaxSize * GArea::MaxSize, "m"), ""},
        {"EmptyTileset", "", 1, {"m.map"}, "the tileset path is empty"},
        {"TilesetTooLong", Longest + "p", 1, {"m.map"}, "the tileset path \"pppppppppppppppppppppppp...\" is longer than 254 characters"},
        {"SpaceInMapPath", "t.bmp", 1, {"my map.map"}, "a map path \"my map.map\" holds whitespace"},
        {"NewlineInTilesetPath", "t\n.bmp", 1, {"m.map"}, "the tileset path \"t\n.bmp\" holds whitespace"},
        {"SizeZero", "t.bmp", 0, {}, "Size 0 is not 1 to 64"},
        {"SizeTooLarge", "t.bmp", GArea::MaxSize + 1, {"m.map"}, "Size 65 is not 1 to 64"},
        {"TooFewMaps", "t.bmp", 2, {"a", "b", "c"}, "3 map paths where Size 2 needs 4"},
        {"EmptyMapPath", "t.bmp", 1, {""}, "a map path is empty"},
    };
    for (const auto& R : Rows) EXPECT_EQ(GAreaWriter::Problem(R.Tileset, R.Size, R.Maps), R.Problem) << R.Name;
}

}  // namespace
