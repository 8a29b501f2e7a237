// GWorldBuilder.cpp -- checks, layer and tileset rules, stacks of tiles, the map's place in the world, and the conversion to map cells and a tileset bitmap.
#include "GWorldBuilder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "GTiledReader.h"
#include "platform/GSurface.h"
#include "support/GPixels.h"
#include "support/GToolError.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GTile.h"
#include "world/GWorldLayout.h"
#include "tools/common/GWords.h"

namespace {

constexpr int CellPixels = TileSize * TileSize;
// The world tile where the player's box has its top-left corner when the
// game begins.
constexpr int StartColumn = GWorldLayout::StartX / TileSize;
constexpr int StartRow = GWorldLayout::StartY / TileSize;
// The most cells the game's tileset can hold: its largest bitmap in 16 x 16 cells.
constexpr long long MaxCells = GSurface::MaxBitmapPixels / CellPixels;
// Source images larger than this are refused before SDL_image decodes them.
constexpr long long MaxImagePixels = GSurface::MaxBitmapPixels * 4;

// "16 x 16": the game's tile, as the messages name it.
std::string GameTiles() { return std::to_string(TileSize) + " x " + std::to_string(TileSize); }
// "64 x 64 maps (2560 tiles a side)": the game's largest world.
std::string LargestWorld() {
    return std::to_string(GArea::MaxSize) + " x " + std::to_string(GArea::MaxSize) + " maps (" +
           std::to_string(GArea::MaxSize * MapTiles) + " tiles a side)";
}
std::string At(long long x, long long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string Lower(std::string text) {
    for (char& C : text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return text;
}

// A tileset as the builder uses it: its place in the game's tileset, its
// cells' pixels and its tiles' kinds.
struct Tileset {
    const GTiledTileset* Source = nullptr;
    long long Columns = 0;
    long long Count = 0;
    long long FirstCell = 0;  ///< game tileset cell of this tileset's tile 0
    std::vector<int> Kinds;   ///< kind of each tile; ordinary where none is given
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Width and height from a PNG's or BMP's header, so that an image claiming
// to be enormous is refused before it is decoded; false for other formats.
bool HeaderSize(const std::string& file, long long& w, long long& h) {
    std::ifstream In(file, std::ios::binary);
    unsigned char Head[26] = {};
    In.read(reinterpret_cast<char*>(Head), sizeof Head);
    if (In.gcount() < static_cast<std::streamsize>(sizeof Head)) return false;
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

SurfacePtr LoadImage(const GTiledTileset& tileset) {
    const std::string& File = tileset.Image;
    const std::string Whose = "the image of tileset " + GWords::Quoted(tileset.Name);
    std::string Why;
    if (!GTiledReader::IsReadable(File, Why)) throw GToolError(File, "cannot read " + Whose + ": " + Why);
    long long W = 0, H = 0;
    if (HeaderSize(File, W, H) && W * H > MaxImagePixels) {
        throw GToolError(File, Whose + " is " + std::to_string(W) + " x " + std::to_string(H) +
                                   " pixels, more than the importer reads (" + std::to_string(MaxImagePixels) + " in all)");
    }
    SurfacePtr Image(IMG_Load(File.c_str()));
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

void CheckMap(const GTiledMap& map) {
    const std::string& File = map.File;
    if (map.Orientation != "orthogonal") {
        throw GToolError(File, "the map is " + map.Orientation + "; the game draws orthogonal maps only: set Orientation to Orthogonal in Map Properties");
    }
    if (map.Infinite) {
        throw GToolError(File, "the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties");
    }
    if (map.TileWidth != TileSize || map.TileHeight != TileSize) {
        throw GToolError(File, "the map's tiles are " + std::to_string(map.TileWidth) + " x " +
                                   std::to_string(map.TileHeight) + " pixels; the game's tiles are " + GameTiles() +
                                   ": set Tile Width and Height to " + std::to_string(TileSize) + " in Map Properties");
    }
    const std::string Dimensions = std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles";
    if (map.Width < 1 || map.Height < 1) throw GToolError(File, "the map is " + Dimensions + "; it holds no cells");
    if (!GTiledReader::SizeReadable(map)) {
        throw GToolError(File, "the map is " + Dimensions + "; the game takes at most " + LargestWorld());
    }
}

// The layers the game draws, bottom first, and every "collision" layer.
struct Layers {
    std::vector<const GTiledLayer*> Drawn;
    std::vector<const GTiledLayer*> Collision;
};

Layers PickLayers(const GTiledMap& map, std::vector<std::string>& skipped) {
    Layers Picked;
    bool AnyDrawing = false;
    for (const GTiledLayer& Layer : map.Layers) {
        if (Lower(Layer.Name) == "collision") {
            Picked.Collision.push_back(&Layer);
            continue;
        }
        AnyDrawing = true;
        if (!Layer.Visible) {
            skipped.push_back("layer " + GWords::Quoted(Layer.Name) + " is hidden: the game draws only what Tiled shows");
        } else if (Layer.Opacity <= 0) {
            skipped.push_back("layer " + GWords::Quoted(Layer.Name) + " is fully transparent: nothing of it shows");
        } else {
            Picked.Drawn.push_back(&Layer);
        }
    }
    if (!AnyDrawing) throw GToolError(map.File, "the map has no tile layer to draw");
    if (Picked.Drawn.empty()) throw GToolError(map.File, "the map's tile layers are all hidden: show the ones to draw");
    std::vector<const GTiledLayer*> Used = Picked.Drawn;
    Used.insert(Used.end(), Picked.Collision.begin(), Picked.Collision.end());
    for (const GTiledLayer* Layer : Used) {
        if (Layer->Width != map.Width || Layer->Height != map.Height) {
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + " is " + std::to_string(Layer->Width) + " x " +
                                           std::to_string(Layer->Height) + " tiles; the map is " +
                                           std::to_string(map.Width) + " x " + std::to_string(map.Height));
        }
        const size_t Cells = static_cast<size_t>(map.Width * map.Height);
        if (Layer->Gids.size() != Cells) {
            const std::string Held = Layer->Gids.size() > Cells ? "more than " + std::to_string(Cells)
                                                                : std::to_string(Layer->Gids.size());
            throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + " has " + Held + " cells; a " +
                                           std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                                           " map has " + std::to_string(Cells));
        }
    }
    return Picked;
}

std::vector<Tileset> CheckTilesets(const GTiledMap& map) {
    if (map.Tilesets.empty()) throw GToolError(map.File, "the map has no tileset");
    std::vector<Tileset> Sets;
    for (const GTiledTileset& Source : map.Tilesets) {
        const std::string Name = "tileset " + GWords::Quoted(Source.Name);
        if (Source.FirstGid < 1) throw GToolError(Source.File, Name + ": firstgid must be 1 or more");
        if (Source.TileWidth != TileSize || Source.TileHeight != TileSize) {
            throw GToolError(Source.File, Name + " has " + std::to_string(Source.TileWidth) + " x " +
                                              std::to_string(Source.TileHeight) +
                                              " pixel tiles; the game's tiles are " + GameTiles() +
                                              ": make it from an image of " + GameTiles() + " tiles");
        }
        if (Source.Image.empty()) {
            throw GToolError(Source.File, Name + " is a collection of images; the game needs one tileset image: make it Based on Tileset Image");
        }
        if (Source.Margin < 0 || Source.Spacing < 0) {
            throw GToolError(Source.File, Name + ": margin and spacing cannot be negative");
        }
        Tileset Set;
        Set.Source = &Source;
        Sets.push_back(Set);
    }
    std::sort(Sets.begin(), Sets.end(),
              [](const Tileset& A, const Tileset& B) { return A.Source->FirstGid < B.Source->FirstGid; });
    for (size_t I = 1; I < Sets.size(); I++) {
        if (Sets[I].Source->FirstGid == Sets[I - 1].Source->FirstGid) {
            throw GToolError(map.File, "tilesets " + GWords::Quoted(Sets[I - 1].Source->Name) + " and " +
                                           GWords::Quoted(Sets[I].Source->Name) + " have the same firstgid");
        }
    }
    return Sets;
}

// Every tileset's cells as 0xAARRGGBB, 256 pixels a cell, in the game's
// order: the tilesets one after the other in firstgid order. Margin and
// spacing are honoured as Tiled lays them out.
std::vector<std::uint32_t> CutTilesets(std::vector<Tileset>& sets) {
    std::vector<SurfacePtr> Images;
    long long Total = 0;
    for (Tileset& Set : sets) {
        const GTiledTileset& Source = *Set.Source;
        Images.push_back(LoadImage(Source));
        SDL_Surface* Image = Images.back().get();
        const long long Step = TileSize + Source.Spacing;
        const long long FitColumns = Image->w >= Source.Margin + TileSize ? (Image->w - Source.Margin - TileSize) / Step + 1 : 0;
        const long long FitRows = Image->h >= Source.Margin + TileSize ? (Image->h - Source.Margin - TileSize) / Step + 1 : 0;
        Set.Columns = Source.Columns > 0 ? Source.Columns : FitColumns;
        Set.Count = Source.TileCount > 0 ? Source.TileCount : Set.Columns * FitRows;
        const long long Rows = Set.Columns > 0 ? (Set.Count + Set.Columns - 1) / Set.Columns : 0;
        if (Set.Count > 0 && (Set.Columns <= 0 || Set.Columns > FitColumns || Rows > FitRows)) {
            const std::string TooSmall = "the image is " + std::to_string(Image->w) + " x " +
                                         std::to_string(Image->h) + " pixels, too small for ";
            if (Set.Columns <= 0) {
                throw GToolError(Source.Image, TooSmall + "one tile of tileset " + GWords::Quoted(Source.Name) +
                                                   " (margin " + std::to_string(Source.Margin) + ")");
            }
            throw GToolError(Source.Image, TooSmall + "tileset " + GWords::Quoted(Source.Name) + " (" +
                                               std::to_string(Set.Count) + " tiles in " +
                                               std::to_string(Set.Columns) + " columns)");
        }
        Set.FirstCell = Total;
        Total += Set.Count;
        if (Total > MaxCells) {
            throw GToolError(Source.File, "the tilesets hold more than " + std::to_string(MaxCells) +
                                              " tiles, the most the game's tileset can hold");
        }
    }
    if (Total == 0) throw GToolError(sets.front().Source->File, "the map's tilesets hold no tiles");

    std::vector<std::uint32_t> Cells(static_cast<size_t>(Total) * CellPixels, 0);
    for (size_t S = 0; S < sets.size(); S++) {
        const Tileset& Set = sets[S];
        SDL_Surface* Image = Images[S].get();
        if (SDL_MUSTLOCK(Image)) SDL_LockSurface(Image);
        for (long long T = 0; T < Set.Count; T++) {
            const int SrcX = static_cast<int>(Set.Source->Margin + (T % Set.Columns) * (TileSize + Set.Source->Spacing));
            const int SrcY = static_cast<int>(Set.Source->Margin + (T / Set.Columns) * (TileSize + Set.Source->Spacing));
            std::uint32_t* Cell = &Cells[static_cast<size_t>(Set.FirstCell + T) * CellPixels];
            for (int Y = 0; Y < TileSize; Y++) {
                for (int X = 0; X < TileSize; X++) Cell[Y * TileSize + X] = PixelRgba(Image, SrcX + X, SrcY + Y, *Set.Source);
            }
        }
        if (SDL_MUSTLOCK(Image)) SDL_UnlockSurface(Image);
    }
    return Cells;
}

void ReadKinds(std::vector<Tileset>& sets) {
    for (Tileset& Set : sets) {
        Set.Kinds.assign(static_cast<size_t>(Set.Count), TileKindOrdinary);
        for (const auto& [Id, Text] : Set.Source->Kinds) {
            long long Kind = -1;
            if (!GTiledReader::ParseWhole(Text, Kind) || !GTile::NamedKind(Kind)) {
                throw GToolError(Set.Source->File, "tileset " + GWords::Quoted(Set.Source->Name) + ": tile " +
                                                       std::to_string(Id) + " has kind " + GWords::Quoted(Text) +
                                                       "; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)");
            }
            if (Id >= 0 && Id < Set.Count) Set.Kinds[static_cast<size_t>(Id)] = static_cast<int>(Kind);
        }
    }
}

// Refused as soon as the count is known to be too high, before the stacks
// of a large map take their memory.
[[noreturn]] void TooManyCells(const GTiledMap& map, long long tiles, size_t composites) {
    throw GToolError(map.File, "the map's " + std::to_string(tiles) +
                                   " tiles and its distinct stacks, flipped or see-through "
                                   "tiles (" +
                                   std::to_string(composites) + " so far) make more tileset cells than the " +
                                   std::to_string(MaxCells) + " the game's tileset can hold: use fewer distinct combinations");
}

// A tile as drawn in one cell of one layer.
struct Drawn {
    std::uint32_t Cell;   ///< the game tileset cell of its image (an animated tile's first frame)
    std::uint32_t Flips;  ///< its flip flags (horizontal, vertical, diagonal)
    int Alpha;            ///< its layer's opacity, 0 to 255
    int Kind;             ///< its own kind
};

// Finds the tileset of a global tile id and what the game draws for it.
class Tiles {
public:
    explicit Tiles(const std::vector<Tileset>& sets) : Sets(sets) {}

    // False when no tileset holds `gid` (flags already removed).
    bool Find(std::uint32_t gid, const Tileset*& set, long long& local) const {
        set = nullptr;
        for (const Tileset& Candidate : Sets) {
            if (Candidate.Source->FirstGid <= gid) set = &Candidate;
        }
        if (set == nullptr) return false;
        local = gid - set->Source->FirstGid;
        return local < set->Count;
    }

    // The cell drawn for tile `local` of `set`: its own, or its animation's
    // first frame; false when that frame is not in the tileset.
    static bool DrawnCell(const Tileset& set, long long local, std::uint32_t& cell, bool& animated) {
        const auto Frame = set.Source->FirstFrames.find(local);
        animated = Frame != set.Source->FirstFrames.end();
        const long long Shown = animated ? Frame->second : local;
        if (Shown < 0 || Shown >= set.Count) return false;
        cell = static_cast<std::uint32_t>(set.FirstCell + Shown);
        return true;
    }

private:
    const std::vector<Tileset>& Sets;
};

// Pixel (x, y) of a cell drawn with Tiled's flips: the diagonal flip (x and y
// swapped) first, then the horizontal, then the vertical. Returns the
// source pixel's offset in the cell.
int FlippedPixel(int x, int y, std::uint32_t flips) {
    if (flips & GidFlipVertical) y = TileSize - 1 - y;
    if (flips & GidFlipHorizontal) x = TileSize - 1 - x;
    if (flips & GidFlipDiagonal) std::swap(x, y);
    return y * TileSize + x;
}

// A stack of tiles drawn bottom to top over black, as 0xRRGGBB: each pixel
// blended by its own alpha times its layer's opacity. A single opaque tile
// comes out as its pixels over black.
void Composite(const std::vector<Drawn>& stack, const std::vector<std::uint32_t>& cells, std::uint32_t* out) {
    for (int P = 0; P < CellPixels; P++) {
        std::uint32_t R = 0, G = 0, B = 0;
        for (const Drawn& D : stack) {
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

// The first cell (map tiles) of something counted, and how many there are.
struct Tally {
    long long Count = 0;
    long long X = 0, Y = 0;
    std::string Layer;
    void Add(long long x, long long y, const std::string& layer = "") {
        if (Count++ == 0) {
            X = x;
            Y = y;
            Layer = layer;
        }
    }
};

}  // namespace

GWorld GWorldBuilder::Build(const GTiledMap& map, const Options& options) {
    CheckMap(map);
    GWorld World;
    World.Skipped = map.Skipped;
    const Layers Picked = PickLayers(map, World.Skipped);
    std::vector<Tileset> Sets = CheckTilesets(map);
    const std::vector<std::uint32_t> BaseCells = CutTilesets(Sets);
    ReadKinds(Sets);
    const Tiles Lookup(Sets);
    const long long BaseCount = static_cast<long long>(BaseCells.size() / CellPixels);

    // The fill cell: one of the map's own tiles, or (later, when needed) a
    // plain dark cell after every other.
    long long FillCell = -1;
    if (options.FillGid != 0) {
        const Tileset* Set = nullptr;
        long long Local = 0;
        std::uint32_t Cell = 0;
        bool Animated = false;
        if (options.FillGid < 0 || options.FillGid > 0xFFFFFFFFLL || (options.FillGid & GidFlagBits) != 0 ||
            !Lookup.Find(static_cast<std::uint32_t>(options.FillGid), Set, Local) || !Tiles::DrawnCell(*Set, Local, Cell, Animated)) {
            throw GToolError(map.File, "--fill " + std::to_string(options.FillGid) + " is no tile of the map's tilesets");
        }
        FillCell = Cell;
    }

    // Where the map lies in the world: moved right and down so that the
    // start object's tile lands where the player begins.
    long long Left = 0, Top = 0;
    if (!map.Starts.empty()) {
        const GTiledStart& Start = map.Starts.front();
        // Any number may stand in the file: one far outside the map (or not
        // a number at all) is simply outside it.
        auto TileOf = [](double pixels) {
            return std::isfinite(pixels) && std::fabs(pixels) < 1e9 ? static_cast<long long>(std::floor(pixels / TileSize)) : -1;
        };
        const long long Column = TileOf(Start.X);
        const long long Row = TileOf(Start.Y);
        const std::string Where = "the start object in layer " + GWords::Quoted(Start.Layer) + " at map tile " + At(Column, Row);
        if (map.Starts.size() > 1) {
            World.Warnings.push_back(GWords::Plural(static_cast<long long>(map.Starts.size()) - 1, "more start object is",
                                                    "more start objects are") +
                                     " ignored: " + Where + " is the one used");
        }
        if (Column < 0 || Row < 0 || Column >= map.Width || Row >= map.Height) {
            World.Warnings.push_back(Where + " is outside the map: it is ignored");
        } else {
            Left = std::max<long long>(0, StartColumn - Column);
            Top = std::max<long long>(0, StartRow - Row);
            if (Column > StartColumn || Row > StartRow) {
                World.Warnings.push_back(
                    Where + " cannot be honoured: the player always begins at world tile " + At(StartColumn, StartRow) +
                    " and the map can only be moved right and down, so the start must be at most " +
                    std::to_string(StartColumn) + " tiles from the map's left and " + std::to_string(StartRow) +
                    " from its top; the player begins at map tile " + At(StartColumn - Left, StartRow - Top));
            }
        }
    }
    const long long Needed = std::max(Left + map.Width, Top + map.Height);  // tiles a side
    const long long Size = (Needed + MapTiles - 1) / MapTiles;
    if (Size > GArea::MaxSize) {
        throw GToolError(map.File, "the map is " + std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                                       " tiles; placed " + std::to_string(Left) + " right and " + std::to_string(Top) +
                                       " down for its start, it needs a world of " + std::to_string(Needed) +
                                       " tiles a side, more than the game's " + LargestWorld());
    }
    const long long Side = Size * MapTiles;  // world tiles a side
    const bool Padded = Side != map.Width || Side != map.Height;
    if (!Padded && options.FillGid != 0) World.Skipped.push_back("--fill: the map fills the world, nothing is padded");
    if (Padded && FillCell < 0) FillCell = -2;  // the dark cell, numbered once the composites are known

    // Every cell of the map: the visible layers' tiles bottom to top.
    std::vector<GTile> Cells(static_cast<size_t>(Side * Side));
    std::unordered_map<std::string, std::uint32_t> Stacks;  // stack -> composite number, in order found
    std::vector<std::vector<Drawn>> Composites;
    std::vector<size_t> CompositeCellsAt;  // cells whose index is a composite number, to renumber
    Tally Empty, OnlyKindZero, BlockedEmpty, Animated;
    std::vector<Drawn> Stack;
    for (long long Y = 0; Y < map.Height; Y++) {
        for (long long X = 0; X < map.Width; X++) {
            const size_t I = static_cast<size_t>(Y * map.Width + X);
            Stack.clear();
            for (const GTiledLayer* Layer : Picked.Drawn) {
                const std::uint32_t Raw = Layer->Gids[I];
                const std::uint32_t Gid = Raw & ~GidFlagBits;
                if (Gid == 0) continue;
                const Tileset* Set = nullptr;
                long long Local = 0;
                if (!Lookup.Find(Gid, Set, Local)) {
                    throw GToolError(map.File, "layer " + GWords::Quoted(Layer->Name) + ": tile id " + std::to_string(Gid) +
                                                   " at " + At(X, Y) + " is in no tileset");
                }
                Drawn D;
                bool IsAnimated = false;
                if (!Tiles::DrawnCell(*Set, Local, D.Cell, IsAnimated)) {
                    throw GToolError(Set->Source->File, "tileset " + GWords::Quoted(Set->Source->Name) + ": tile " +
                                                            std::to_string(Local) +
                                                            "'s animation starts with a tile the tileset does not have");
                }
                if (IsAnimated) Animated.Add(X, Y, Layer->Name);
                D.Flips = Raw & (GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal);
                D.Alpha = static_cast<int>(std::lround(Layer->Opacity * 255));
                D.Kind = Set->Kinds[static_cast<size_t>(Local)];
                Stack.push_back(D);
            }
            bool Blocked = false;
            for (const GTiledLayer* Layer : Picked.Collision) Blocked = Blocked || (Layer->Gids[I] & ~GidFlagBits) != 0;

            // A tile of kind 0 is one the game does not draw: it adds
            // nothing to a stack of others; a stack of nothing else is an
            // empty cell showing the top one's index.
            const bool AllKindZero =
                !Stack.empty() && std::all_of(Stack.begin(), Stack.end(), [](const Drawn& D) { return D.Kind == TileKindEmpty; });
            GTile& Cell = Cells[static_cast<size_t>((Top + Y) * Side + Left + X)];
            if (Stack.empty()) {
                // Nothing to draw. A "collision" cell still blocks: cell 0 is drawn there.
                Cell.TileKind = Blocked ? TileKindBlocking : TileKindEmpty;
                (Blocked ? BlockedEmpty : Empty).Add(X, Y);
                continue;
            }
            if (AllKindZero) {
                Cell.TileIndex = static_cast<int>(Stack.back().Cell);
                Cell.TileKind = Blocked ? TileKindBlocking : TileKindEmpty;
                if (!Blocked) OnlyKindZero.Add(X, Y);
                continue;
            }
            Stack.erase(std::remove_if(Stack.begin(), Stack.end(), [](const Drawn& D) { return D.Kind == TileKindEmpty; }),
                        Stack.end());
            const bool AnyBlocking =
                Blocked || std::any_of(Stack.begin(), Stack.end(), [](const Drawn& D) { return D.Kind == TileKindBlocking; });
            Cell.TileKind = AnyBlocking ? TileKindBlocking : TileKindOrdinary;
            if (Stack.size() == 1 && Stack[0].Flips == 0 && Stack[0].Alpha == 255) {
                Cell.TileIndex = static_cast<int>(Stack[0].Cell);
                continue;
            }
            std::string Key;
            for (const Drawn& D : Stack) {
                const std::uint32_t Parts[3] = {D.Cell, D.Flips, static_cast<std::uint32_t>(D.Alpha)};
                Key.append(reinterpret_cast<const char*>(Parts), sizeof Parts);
            }
            const auto Found = Stacks.emplace(Key, static_cast<std::uint32_t>(Composites.size()));
            if (Found.second) {
                Composites.push_back(Stack);
                if (BaseCount + static_cast<long long>(Composites.size()) + 1 > MaxCells) TooManyCells(map, BaseCount, Composites.size());
            }
            Cell.TileIndex = static_cast<int>(Found.first->second);
            CompositeCellsAt.push_back(static_cast<size_t>((Top + Y) * Side + Left + X));
        }
    }

    // The game's tileset: the tilesets' cells, the composites, then the dark
    // fill cell; as wide as the widest tileset (no wider than the cells need,
    // wider where the game's largest bitmap would otherwise be too high).
    const long long Total = BaseCount + static_cast<long long>(Composites.size()) + (FillCell == -2 ? 1 : 0);
    if (Total > MaxCells) TooManyCells(map, BaseCount, Composites.size());
    long long WidestColumns = 1;
    for (const Tileset& Set : Sets) WidestColumns = std::max(WidestColumns, Set.Columns);
    long long Columns = std::min(WidestColumns, Total);
    const long long MaxRows = GSurface::MaxBitmapSide / TileSize;
    if ((Total + Columns - 1) / Columns > MaxRows) Columns = (Total + MaxRows - 1) / MaxRows;
    const long long Rows = (Total + Columns - 1) / Columns;
    World.CellCount = static_cast<int>(Total);
    World.TilesetWidth = static_cast<int>(Columns * TileSize);
    World.TilesetHeight = static_cast<int>(Rows * TileSize);
    World.TilesetPixels.assign(static_cast<size_t>(World.TilesetWidth) * World.TilesetHeight, 0);
    std::uint32_t Drawing[CellPixels];
    auto Place = [&](long long cell, const std::uint32_t* pixels) {
        const long long X0 = (cell % Columns) * TileSize;
        const long long Y0 = (cell / Columns) * TileSize;
        for (int Y = 0; Y < TileSize; Y++) {
            std::copy(pixels + Y * TileSize, pixels + (Y + 1) * TileSize,
                      World.TilesetPixels.begin() + static_cast<long>((Y0 + Y) * World.TilesetWidth + X0));
        }
    };
    for (long long C = 0; C < BaseCount; C++) {
        Composite({Drawn{static_cast<std::uint32_t>(C), 0, 255, TileKindOrdinary}}, BaseCells, Drawing);
        Place(C, Drawing);
    }
    for (size_t C = 0; C < Composites.size(); C++) {
        Composite(Composites[C], BaseCells, Drawing);
        Place(BaseCount + static_cast<long long>(C), Drawing);
    }
    for (size_t At : CompositeCellsAt) Cells[At].TileIndex += static_cast<int>(BaseCount);
    if (FillCell == -2) {
        FillCell = Total - 1;
        std::fill(Drawing, Drawing + CellPixels, FillColour);
        Place(FillCell, Drawing);
    }

    // The world around the map: blocking, so that it stays closed.
    if (Padded) {
        for (long long Y = 0; Y < Side; Y++) {
            for (long long X = 0; X < Side; X++) {
                if (X >= Left && X < Left + map.Width && Y >= Top && Y < Top + map.Height) continue;
                Cells[static_cast<size_t>(Y * Side + X)] = GTile{static_cast<int>(FillCell), TileKindBlocking};
            }
        }
    }

    const std::string Visible = "in every drawn layer";
    if (BlockedEmpty.Count > 0) {
        World.Warnings.push_back(GWords::Plural(BlockedEmpty.Count, "cell is", "cells are") + " blocking in \"collision\" but empty " +
                                 Visible + ", the first at " + At(BlockedEmpty.X, BlockedEmpty.Y) +
                                 "; the game draws tileset cell 0 there");
    }
    if (Empty.Count > 0) {
        World.Warnings.push_back(GWords::Plural(Empty.Count, "cell is", "cells are") + " empty " + Visible + " (kind 0), the first at " +
                                 At(Empty.X, Empty.Y) +
                                 "; the game never clears the screen, so an empty cell shows whatever was drawn "
                                 "there before: give every cell a tile");
    }
    if (OnlyKindZero.Count > 0) {
        World.Warnings.push_back(GWords::Plural(OnlyKindZero.Count, "cell holds", "cells hold") +
                                 " only tiles of kind 0, the first at " + At(OnlyKindZero.X, OnlyKindZero.Y) +
                                 "; the game does not draw them and shows whatever was drawn there before");
    }
    if (Animated.Count > 0) {
        World.Warnings.push_back(GWords::Plural(Animated.Count, "cell shows an animated tile", "cells show animated tiles") +
                                 ", the first at " + At(Animated.X, Animated.Y) + " of layer " + GWords::Quoted(Animated.Layer) +
                                 "; the game draws each one's first frame, still");
    }
    if (!Composites.empty()) {
        World.Notes.push_back("made " + GWords::Plural(static_cast<long long>(Composites.size()), "composite cell", "composite cells") +
                              " for the stacked, flipped or see-through tiles of " +
                              GWords::Plural(static_cast<long long>(CompositeCellsAt.size()), "cell", "cells"));
    }
    if (Padded) {
        World.Notes.push_back("placed the " + std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                              " tile map at world tile " + At(Left, Top) + " of " + std::to_string(Size) + " x " +
                              std::to_string(Size) + " maps; the rest is blocking " +
                              (options.FillGid != 0 ? "tile " + std::to_string(options.FillGid) : std::string("dark cells")));
    }

    World.Size = static_cast<int>(Size);
    World.TilesetName = GWorldLayout::TilesetName;
    World.Area.Name = GWorldLayout::AreaName;
    World.Area.Text = GWorldLayout::AreaText(World.Size);
    for (int Row = 0; Row < World.Size; Row++) {
        for (int Column = 0; Column < World.Size; Column++) {
            GWorld::File Map;
            Map.Name = GWorldLayout::MapName(Row, Column);
            Map.Text = GMapWriter::Text(GMapWriter::Cut(Cells, static_cast<int>(Side), Row, Column));
            World.Maps.push_back(std::move(Map));
        }
    }
    return World;
}
