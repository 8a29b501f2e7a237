// GTilesetChart.cpp -- the chart's layout, its digits (a 3 x 5 pixel font of our own, drawn twice as large) and its frames.
#include "tools/render/GTilesetChart.h"

#include <string>

#include "support/GPixels.h"
#include "world/GMap.h"

namespace {

// Rows of three pixels, top first, the left one in bit 2.
constexpr std::uint8_t Digits[10][5] = {
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
};
constexpr int DigitScale = 2;  // screen pixels per font pixel
constexpr int DigitAdvance = 4 * DigitScale;
constexpr int LabelPadding = 2;  // pixels of black box round the digits

}  // namespace

GTilesetChart::GTilesetChart(const GArea& area, bool blocking) {
    SDL_Surface* Tileset = area.Tileset;
    const int Columns = Tileset->w / TileSize;
    CellCount = GMap::TilesetCells(Tileset);
    const int Rows = (CellCount + Columns - 1) / Columns;
    W = Gap + Columns * Pitch;
    H = Gap + Rows * Pitch;
    Rgb.assign(static_cast<size_t>(W) * H * 3, 0);
    Fill(0, 0, W, H, Ground);

    // How the world uses each cell: bit 1 drawn walkable, bit 2 blocking.
    std::vector<int> Use(static_cast<size_t>(CellCount), 0);
    if (blocking) {
        for (const GMap& Map : area.Maps) {
            for (const GTile& T : Map.Tiles) {
                if (!T.Drawn(CellCount)) continue;
                Use[static_cast<size_t>(T.TileIndex)] |= T.Blocks() ? 2 : 1;
            }
        }
    }

    for (int Cell = 0; Cell < CellCount; Cell++) {
        const int Left = Gap + (Cell % Columns) * Pitch;
        const int Top = Gap + (Cell / Columns) * Pitch;
        for (int Y = 0; Y < TileSize * Scale; Y++) {
            const int SourceY = (Cell / Columns) * TileSize + Y / Scale;
            for (int X = 0; X < TileSize * Scale; X++) {
                const int SourceX = (Cell % Columns) * TileSize + X / Scale;
                Set(Left + X, Top + Y, SourceY < Tileset->h ? GPixels::Get(Tileset, SourceX, SourceY) : 0x808080);
            }
        }
        const int U = Use[static_cast<size_t>(Cell)];
        if (U & 2) {
            const std::uint32_t Colour = U == 2 ? AlwaysBlocking : SometimesBlocking;
            const int Side = TileSize * Scale;
            Fill(Left, Top, Side, FrameWidth, Colour);
            Fill(Left, Top + Side - FrameWidth, Side, FrameWidth, Colour);
            Fill(Left, Top, FrameWidth, Side, Colour);
            Fill(Left + Side - FrameWidth, Top, FrameWidth, Side, Colour);
        }
        Number(Left, Top, Cell);
    }
}

void GTilesetChart::Set(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    std::uint8_t* P = &Rgb[(static_cast<size_t>(y) * W + x) * 3];
    P[0] = static_cast<std::uint8_t>(rgb >> 16);
    P[1] = static_cast<std::uint8_t>(rgb >> 8);
    P[2] = static_cast<std::uint8_t>(rgb);
}

void GTilesetChart::Fill(int x, int y, int w, int h, std::uint32_t rgb) {
    for (int Y = y; Y < y + h; Y++) {
        for (int X = x; X < x + w; X++) Set(X, Y, rgb);
    }
}

// `value` in white on a black box whose top-left is (x, y).
void GTilesetChart::Number(int x, int y, int value) {
    const std::string Text = std::to_string(value);
    const int BoxW = static_cast<int>(Text.size()) * DigitAdvance - DigitScale + 2 * LabelPadding;
    const int BoxH = 5 * DigitScale + 2 * LabelPadding;
    Fill(x, y, BoxW, BoxH, 0x000000);
    for (size_t I = 0; I < Text.size(); I++) {
        const std::uint8_t* Glyph = Digits[Text[I] - '0'];
        const int GlyphX = x + LabelPadding + static_cast<int>(I) * DigitAdvance;
        for (int Row = 0; Row < 5; Row++) {
            for (int Column = 0; Column < 3; Column++) {
                if (!(Glyph[Row] & (4 >> Column))) continue;
                Fill(GlyphX + Column * DigitScale, y + LabelPadding + Row * DigitScale, DigitScale, DigitScale, 0xFFFFFF);
            }
        }
    }
}
