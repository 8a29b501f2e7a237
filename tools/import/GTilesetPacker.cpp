// GTilesetPacker.cpp -- the tileset's columns and rows, and each cell copied into place.
#include "tools/import/GTilesetPacker.h"

#include <algorithm>
#include <cassert>

#include "platform/GSurface.h"
#include "world/GTile.h"

GTilesetPacker::GTilesetPacker(long long cells, long long widestColumns) {
    assert(cells >= 1 && widestColumns >= 1);
    ColumnCount = std::min(widestColumns, cells);
    const long long MaxRows = GSurface::MaxBitmapSide / TileSize;
    if ((cells + ColumnCount - 1) / ColumnCount > MaxRows) ColumnCount = (cells + MaxRows - 1) / MaxRows;
    const long long Rows = (cells + ColumnCount - 1) / ColumnCount;
    W = static_cast<int>(ColumnCount * TileSize);
    H = static_cast<int>(Rows * TileSize);
    Image.assign(static_cast<size_t>(W) * H, 0);
}

void GTilesetPacker::Place(long long cell, const std::uint32_t* pixels) {
    const long long X0 = (cell % ColumnCount) * TileSize;
    const long long Y0 = (cell / ColumnCount) * TileSize;
    for (int Y = 0; Y < TileSize; Y++) {
        std::copy(pixels + Y * TileSize, pixels + (Y + 1) * TileSize, Image.begin() + static_cast<long>((Y0 + Y) * W + X0));
    }
}
