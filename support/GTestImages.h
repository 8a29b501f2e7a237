// GTestImages.h -- small bitmaps for tests, benchmarks and fuzz targets: tilesets of coloured cells, sprite sheets, plain fills.
#ifndef WENDRAKE_SUPPORT_GTESTIMAGES_H
#define WENDRAKE_SUPPORT_GTESTIMAGES_H

#include <cstdint>
#include <string>
#include <vector>

// Every image is a 24-bit BMP (GBitmapWriter); colours are 0xRRGGBB. Each
// writer is false when the file cannot be written.
class GTestImages {
public:
    // Distinct colours for tileset cells, none of them black.
    static std::uint32_t CellColour(int n);
    // The colour of frame (column, row) of a test sprite sheet: never black
    // and never a CellColour (its blue is 0xC0, theirs below).
    static std::uint32_t SheetColour(int column, int row);

    // The pixels of `columns` x `rows` cells of 16 x 16 pixels, cell n
    // (row-major) filled with colours[n]; cells past the list are black.
    static std::vector<std::uint32_t> Tileset(int columns, int rows, const std::vector<std::uint32_t>& colours);
    // The same with cell n in CellColour(n).
    static std::vector<std::uint32_t> Tileset(int columns, int rows);
    // Those tilesets as files.
    static bool WriteTileset(const std::string& file, int columns, int rows, const std::vector<std::uint32_t>& colours);
    static bool WriteTileset(const std::string& file, int columns, int rows);
    // w x h pixels of one colour.
    static bool WriteFilled(const std::string& file, int w, int h, std::uint32_t rgb);
    // `columns` x `rows` frames of frameW x frameH pixels: black (the game's
    // transparent colour) for `border` pixels all round, SheetColour inside.
    static bool WriteSpriteSheet(const std::string& file, int frameW, int frameH, int columns, int rows, int border);
};

#endif
