// GTilesetCutter.cpp -- the tilesets' checks, their images' sizes read from their headers before decoding, and each tile's pixels with its see-through ones.
#include "tools/import/GTilesetCutter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/import/GImportWords.h"
#include "tools/import/GTilesetImage.h"
#include "platform/GSurface.h"
#include "support/GPixels.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

namespace {

// The most cells the game's tileset can hold: its largest bitmap in 16 x 16 cells.
constexpr long long MaxCells = GSurface::MaxBitmapPixels / GTilesetCutter::CellPixels;
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The tileset's image, read through `files`: its first bytes tell its
// format and size (GTilesetImage), and only then is as much of it read as an
// image of that size can need, and decoded; a file of a gigabyte that is no
// image is refused after its first 64 bytes.
SurfacePtr LoadImage(const GTiledFiles& files, const GTiledTileset& tileset) {
    const std::string& File = tileset.Image;
    const std::string Whose = "the image of tileset " + GWords::Quoted(tileset.Name);
    std::string Why;
    if (!files.Readable(File, Why)) throw GToolError("", GTiledFiles::Names(tileset.File, tileset.ImageSource, File, Why));
    const GTilesetImage::Header Head = GTilesetImage::Look(files.ReadStart(File, GTilesetImage::HeadBytes), File, Whose);
    const unsigned long long Most = GTilesetImage::MostBytes(Head);
    std::string Bytes = files.ReadStart(File, Most + 1);
    const bool Cut = Bytes.size() > Most;
    if (Cut) Bytes.resize(static_cast<size_t>(Most));
    return SurfacePtr(GTilesetImage::Decode(Bytes, File, Whose, Cut));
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
        if (Source.TileWidth != map.TileWidth || Source.TileHeight != map.TileHeight) {
            const std::string Map = std::to_string(map.TileWidth) + " x " + std::to_string(map.TileHeight);
            throw GToolError(Source.File, Name + " has " + std::to_string(Source.TileWidth) + " x " +
                                              std::to_string(Source.TileHeight) + " pixel tiles; the map's tiles are " + Map +
                                              ": make it from an image of " + Map + " tiles");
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

long long GTilesetCutter::Set::CellOf(long long local, long long subX, long long subY) const {
    if (TileCells == 1) return FirstCell + local;
    const long long Across = Columns * TileCells;  // cells a row of the tileset's image holds
    return FirstCell + ((local / Columns) * TileCells + subY) * Across + (local % Columns) * TileCells + subX;
}

// One image is decoded at a time and freed once its tiles are cut (a
// tileset that names the same file as the one before it uses the same
// decoded image), so that forty tilesets on one large image take the memory
// of one.
std::vector<GTilesetCutter::Set> GTilesetCutter::Cut(const GTiledMap& map, int scale, const GTiledFiles& files,
                                                     std::vector<std::uint32_t>& cells) {
    std::vector<Set> Sets = CheckTilesets(map);
    // Tiles are square (the map's, GPlacement::ScaleOf) and whole cells at `scale`.
    const long long Side = map.TileWidth;
    const long long K = Side * scale / TileSize;
    SurfacePtr Image;
    std::string ImageFile;
    long long Total = 0;
    cells.clear();
    for (Set& One : Sets) {
        const GTiledTileset& Source = *One.Source;
        if (!Image || ImageFile != Source.Image) {
            Image.reset();
            Image = LoadImage(files, Source);
            ImageFile = Source.Image;
        }
        // Every number is from the file, each at most GTiledValues::MaxWhole
        // and margin and spacing not negative (CheckTilesets), so none of
        // these sums and products can overflow.
        const long long Step = Side + Source.Spacing;
        const long long FitColumns = Image->w >= Source.Margin + Side ? (Image->w - Source.Margin - Side) / Step + 1 : 0;
        const long long FitRows = Image->h >= Source.Margin + Side ? (Image->h - Source.Margin - Side) / Step + 1 : 0;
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
        One.TileCells = K;
        // Rows and Columns are at most the image's pixels, K at most
        // GPlacement::MaxTilePixels: no product here overflows.
        One.Cells = K == 1 ? One.Count : Rows * One.Columns * K * K;
        Total += One.Cells;
        if (Total > MaxCells) {
            throw GToolError(Source.File, "the tilesets hold more than " + std::to_string(MaxCells) + (K == 1 ? " tiles" : " cells") +
                                              ", the most the game's tileset can hold");
        }

        cells.resize(static_cast<size_t>(Total) * CellPixels, 0);
        if (SDL_MUSTLOCK(Image.get())) SDL_LockSurface(Image.get());
        for (long long T = 0; T < One.Count; T++) {
            // Inside the image: the checks above hold every tile within it.
            const int SrcX = static_cast<int>(Source.Margin + (T % One.Columns) * Step);
            const int SrcY = static_cast<int>(Source.Margin + (T / One.Columns) * Step);
            for (long long SubY = 0; SubY < K; SubY++) {
                for (long long SubX = 0; SubX < K; SubX++) {
                    std::uint32_t* Cell = &cells[static_cast<size_t>(One.CellOf(T, SubX, SubY)) * CellPixels];
                    // Nearest neighbour: world pixel P of the tile shows its pixel P / scale.
                    for (int Y = 0; Y < TileSize; Y++) {
                        const int FromY = SrcY + static_cast<int>((SubY * TileSize + Y) / scale);
                        for (int X = 0; X < TileSize; X++) {
                            const int FromX = SrcX + static_cast<int>((SubX * TileSize + X) / scale);
                            Cell[Y * TileSize + X] = PixelRgba(Image.get(), FromX, FromY, Source);
                        }
                    }
                }
            }
        }
        if (SDL_MUSTLOCK(Image.get())) SDL_UnlockSurface(Image.get());
    }
    if (Total == 0) throw GToolError(Sets.front().Source->File, "the map's tilesets hold no tiles");
    return Sets;
}
