// GFilesTest.cpp -- what a file name ends in, in any case, as every tool that chooses a format by the name asks it.
#include "support/GFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(GFiles, AnExtensionMatchesInAnyCase) {
    const struct {
        const char* Path;
        const char* Extension;
        bool Has;
    } Rows[] = {
        {"world.png", ".png", true},
        {"World.PNG", ".png", true},
        {"out/w.TmJ", ".tmj", true},
        {"world.png.bmp", ".png", false},
        {"png", ".png", false},
        {".png", ".png", true},
        {"worldpng", ".png", false},
        {"a.json", ".tmj", false},
        {"", ".map", false},
    };
    for (const auto& R : Rows) EXPECT_EQ(GFiles::HasExtension(R.Path, R.Extension), R.Has) << R.Path << " " << R.Extension;
}

}  // namespace
