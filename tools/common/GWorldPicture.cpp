// GWorldPicture.cpp -- the world's tiles and tileset copied once, then any view sampled from them pixel by pixel.
#include "tools/common/GWorldPicture.h"

#include <cassert>
#include <cmath>

#include "support/GPixels.h"
#include "world/GMap.h"

namespace {

// A sheet pixel: 0xRRGGBB with this bit set where the tileset has one.
constexpr std::uint32_t HasPixel = 1u << 24;

void Put(std::uint8_t* p, std::uint32_t rgb, std::uint8_t alpha) {
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
    p[3] = alpha;
}

// Half-way towards pure blue, as wendrake-render --reach tints.
std::uint32_t TintedBlue(std::uint32_t rgb) {
    const std::uint32_t R = ((rgb >> 16) & 255) / 2, G = ((rgb >> 8) & 255) / 2, B = ((rgb & 255) + 255) / 2;
    return (R << 16) | (G << 8) | B;
}

}  // namespace

GWorldPicture::GWorldPicture(GArea& area) {
    const int Size = area.GetSize();
    if (Size <= 0 || static_cast<int>(area.Maps.size()) != Size * Size) return;
    TileSide = Size * MapTiles;
    Cells.assign(static_cast<size_t>(TileSide) * TileSide, GTile{});
    Drawn.assign(Cells.size(), -1);

    // The tileset, padded to whole rows of cells: a ragged last row is cut
    // short when the game blits from it, and so shows nothing below its end.
    SDL_Surface* Tileset = area.Tileset;
    const int Columns = Tileset != nullptr ? Tileset->w / TileSize : 0;
    const int TilesetCells = GMap::TilesetCells(Tileset);
    if (Columns > 0) {
        SheetWidth = Tileset->w;
        const int Rows = (Tileset->h + TileSize - 1) / TileSize;
        Sheet.assign(static_cast<size_t>(SheetWidth) * Rows * TileSize, 0);
        std::vector<std::uint8_t> Rgb(static_cast<size_t>(SheetWidth) * 3);
        for (int Y = 0; Y < Tileset->h; Y++) {
            GPixels::GetRow(Tileset, Y, Rgb.data());
            for (int X = 0; X < SheetWidth; X++) {
                const std::uint8_t* P = &Rgb[static_cast<size_t>(X) * 3];
                Sheet[static_cast<size_t>(Y) * SheetWidth + X] = HasPixel | (P[0] << 16) | (P[1] << 8) | P[2];
            }
        }
    }

    for (int Row = 0; Row < TileSide; Row++) {
        for (int Col = 0; Col < TileSide; Col++) {
            const GMap& Map = area.Maps[static_cast<size_t>(Row / MapTiles) * Size + Col / MapTiles];
            const size_t Id = static_cast<size_t>(Row % MapTiles) * MapTiles + Col % MapTiles;
            if (Id >= Map.Tiles.size()) continue;  // a short map file: the game draws nothing there
            const size_t At = static_cast<size_t>(Row) * TileSide + Col;
            const GTile& Tile = Map.Tiles[Id];
            Cells[At] = Tile;
            if (!Tile.Drawn(TilesetCells)) continue;
            Drawn[At] = static_cast<std::int64_t>(Tile.TileIndex / Columns) * TileSize * SheetWidth +
                        static_cast<std::int64_t>(Tile.TileIndex % Columns) * TileSize;
        }
    }
}

void GWorldPicture::SetReach(std::vector<char> touched) {
    assert(touched.empty() || touched.size() == Cells.size());
    Touched = std::move(touched);
}

// The world pixel under the centre of each of `count` picture pixels along one axis.
std::vector<GWorldPicture::Along> GWorldPicture::Sample(double first, double step, int count) const {
    std::vector<Along> At(static_cast<size_t>(count > 0 ? count : 0));
    const double WorldPixels = static_cast<double>(TileSide) * TileSize;
    for (int I = 0; I < count; I++) {
        const double P = std::floor(first + (I + 0.5) * step);
        if (P < 0 || P >= WorldPixels) {
            At[static_cast<size_t>(I)] = {-1, 0};
            continue;
        }
        const int Pixel = static_cast<int>(P);
        At[static_cast<size_t>(I)] = {Pixel / TileSize, Pixel % TileSize};
    }
    return At;
}

void GWorldPicture::Draw(const View& view, std::uint8_t* rgba) const {
    assert(view.Step > 0 && view.Width >= 0 && view.Height >= 0);
    const std::vector<Along> Xs = Sample(view.Left, view.Step, view.Width);
    const std::vector<Along> Ys = Sample(view.Top, view.Step, view.Height);
    const bool Reach = view.Reach && !Touched.empty();
    std::uint8_t* P = rgba;
    for (const Along& Y : Ys) {
        for (const Along& X : Xs) {
            if (X.Tile < 0 || Y.Tile < 0) {
                Put(P, 0, 0);
                P += 4;
                continue;
            }
            const size_t At = static_cast<size_t>(Y.Tile) * TileSide + X.Tile;
            std::uint32_t Rgb = EmptyColour;
            if (Drawn[At] >= 0) {
                const std::uint32_t S = Sheet[static_cast<size_t>(Drawn[At] + static_cast<std::int64_t>(Y.Pixel) * SheetWidth + X.Pixel)];
                if (S & HasPixel) Rgb = S & 0xFFFFFF;
            }
            if (Reach && Touched[At]) Rgb = TintedBlue(Rgb);
            Put(P, Rgb, 255);
            P += 4;
        }
    }
}
