// GTilesetChart.h -- the area's tileset drawn enlarged, each cell with its index written on it and, if asked, framed by how the world uses it.
#ifndef WENDRAKE_TOOLS_RENDER_GTILESETCHART_H
#define WENDRAKE_TOOLS_RENDER_GTILESETCHART_H

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "world/GArea.h"

// Cells are drawn Scale times their size, Gap pixels apart on a dark ground,
// in the tileset's own layout (index = row * columns + column); a cell's
// index sits in a black box at its top-left, in white digits. Pixels past the
// tileset's last full row show mid grey (#808080), as the renderer shows
// what the game does not draw.
class GTilesetChart {
public:
    static constexpr int Scale = 3;
    static constexpr int Gap = 2;                                 // pixels between cells and round the edge
    static constexpr int Pitch = 16 * Scale + Gap;                // pixels from one cell to the next
    static constexpr std::uint32_t Ground = 0x202020;             // between the cells
    static constexpr std::uint32_t AlwaysBlocking = 0xFF0000;     // frame: every tile of this index is blocking
    static constexpr std::uint32_t SometimesBlocking = 0xFFA000;  // frame: some are, some are not
    static constexpr int FrameWidth = 3;                          // pixels, just inside the cell

    // `area` loaded; with `blocking`, cells get a frame from how its maps use them.
    GTilesetChart(const GArea& area, bool blocking);

    int Width() const { return W; }
    int Height() const { return H; }
    int Cells() const { return CellCount; }
    // Row y as Width() pixels of red, green, blue.
    const std::uint8_t* Row(int y) const { return &Rgb[static_cast<size_t>(y) * W * 3]; }

private:
    void Set(int x, int y, std::uint32_t rgb);
    void Fill(int x, int y, int w, int h, std::uint32_t rgb);
    void Number(int x, int y, int value);

    int W = 0, H = 0;  // pixels
    int CellCount = 0;
    std::vector<std::uint8_t> Rgb;
};

#endif
