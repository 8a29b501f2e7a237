// GWorldBuilder.cpp -- checks, layer and tileset rules, and the conversion to map cells and a tileset bitmap.
#include "GWorldBuilder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "GImportError.h"
#include "GTiledReader.h"
#include "platform/GSurface.h"
#include "support/GPixels.h"
#include "world/GArea.h"
#include "world/GAreaWriter.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GTile.h"

namespace {


std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Lower(std::string text) {
    for (char& C : text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return text;
}

// A tileset as the builder uses it: its place in the game's tileset and its cells.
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

// "16 x 16": the game's tile, as the messages name it.
std::string GameTiles() { return std::to_string(TileSize) + " x " + std::to_string(TileSize); }

SurfacePtr LoadImage(const std::string& file) {
    {
        std::ifstream Probe(file, std::ios::binary);
        if (!Probe) throw GImportError(file, std::string("cannot read: ") + std::strerror(errno));
    }
    SurfacePtr Image(IMG_Load(file.c_str()));
    if (!Image) throw GImportError(file, std::string("not an image SDL_image reads (") + IMG_GetError() + ")");
    return Image;
}

// Pixel (x, y) as 0xRRGGBB over black: see-through pixels (alpha, a colour key
// the image carries, or the tileset's transparent colour) darken toward black,
// since the game's tileset is opaque and its empty screen is black.
std::uint32_t PixelOverBlack(SDL_Surface* image, int x, int y, const GTiledTileset& tileset) {
    const SDL_PixelFormat* Format = image->format;
    const Uint32 Raw = GPixels::Raw(image, x, y);
    Uint8 R = 0, G = 0, B = 0, A = 255;
    SDL_GetRGBA(Raw, const_cast<SDL_PixelFormat*>(Format), &R, &G, &B, &A);
    if ((image->flags & SDL_SRCCOLORKEY) && Raw == Format->colorkey) A = 0;
    const std::uint32_t Rgb = (std::uint32_t(R) << 16) | (std::uint32_t(G) << 8) | B;
    if (tileset.HasTransparentColour && Rgb == tileset.TransparentColour) A = 0;
    auto Over = [A](Uint8 C) { return static_cast<std::uint32_t>((C * A + 127) / 255); };
    return (Over(R) << 16) | (Over(G) << 8) | Over(B);
}

std::vector<Tileset> CheckTilesets(const GTiledMap& map) {
    if (map.Tilesets.empty()) throw GImportError(map.File, "the map has no tileset");
    std::vector<Tileset> Sets;
    for (const GTiledTileset& Source : map.Tilesets) {
        const std::string Name = "tileset " + Quoted(Source.Name);
        if (Source.FirstGid < 1) throw GImportError(Source.File, Name + ": firstgid must be 1 or more");
        if (Source.TileWidth != TileSize || Source.TileHeight != TileSize) {
            throw GImportError(Source.File, Name + " has " + std::to_string(Source.TileWidth) + " x " +
                                                std::to_string(Source.TileHeight) +
                                                " pixel tiles; the game's tiles are " + GameTiles());
        }
        if (Source.Image.empty()) {
            throw GImportError(Source.File, Name + " is a collection of images; the game needs one tileset image");
        }
        if (Source.Margin < 0 || Source.Spacing < 0) {
            throw GImportError(Source.File, Name + ": margin and spacing cannot be negative");
        }
        Tileset Set;
        Set.Source = &Source;
        Sets.push_back(Set);
    }
    std::sort(Sets.begin(), Sets.end(),
              [](const Tileset& A, const Tileset& B) { return A.Source->FirstGid < B.Source->FirstGid; });
    for (size_t I = 1; I < Sets.size(); I++) {
        if (Sets[I].Source->FirstGid == Sets[I - 1].Source->FirstGid) {
            throw GImportError(map.File, "tilesets " + Quoted(Sets[I - 1].Source->Name) + " and " +
                                             Quoted(Sets[I].Source->Name) + " have the same firstgid");
        }
    }
    return Sets;
}

// Cut every tileset's cells into the game's layout: one image, cells of 16 x
// 16 pixels numbered left to right, top to bottom, the tilesets one after the
// other in firstgid order. Margin and spacing are honoured as Tiled lays them out.
void CutTilesets(std::vector<Tileset>& sets, GWorld& world) {
    std::vector<SurfacePtr> Images;
    long long Total = 0;
    long long WidestColumns = 0;
    for (Tileset& Set : sets) {
        const GTiledTileset& Source = *Set.Source;
        Images.push_back(LoadImage(Source.Image));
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
                throw GImportError(Source.Image, TooSmall + "one tile of tileset " + Quoted(Source.Name) +
                                                     " (margin " + std::to_string(Source.Margin) + ")");
            }
            throw GImportError(Source.Image, TooSmall + "tileset " + Quoted(Source.Name) + " (" +
                                                 std::to_string(Set.Count) + " tiles in " +
                                                 std::to_string(Set.Columns) + " columns)");
        }
        Set.FirstCell = Total;
        Total += Set.Count;
        WidestColumns = std::max(WidestColumns, Set.Columns);
    }
    if (Total == 0) throw GImportError(sets.front().Source->File, "the map's tilesets hold no tiles");

    // As wide as the widest tileset and no wider than the cells need.
    const long long Columns = std::min(WidestColumns, Total);
    const long long Rows = (Total + Columns - 1) / Columns;
    // The game loads no bitmap larger than GSurface allows (pixels a side, and in all).
    if (Columns * TileSize > GSurface::MaxBitmapSide || Rows * TileSize > GSurface::MaxBitmapSide ||
        Columns * TileSize * Rows * TileSize > GSurface::MaxBitmapPixels) {
        throw GImportError(sets.front().Source->File,
                           "the tilesets hold " + std::to_string(Total) + " tiles: the game's tileset would be " +
                               std::to_string(Columns * TileSize) + " x " + std::to_string(Rows * TileSize) +
                               " pixels, larger than the game loads (" + std::to_string(GSurface::MaxBitmapSide) +
                               " a side, " + std::to_string(GSurface::MaxBitmapPixels) + " in all)");
    }
    world.CellCount = static_cast<int>(Total);
    world.TilesetWidth = static_cast<int>(Columns * TileSize);
    world.TilesetHeight = static_cast<int>(Rows * TileSize);
    world.TilesetPixels.assign(static_cast<size_t>(world.TilesetWidth) * world.TilesetHeight, 0);

    for (size_t S = 0; S < sets.size(); S++) {
        const Tileset& Set = sets[S];
        SDL_Surface* Image = Images[S].get();
        if (SDL_MUSTLOCK(Image)) SDL_LockSurface(Image);
        for (long long T = 0; T < Set.Count; T++) {
            const long long Cell = Set.FirstCell + T;
            const int SrcX = static_cast<int>(Set.Source->Margin + (T % Set.Columns) * (TileSize + Set.Source->Spacing));
            const int SrcY = static_cast<int>(Set.Source->Margin + (T / Set.Columns) * (TileSize + Set.Source->Spacing));
            const int DstX = static_cast<int>((Cell % Columns) * TileSize);
            const int DstY = static_cast<int>((Cell / Columns) * TileSize);
            for (int Y = 0; Y < TileSize; Y++) {
                for (int X = 0; X < TileSize; X++) {
                    world.TilesetPixels[static_cast<size_t>(DstY + Y) * world.TilesetWidth + DstX + X] =
                        PixelOverBlack(Image, SrcX + X, SrcY + Y, *Set.Source);
                }
            }
        }
        if (SDL_MUSTLOCK(Image)) SDL_UnlockSurface(Image);
    }
}

void ReadKinds(std::vector<Tileset>& sets) {
    for (Tileset& Set : sets) {
        Set.Kinds.assign(static_cast<size_t>(Set.Count), TileKindOrdinary);
        for (const auto& [Id, Text] : Set.Source->Kinds) {
            long long Kind = -1;
            if (!GTiledReader::ParseWhole(Text, Kind) || Kind < 0 || Kind > 2) {
                throw GImportError(Set.Source->File, "tileset " + Quoted(Set.Source->Name) + ": tile " +
                                                         std::to_string(Id) + " has kind " + Quoted(Text) +
                                                         "; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)");
            }
            if (Id >= 0 && Id < Set.Count) Set.Kinds[static_cast<size_t>(Id)] = static_cast<int>(Kind);
        }
    }
}

void CheckMap(const GTiledMap& map) {
    const std::string& File = map.File;
    if (map.Orientation != "orthogonal") {
        throw GImportError(File, "the map is " + map.Orientation + "; the game draws orthogonal maps only");
    }
    if (map.Infinite) {
        throw GImportError(File, "the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties");
    }
    if (map.TileWidth != TileSize || map.TileHeight != TileSize) {
        throw GImportError(File, "the map's tiles are " + std::to_string(map.TileWidth) + " x " +
                                     std::to_string(map.TileHeight) + " pixels; the game's tiles are " + GameTiles());
    }
    const std::string Dimensions = std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles";
    if (map.Width != map.Height) throw GImportError(File, "the map is " + Dimensions + "; it must be square");
    if (map.Width <= 0 || map.Width % MapTiles != 0) {
        throw GImportError(File, "the map is " + Dimensions +
                                     "; its side must be a whole number of game maps, a multiple of " + std::to_string(MapTiles) +
                                     " tiles");
    }
    if (map.Width / MapTiles > GArea::MaxSize) {
        throw GImportError(File, "the map is " + Dimensions + "; the game takes at most " + std::to_string(GArea::MaxSize) +
                                     " x " + std::to_string(GArea::MaxSize) + " maps (" +
                                     std::to_string(GArea::MaxSize * MapTiles) + " tiles a side)");
    }
}

// The one layer the game draws and, if there is one, the "collision" layer.
void PickLayers(const GTiledMap& map, const GTiledLayer*& ground, const GTiledLayer*& collision) {
    std::vector<const GTiledLayer*> Drawn;
    std::vector<const GTiledLayer*> Collision;
    for (const GTiledLayer& Layer : map.Layers) {
        (Lower(Layer.Name) == "collision" ? Collision : Drawn).push_back(&Layer);
    }
    if (Drawn.empty()) throw GImportError(map.File, "the map has no tile layer to draw");
    if (Drawn.size() > 1) {
        std::string Names;
        for (const GTiledLayer* Layer : Drawn) Names += (Names.empty() ? "" : ", ") + Quoted(Layer->Name);
        throw GImportError(map.File, "the map has " + std::to_string(Drawn.size()) +
                                         " tile layers besides \"collision\" (" + Names +
                                         "); the game draws one tile per cell: merge them into one layer");
    }
    if (Collision.size() > 1) throw GImportError(map.File, "the map has more than one \"collision\" layer");
    ground = Drawn.front();
    collision = Collision.empty() ? nullptr : Collision.front();
    for (const GTiledLayer* Layer : {ground, collision}) {
        if (Layer == nullptr) continue;
        if (Layer->Width != map.Width || Layer->Height != map.Height) {
            throw GImportError(map.File, "layer " + Quoted(Layer->Name) + " is " + std::to_string(Layer->Width) +
                                             " x " + std::to_string(Layer->Height) + " tiles; the map is " +
                                             std::to_string(map.Width) + " x " + std::to_string(map.Height));
        }
        const size_t Cells = static_cast<size_t>(map.Width * map.Height);
        if (Layer->Gids.size() != Cells) {
            throw GImportError(map.File, "layer " + Quoted(Layer->Name) + " has " + std::to_string(Layer->Gids.size()) +
                                             " cells; a " + std::to_string(map.Width) + " x " +
                                             std::to_string(map.Height) + " map has " + std::to_string(Cells));
        }
    }
}

}  // namespace

GWorld GWorldBuilder::Build(const GTiledMap& map) {
    CheckMap(map);
    const GTiledLayer* Ground = nullptr;
    const GTiledLayer* Collision = nullptr;
    PickLayers(map, Ground, Collision);
    std::vector<Tileset> Sets = CheckTilesets(map);

    GWorld World;
    CutTilesets(Sets, World);
    ReadKinds(Sets);

    const long long Side = map.Width;  // tiles
    std::vector<GTile> Cells(static_cast<size_t>(Side * Side));
    std::map<std::uint32_t, long long> Flipped;  // gid without flags -> cells drawn flipped
    long long Empty = 0;
    long long BlockingOnEmpty = 0;
    for (long long I = 0; I < Side * Side; I++) {
        const std::uint32_t Raw = Ground->Gids[static_cast<size_t>(I)];
        const std::uint32_t Gid = Raw & ~GidFlagBits;
        const bool Blocked = Collision != nullptr && (Collision->Gids[static_cast<size_t>(I)] & ~GidFlagBits) != 0;
        GTile& Cell = Cells[static_cast<size_t>(I)];
        if (Gid == 0) {
            // Nothing to draw. A "collision" cell still blocks: cell 0 is drawn there.
            Cell.TileKind = Blocked ? TileKindBlocking : TileKindEmpty;
            if (Blocked) BlockingOnEmpty++;
            if (!Blocked) Empty++;
            continue;
        }
        if (Raw & GidFlagBits) Flipped[Gid]++;
        const Tileset* Set = nullptr;
        for (const Tileset& Candidate : Sets) {
            if (Candidate.Source->FirstGid <= Gid) Set = &Candidate;
        }
        const long long Local = Set != nullptr ? Gid - Set->Source->FirstGid : -1;
        if (Set == nullptr || Local >= Set->Count) {
            throw GImportError(map.File, "layer " + Quoted(Ground->Name) + ": tile id " + std::to_string(Gid) +
                                             " at (" + std::to_string(I % Side) + ", " + std::to_string(I / Side) +
                                             ") is in no tileset");
        }
        Cell.TileIndex = static_cast<int>(Set->FirstCell + Local);
        Cell.TileKind = Blocked ? TileKindBlocking : Set->Kinds[static_cast<size_t>(Local)];
        if (Cell.TileKind == TileKindEmpty) Empty++;
    }

    for (const auto& [Gid, Count] : Flipped) {
        const Tileset* Set = nullptr;
        for (const Tileset& Candidate : Sets) {
            if (Candidate.Source->FirstGid <= Gid) Set = &Candidate;
        }
        World.Warnings.push_back("tile " + std::to_string(Gid - Set->Source->FirstGid) + " of tileset " +
                                 Quoted(Set->Source->Name) + " is flipped or rotated in " + std::to_string(Count) +
                                 (Count == 1 ? " cell" : " cells") + "; the game draws it unflipped");
    }
    if (BlockingOnEmpty > 0) {
        World.Warnings.push_back(std::to_string(BlockingOnEmpty) + (BlockingOnEmpty == 1 ? " cell is" : " cells are") +
                                 " blocking in \"collision\" but empty in " + Quoted(Ground->Name) +
                                 "; the game draws tileset cell 0 there");
    }
    if (Empty > 0) {
        World.Warnings.push_back(std::to_string(Empty) + (Empty == 1 ? " cell is" : " cells are") +
                                 " empty (kind 0); the game never clears the screen, so an empty cell shows "
                                 "whatever was drawn there before: give every cell a tile");
    }

    World.Size = static_cast<int>(Side / MapTiles);
    World.TilesetName = "Maps/tileset.bmp";
    World.Area.Name = "Maps/test.area";
    World.Area.Text = GAreaWriter::Text("./" + World.TilesetName, World.Size, GAreaWriter::MapPaths("./Maps/", World.Size));
    for (int Row = 0; Row < World.Size; Row++) {
        for (int Column = 0; Column < World.Size; Column++) {
            GWorld::File Map;
            Map.Name = "Maps/" + GAreaWriter::MapFileName(Row, Column);
            Map.Text = GMapWriter::Text(GMapWriter::Cut(Cells, static_cast<int>(Side), Row, Column));
            World.Maps.push_back(std::move(Map));
        }
    }
    return World;
}
