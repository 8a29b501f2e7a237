// GCompositorTest.cpp -- tiles drawn into one cell as Tiled draws them: Tiled's flips, and each pixel's alpha times its layer's opacity over black.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GCompositor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/import/tiled/GTiledMap.h"

namespace {

TEST(GCompositor, FlipsMoveEachPixelWhereTiledDrawsIt) {
    const struct {
        const char* Name;
        std::uint32_t Flips;
        int Source;  ///< the offset of the pixel shown at (1, 2)
    } Rows[] = {
        {"none", 0, 2 * 16 + 1},
        {"horizontal", GidFlipHorizontal, 2 * 16 + 14},
        {"vertical", GidFlipVertical, 13 * 16 + 1},
        {"diagonal", GidFlipDiagonal, 1 * 16 + 2},
        {"horizontal and diagonal (a quarter turn)", GidFlipHorizontal | GidFlipDiagonal, 14 * 16 + 2},
        {"all three", GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal, 14 * 16 + 13},
    };
    for (const auto& R : Rows) EXPECT_EQ(GCompositor::FlippedPixel(1, 2, R.Flips), R.Source) << R.Name;
}

TEST(GCompositor, EachLayerIsBlendedByItsPixelsAlphaTimesItsOpacity) {
    // Cell 0 opaque 0x102030, cell 1 half-transparent red.
    std::vector<std::uint32_t> Cells(2 * 256);
    for (int P = 0; P < 256; P++) {
        Cells[static_cast<size_t>(P)] = 0xFF102030;
        Cells[static_cast<size_t>(256 + P)] = 0x80FF0000;
    }
    const struct {
        const char* Name;
        std::vector<GDrawnTile> Stack;
        std::uint32_t Rgb;
    } Rows[] = {
        {"an opaque tile is itself", {{0, 0, 255, 1}}, 0x102030},
        {"half-transparent red over black", {{1, 0, 255, 1}}, 0x800000},
        {"half-transparent red over the tile", {{0, 0, 255, 1}, {1, 0, 255, 1}}, 0x881018},
        {"the tile in a half-transparent layer", {{0, 0, 128, 1}}, 0x081018},
        {"nothing", {}, 0x000000},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::uint32_t Out[256];
        GCompositor::Composite(R.Stack, Cells, Out);
        EXPECT_EQ(Out[0], R.Rgb);
        EXPECT_EQ(Out[255], R.Rgb);
    }
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
