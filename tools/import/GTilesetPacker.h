// GTilesetPacker.h -- the game's tileset image: its cells laid out in rows, as wide as the widest tileset and within the game's largest bitmap.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILESETPACKER_H
#define WENDRAKE_TOOLS_IMPORT_GTILESETPACKER_H

#include <cstdint>
#include <vector>

// Cells are numbered left to right, top to bottom, as the game numbers a
// tileset's cells; cells past the last of a short final row stay black.
class GTilesetPacker {
public:
    // Room for `cells` cells (at least 1), `widestColumns` to a row (at least
    // 1) but no more than there are cells, and more where fewer would make
    // the image taller than the game's largest bitmap.
    GTilesetPacker(long long cells, long long widestColumns);

    long long Columns() const { return ColumnCount; }
    int Width() const { return W; }   ///< pixels, a multiple of 16
    int Height() const { return H; }  ///< pixels, a multiple of 16

    // Cell `cell`'s 16 x 16 pixels (0xRRGGBB, row-major) put in its place.
    void Place(long long cell, const std::uint32_t* pixels);

    // Every pixel, row-major.
    std::vector<std::uint32_t>& Pixels() { return Image; }

private:
    long long ColumnCount = 1;
    int W = 0, H = 0;
    std::vector<std::uint32_t> Image;
};

#endif
