// GTestImages.cpp -- the test bitmaps, painted into plain pixels and saved.
#include "support/GTestImages.h"

#include "support/GBitmapWriter.h"
#include "world/GTile.h"

std::uint32_t GTestImages::CellColour(int n) {
    return 0x102030u + static_cast<std::uint32_t>(n) * 0x0A1F07u;
}

std::uint32_t GTestImages::SheetColour(int column, int row) {
    return (std::uint32_t(0x40 + column * 0x18) << 16) | (std::uint32_t(0x40 + row * 0x30) << 8) | 0xC0u;
}

std::vector<std::uint32_t> GTestImages::Tileset(int columns, int rows, const std::vector<std::uint32_t>& colours) {
    const int W = columns * TileSize, H = rows * TileSize;
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(W) * H, 0);
    for (int Y = 0; Y < H; Y++) {
        for (int X = 0; X < W; X++) {
            const size_t Cell = static_cast<size_t>((Y / TileSize) * columns + X / TileSize);
            if (Cell < colours.size()) Pixels[static_cast<size_t>(Y) * W + X] = colours[Cell];
        }
    }
    return Pixels;
}

std::vector<std::uint32_t> GTestImages::Tileset(int columns, int rows) {
    std::vector<std::uint32_t> Colours;
    for (int N = 0; N < columns * rows; N++) Colours.push_back(CellColour(N));
    return Tileset(columns, rows, Colours);
}

bool GTestImages::WriteTileset(const std::string& file, int columns, int rows, const std::vector<std::uint32_t>& colours) {
    return GBitmapWriter::Save(file, columns * TileSize, rows * TileSize, Tileset(columns, rows, colours));
}

bool GTestImages::WriteTileset(const std::string& file, int columns, int rows) {
    return GBitmapWriter::Save(file, columns * TileSize, rows * TileSize, Tileset(columns, rows));
}

bool GTestImages::WriteFilled(const std::string& file, int w, int h, std::uint32_t rgb) {
    return GBitmapWriter::Save(file, w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb));
}

bool GTestImages::WriteSpriteSheet(const std::string& file, int frameW, int frameH, int columns, int rows, int border) {
    const int W = frameW * columns, H = frameH * rows;
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(W) * H, 0);
    for (int Y = 0; Y < H; Y++) {
        for (int X = 0; X < W; X++) {
            const int Fx = X % frameW, Fy = Y % frameH;
            if (Fx >= border && Fx < frameW - border && Fy >= border && Fy < frameH - border) {
                Pixels[static_cast<size_t>(Y) * W + X] = SheetColour(X / frameW, Y / frameH);
            }
        }
    }
    return GBitmapWriter::Save(file, W, H, Pixels);
}
