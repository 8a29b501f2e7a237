// GCompositor.cpp -- flipped pixels, and a stack blended over black.
#include "tools/import/GCompositor.h"

#include <utility>

#include "tools/import/tiled/GTiledMap.h"
#include "tools/import/GTilesetCutter.h"
#include "world/GTile.h"

namespace {
constexpr int CellPixels = GTilesetCutter::CellPixels;
}

int GCompositor::FlippedPixel(int x, int y, std::uint32_t flips) {
    if (flips & GidFlipVertical) y = TileSize - 1 - y;
    if (flips & GidFlipHorizontal) x = TileSize - 1 - x;
    if (flips & GidFlipDiagonal) std::swap(x, y);
    return y * TileSize + x;
}

void GCompositor::Composite(const std::vector<GDrawnTile>& stack, const std::vector<std::uint32_t>& cells,
                            std::uint32_t* out) {
    for (int P = 0; P < CellPixels; P++) {
        std::uint32_t R = 0, G = 0, B = 0;
        for (const GDrawnTile& D : stack) {
            const std::uint32_t Source = cells[static_cast<size_t>(D.Cell) * CellPixels +
                                               static_cast<size_t>(FlippedPixel(P % TileSize, P / TileSize, D.Flips))];
            const std::uint32_t A = ((Source >> 24) * static_cast<std::uint32_t>(D.Alpha) + 127) / 255;
            R = (R * (255 - A) + ((Source >> 16) & 255) * A + 127) / 255;
            G = (G * (255 - A) + ((Source >> 8) & 255) * A + 127) / 255;
            B = (B * (255 - A) + (Source & 255) * A + 127) / 255;
        }
        out[P] = (R << 16) | (G << 8) | B;
    }
}
