// GTilesetPackerTest.cpp -- the game's tileset image: as wide as the widest tileset, no wider than its cells, and never taller than the game's largest bitmap.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GTilesetPacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/GSurface.h"

namespace {

TEST(GTilesetPacker, CellsFillRowsAsWideAsTheWidestTileset) {
    constexpr long long MaxRows = GSurface::MaxBitmapSide / 16;  // 1023
    const struct {
        const char* Name;
        long long Cells, Widest;
        long long Columns;
        int Width, Height;
    } Rows[] = {
        {"a short last row", 9, 4, 4, 64, 48},
        {"no wider than the cells", 3, 8, 3, 48, 16},
        {"one cell", 1, 1, 1, 16, 16},
        {"too tall for one column", 2 * MaxRows + 1, 1, 3, 48, 683 * 16},
        {"exactly as tall as can be", MaxRows, 1, 1, 16, static_cast<int>(MaxRows) * 16},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        GTilesetPacker P(R.Cells, R.Widest);
        EXPECT_EQ(P.Columns(), R.Columns);
        EXPECT_EQ(P.Width(), R.Width);
        EXPECT_EQ(P.Height(), R.Height);
        EXPECT_LE(P.Height(), GSurface::MaxBitmapSide);
        EXPECT_EQ(P.Pixels().size(), static_cast<size_t>(R.Width) * R.Height);
    }
}

TEST(GTilesetPacker, ACellGoesToItsColumnAndRow) {
    GTilesetPacker P(9, 4);
    std::vector<std::uint32_t> Cell(256);
    for (int I = 0; I < 256; I++) Cell[static_cast<size_t>(I)] = 0x010000u * static_cast<std::uint32_t>(I);
    P.Place(5, Cell.data());  // column 1, row 1
    const std::vector<std::uint32_t>& Pixels = P.Pixels();
    EXPECT_EQ(Pixels[16 * 64 + 16], Cell[0]);
    EXPECT_EQ(Pixels[(16 + 15) * 64 + 16 + 15], Cell[255]);
    EXPECT_EQ(Pixels[(16 + 3) * 64 + 16 + 7], Cell[3 * 16 + 7]);
    EXPECT_EQ(Pixels[16 * 64 + 15], 0u) << "cell 4's last column stays black";
    EXPECT_EQ(Pixels[16 * 64 + 32], 0u) << "cell 6's first column stays black";
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
