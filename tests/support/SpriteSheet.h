// SpriteSheet.h -- writes test sprite sheets into a TempDir: each frame a coloured block inside a black border.
#ifndef WENDRAKE_TESTS_SUPPORT_SPRITESHEET_H
#define WENDRAKE_TESTS_SUPPORT_SPRITESHEET_H

#include <string>

#include "support/GFiles.h"
#include "tests/support/GameFixture.h"

// The colour of frame (column, row) of a test sheet, 0xRRGGBB: never black and
// never one of CellColour's tile colours.
inline Uint32 SheetColour(int column, int row) { return GTestImages::SheetColour(column, row); }

// A 24-bit BMP sheet of columns x rows frames, each frameW x frameH pixels:
// black (transparent in the game) for `border` pixels all round, and
// SheetColour(column, row) inside. Returns the full path.
inline std::string WriteSpriteSheet(const TempDir& dir, const std::string& name, int frameW, int frameH, int columns,
                                    int rows, int border) {
    const std::string Full = dir.File(name);
    EXPECT_TRUE(GFiles::MakeParents(Full) && GTestImages::WriteSpriteSheet(Full, frameW, frameH, columns, rows, border));
    return Full;
}

#endif
