// GTilesetCutter.cpp -- the tilesets' checks, their images' sizes read from their headers before decoding, and each tile's pixels with its see-through ones.
#include "tools/import/GTilesetCutter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/import/GImportWords.h"
#include "platform/GSurface.h"
#include "support/GPixels.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

namespace {

// The most cells the game's tileset can hold: its largest bitmap in 16 x 16 cells.
constexpr long long MaxCells = GSurface::MaxBitmapPixels / GTilesetCutter::CellPixels;
// Source images larger than this are refused before SDL_image decodes them.
constexpr long long MaxImagePixels = GSurface::MaxBitmapPixels * 4;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Width and height from a PNG's or BMP's header, so that an image claiming
// to be enormous is refused before it is decoded; false for other formats.
bool HeaderSize(const GTiledFiles& files, const std::string& file, long long& w, long long& h) {
    const std::string Bytes = files.Head(file, 26);
    if (Bytes.size() < 26) return false;
    const auto* Head = reinterpret_cast<const unsigned char*>(Bytes.data());
    auto Big = [&](int at) {
        return (static_cast<long long>(Head[at]) << 24) | (Head[at + 1] << 16) | (Head[at + 2] << 8) | Head[at + 3];
    };
    auto Little = [&](int at) {
        const std::int32_t V = std::int32_t(std::uint32_t(Head[at]) | (std::uint32_t(Head[at + 1]) << 8) |
                                            (std::uint32_t(Head[at + 2]) << 16) | (std::uint32_t(Head[at + 3]) << 24));
        return std::llabs(V);
    };
    if (std::memcmp(Head, "\x89PNG\r\n\x1a\n", 8) == 0) {
        w = Big(16);
        h = Big(20);
        return true;
    }
    if (Head[0] == 'B' && Head[1] == 'M' && Little(14) >= 40) {
        w = Little(18);
        h = Little(22);
        return true;
    }
    return false;
}

SurfacePtr LoadImage(const GTiledFiles& files, const GTiledTileset& tileset) {
    const std::string& File = tileset.Image;
    const std::string Whose = "the image of tileset " + GWords::Quoted(tileset.Name);
    std::string Why;
    if (!files.Readable(File, Why)) throw GToolError(File, "cannot read " + Whose + ": " + Why);
    long long W = 0, H = 0;
    if (HeaderSize(files, File, W, H) && W * H > MaxImagePixels) {
        throw GToolError(File, Whose + " is " + std::to_string(W) + " x " + std::to_string(H) +
                                   " pixels, more than the importer reads (" + std::to_string(MaxImagePixels) + " in all)");
    }
    SurfacePtr Image(files.LoadImage(File));
    if (!Image) throw GToolError(File, Whose + " is not an image SDL_image reads (" + IMG_GetError() + ")");
    return Image;
}

// Pixel (x, y) as 0xAARRGGBB: see-through where the image says so (alpha, a
// colour key it carries) or the tileset's transparent colour is.
std::uint32_t PixelRgba(SDL_Surface* image, int x, int y, const GTiledTileset& tileset) {
    const SDL_PixelFormat* Format = image->format;
    const Uint32 Raw = GPixels::Raw(image, x, y);
    Uint8 R = 0, G = 0, B = 0, A = 255;
    SDL_GetRGBA(Raw, const_cast<SDL_PixelFormat*>(Format), &R, &G, &B, &A);
    if ((image->flags & SDL_SRCCOLORKEY) && Raw == Format->colorkey) A = 0;
    const std::uint32_t Rgb = (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) | B;
    if (tileset.HasTransparentColour && Rgb == tileset.TransparentColour) A = 0;
    return (std::uint32_t(A) << 24) | Rgb;
}

std::vector<GTilesetCutter::Set> CheckTilesets(const GTiledMap& map) {
    if (map.Tilesets.empty()) throw GToolError(map.File, "the map has no tileset");
    std::vector<GTilesetCutter::Set> Sets;
    for (const GTiledTileset& Source : map.Tilesets) {
        const std::string Name = "tileset " + GWords::Quoted(Source.Name);
        if (Source.FirstGid < 1) throw GToolError(Source.File, Name + ": firstgid must be 1 or more");
        if (Source.TileWidth != TileSize || Source.TileHeight != TileSize) {
            throw GToolError(Source.File, Name + " has " + std::to_string(Source.TileWidth) + " x " +
                                              std::to_string(Source.TileHeight) +
                                              " pixel tiles; the game's tiles are " + GImportWords::GameTiles() +
                                              ": make it from an image of " + GImportWords::GameTiles() + " tiles");
        }
        if (Source.Image.empty()) {
            throw GToolError(Source.File, Name + " is a collection of images; the game needs one tileset image: make it Based on Tileset Image");
        }
        if (Source.Margin < 0 || Source.Spacing < 0) {
            throw GToolError(Source.File, Name + ": margin and spacing cannot be negative");
        }
        GTilesetCutter::Set One;
        One.Source = &Source;
        Sets.push_back(One);
    }
    std::sort(Sets.begin(), Sets.end(),
              [](const GTilesetCutter::Set& A, const GTilesetCutter::Set& B) { return A.Source->FirstGid < B.Source->FirstGid; });
    for (size_t I = 1; I < Sets.size(); I++) {
        if (Sets[I].Source->FirstGid == Sets[I - 1].Source->FirstGid) {
            throw GToolError(map.File, "tilesets " + GWords::Quoted(Sets[I - 1].Source->Name) + " and " +
                                           GWords::Quoted(Sets[I].Source->Name) + " have the same firstgid");
        }
    }
    return Sets;
}

}  // namespace

std::vector<GTilesetCutter::Set> GTilesetCutter::Cut(const GTiledMap& map, const GTiledFiles& files,
                                                     std::vector<std::uint32_t>& cells) {
    std::vector<Set> Sets = CheckTilesets(map);
    std::vector<SurfacePtr> Images;
    long long Total = 0;
    for (Set& One : Sets) {
        const GTiledTileset& Source = *One.Source;
        Images.push_back(LoadImage(files, Source));
        SDL_Surface* Image = Images.back().get();
        const long long Step = TileSize + Source.Spacing;
        const long long FitColumns = Image->w >= Source.Margin + TileSize ? (Image->w - Source.Margin - TileSize) / Step + 1 : 0;
        const long long FitRows = Image->h >= Source.Margin + TileSize ? (Image->h - Source.Margin - TileSize) / Step + 1 : 0;
        One.Columns = Source.Columns > 0 ? Source.Columns : FitColumns;
        One.Count = Source.TileCount > 0 ? Source.TileCount : One.Columns * FitRows;
        const long long Rows = One.Columns > 0 ? (One.Count + One.Columns - 1) / One.Columns : 0;
        if (One.Count > 0 && (One.Columns <= 0 || One.Columns > FitColumns || Rows > FitRows)) {
            const std::string TooSmall = "the image is " + std::to_string(Image->w) + " x " +
                                         std::to_string(Image->h) + " pixels, too small for ";
            if (One.Columns <= 0) {
                throw GToolError(Source.Image, TooSmall + "one tile of tileset " + GWords::Quoted(Source.Name) +
                                                   " (margin " + std::to_string(Source.Margin) + ")");
            }
            throw GToolError(Source.Image, TooSmall + "tileset " + GWords::Quoted(Source.Name) + " (" +
                                               std::to_string(One.Count) + " tiles in " +
                                               std::to_string(One.Columns) + " columns)");
        }
        One.FirstCell = Total;
        Total += One.Count;
        if (Total > MaxCells) {
            throw GToolError(Source.File, "the tilesets hold more than " + std::to_string(MaxCells) +
                                              " tiles, the most the game's tileset can hold");
        }
    }
    if (Total == 0) throw GToolError(Sets.front().Source->File, "the map's tilesets hold no tiles");

    cells.assign(static_cast<size_t>(Total) * CellPixels, 0);
    for (size_t S = 0; S < Sets.size(); S++) {
        const Set& One = Sets[S];
        SDL_Surface* Image = Images[S].get();
        if (SDL_MUSTLOCK(Image)) SDL_LockSurface(Image);
        for (long long T = 0; T < One.Count; T++) {
            const int SrcX = static_cast<int>(One.Source->Margin + (T % One.Columns) * (TileSize + One.Source->Spacing));
            const int SrcY = static_cast<int>(One.Source->Margin + (T / One.Columns) * (TileSize + One.Source->Spacing));
            std::uint32_t* Cell = &cells[static_cast<size_t>(One.FirstCell + T) * CellPixels];
            for (int Y = 0; Y < TileSize; Y++) {
                for (int X = 0; X < TileSize; X++) Cell[Y * TileSize + X] = PixelRgba(Image, SrcX + X, SrcY + Y, *One.Source);
            }
        }
        if (SDL_MUSTLOCK(Image)) SDL_UnlockSurface(Image);
    }
    return Sets;
}
