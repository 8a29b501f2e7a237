// GWorldPicture.h -- any part of a world at any scale, drawn from its cells and tileset as the game draws them: the maker page's picture, never larger than the view it fills.
#ifndef WENDRAKE_TOOLS_COMMON_GWORLDPICTURE_H
#define WENDRAKE_TOOLS_COMMON_GWORLDPICTURE_H

#include <cstdint>
#include <vector>

#include "world/GArea.h"
#include "world/GTile.h"

// A copy of a loaded area's tiles and tileset, so that the area itself may go.
// Each picture pixel shows the world pixel under its centre (nearest
// neighbour, so that tiles stay sharp at every zoom): a tile the game draws
// shows its tileset cell as GMap::Render blits it, one it leaves undrawn
// (kind 0, an index naming no cell, a cell cut short by a ragged tileset, a
// tile a short map file lacks) shows EmptyColour, as wendrake-render shows
// it, and pixels beyond the world are see-through. World pixels and world
// tiles (world pixels / 16) throughout.
class GWorldPicture {
public:
    // What one picture shows: its top-left pixel's top-left corner is world
    // pixel (Left, Top), and each picture pixel is Step world pixels a side.
    struct View {
        double Left = 0, Top = 0;   ///< world pixels
        double Step = 1;            ///< world pixels per picture pixel, > 0
        int Width = 0, Height = 0;  ///< picture pixels
        bool Reach = false;         ///< tint the tiles the player's box touches (SetReach)
    };

    // Drawn as wendrake-render draws the tiles the game leaves undrawn.
    static constexpr std::uint32_t EmptyColour = 0x808080;

    explicit GWorldPicture(GArea& area);

    // The world tiles the player's box touches walking from its start (row
    // by row, Side() x Side(), non-zero for touched); empty for none.
    void SetReach(std::vector<char> touched);

    int Side() const { return TileSide; }  ///< world tiles a side
    // World tile (col, row) as the game read it: {0, 0} where its map has no such tile.
    const GTile& Tile(int col, int row) const { return Cells[static_cast<size_t>(row) * TileSide + col]; }

    // `view` into `rgba`: Width x Height pixels row by row, four bytes each
    // (red, green, blue, alpha: as a canvas's ImageData holds them).
    void Draw(const View& view, std::uint8_t* rgba) const;

private:
    // Where a world pixel column (or row) lies: its tile and the pixel in it;
    // Tile -1 outside the world.
    struct Along {
        int Tile;
        int Pixel;
    };
    std::vector<Along> Sample(double first, double step, int count) const;

    int TileSide = 0;
    std::vector<GTile> Cells;          ///< Side() x Side(), row-major
    std::vector<std::int64_t> Drawn;   ///< per world tile: its cell's first pixel in Sheet, -1 where nothing is drawn
    std::vector<std::uint32_t> Sheet;  ///< the tileset in whole rows of cells, RGBA; 0 (see-through) where it has no pixel
    int SheetWidth = 0;                ///< pixels
    std::vector<char> Touched;         ///< per world tile, as SetReach gave it
};

#endif
