// GPlacement.cpp -- the map's scale, its start object's cell to the map's place (or its crop), the world's size, and the fill.
#include "tools/import/GPlacement.h"

#include <algorithm>
#include <cmath>

#include "tools/import/GImportWords.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GWorldLayout.h"

namespace {
// The world cell where the player's box has its top-left corner when the
// game begins.
constexpr int StartColumn = GWorldLayout::StartX / TileSize;
constexpr int StartRow = GWorldLayout::StartY / TileSize;

// `n` cut into whole parts of `by`, rounded up (n >= 0, by >= 1).
long long Parts(long long n, long long by) { return (n + by - 1) / by; }

// "the map's first 12 columns and 3 rows of tiles", "the map's first row of tiles".
std::string Dropped(long long columns, long long rows) {
    auto Count = [](long long n, const char* one) { return n == 1 ? std::string(one) : std::to_string(n) + " " + one + "s"; };
    std::string What;
    if (columns > 0) What = Count(columns, "column");
    if (rows > 0) What += (What.empty() ? "" : " and ") + Count(rows, "row");
    return "the map's first " + What + " of tiles";
}
}  // namespace

int GPlacement::ScaleOf(const GTiledMap& map, int asked) {
    const long long W = map.TileWidth, H = map.TileHeight;
    const std::string Tiles = "the map's tiles are " + std::to_string(W) + " x " + std::to_string(H) + " pixels";
    if (W != H) {
        throw GToolError(map.File, Tiles +
                                       "; the game's cells are square: give the map square tiles (Tile Width and "
                                       "Height alike in Map Properties)");
    }
    if (W < 1 || W > MaxTilePixels) {
        throw GToolError(map.File, Tiles + "; the importer takes tiles of 1 to " + std::to_string(MaxTilePixels) + " pixels");
    }
    // The scales at which a tile is whole cells, and how many a side.
    std::string Whole;
    int Smallest = 0;
    for (int S = 1; S <= MaxScale; S++) {
        if (W * S % TileSize != 0) continue;
        if (Smallest == 0) Smallest = S;
        const std::string Cells = std::to_string(W * S / TileSize);
        Whole += std::string(Whole.empty() ? "" : ", ") + "--scale " + std::to_string(S) + " (" + Cells + " x " + Cells + " cells)";
    }
    if (Smallest == 0) {
        throw GToolError(map.File, Tiles + ": at no scale from 1 to " + std::to_string(MaxScale) + " do they make whole " +
                                       GImportWords::GameTiles() +
                                       " cells of the game; draw the map on tiles of a multiple of 4 pixels (16, 32, 48 "
                                       "or 64 pixels are whole cells as they are, 8 and 24 at --scale 2)");
    }
    if (asked == 0) return Smallest;
    if (W * asked % TileSize != 0) {
        throw GToolError(map.File, Tiles + ": at --scale " + std::to_string(asked) + " they are not whole " +
                                       GImportWords::GameTiles() + " cells of the game; they are at " + Whole);
    }
    return asked;
}

GPlacement GPlacement::Of(const GTiledMap& map, int scale, bool cropToStart, std::vector<std::string>& warnings,
                          std::vector<std::string>& notes) {
    GPlacement P;
    P.Scale = scale;
    P.TilePixels = map.TileWidth;
    P.TileCells = map.TileWidth * scale / TileSize;
    const long long K = P.TileCells;
    if (!map.Starts.empty()) {
        const GTiledStart& Start = map.Starts.front();
        // Any number may stand in the file: one far outside the map (or not
        // a number at all) is simply outside it.
        auto TileOf = [&P](double pixels) {
            return std::isfinite(pixels) && std::fabs(pixels) < 1e9 ? static_cast<long long>(std::floor(pixels / static_cast<double>(P.TilePixels)))
                                                                    : -1;
        };
        const long long Column = TileOf(Start.X);
        const long long Row = TileOf(Start.Y);
        const std::string Where = "the start object in layer " + GWords::Quoted(Start.Layer) + " at map tile " + GImportWords::At(Column, Row);
        if (map.Starts.size() > 1) {
            warnings.push_back(GWords::Plural(static_cast<long long>(map.Starts.size()) - 1, "more start object is",
                                              "more start objects are") +
                               " ignored: " + Where + " is the one used");
        }
        if (Column < 0 || Row < 0 || Column >= map.Width || Row >= map.Height) {
            warnings.push_back(Where + " is outside the map: it is ignored");
        } else {
            P.HasStart = true;
            long long CellX = static_cast<long long>(std::floor(Start.X * scale / TileSize));
            long long CellY = static_cast<long long>(std::floor(Start.Y * scale / TileSize));
            // The whole tiles to leave out so that the start's cell is at most
            // the player's own from the map's left and top.
            const long long CropLeft = CellX > StartColumn ? Parts(CellX - StartColumn, K) : 0;
            const long long CropTop = CellY > StartRow ? Parts(CellY - StartRow, K) : 0;
            if (cropToStart) {
                P.CropLeft = CropLeft;
                P.CropTop = CropTop;
                CellX -= CropLeft * K;
                CellY -= CropTop * K;
                if (CropLeft > 0 || CropTop > 0) {
                    notes.push_back("--crop-to-start: left out " + Dropped(CropLeft, CropTop) +
                                    ", so that the player begins at " + Where);
                }
            }
            P.Left = std::max<long long>(0, StartColumn - CellX);
            P.Top = std::max<long long>(0, StartRow - CellY);
            if (CellX > StartColumn || CellY > StartRow) {
                P.StartHonoured = false;
                const std::string Cells = K == 1 ? "" : " (" + std::to_string(StartColumn / K) + " and " + std::to_string(StartRow / K) + " of the map's tiles)";
                warnings.push_back(Where + " cannot be honoured: the player always begins at world tile " +
                                   GImportWords::At(StartColumn, StartRow) +
                                   " and the map can only be moved right and down, so the start must be at most " +
                                   std::to_string(StartColumn) + " tiles from the map's left and " + std::to_string(StartRow) +
                                   " from its top" + Cells + "; the player begins at map tile " +
                                   GImportWords::At((StartColumn - P.Left) / K, (StartRow - P.Top) / K) + "; --crop-to-start leaves out " +
                                   Dropped(CropLeft, CropTop) + " so that it is honoured");
            }
        }
    } else if (cropToStart) {
        notes.push_back("--crop-to-start: the map has no start object, so nothing is left out");
    }
    P.Width = (map.Width - P.CropLeft) * K;
    P.Height = (map.Height - P.CropTop) * K;
    const long long Needed = std::max(P.Left + P.Width, P.Top + P.Height);  // cells a side
    P.Size = (Needed + MapTiles - 1) / MapTiles;
    if (P.Size > GArea::MaxSize) {
        const std::string Scaled = K == 1 ? "" : " at " + std::to_string(K) + " x " + std::to_string(K) + " cells a tile";
        throw GToolError(map.File, "the map is " + std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles" +
                                       Scaled + "; placed " + std::to_string(P.Left) + " right and " + std::to_string(P.Top) +
                                       " down for its start, it needs a world of " + std::to_string(Needed) +
                                       " tiles a side, more than the game's " + GImportWords::LargestWorld());
    }
    return P;
}

long long GPlacement::Side() const {
    return Size * MapTiles;
}

bool GPlacement::Padded() const {
    return Side() != Width || Side() != Height;
}

bool GPlacement::Covers(long long x, long long y) const {
    return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
}

void GPlacement::TileOf(long long x, long long y, long long& column, long long& row, long long& subX, long long& subY) const {
    column = (x - Left) / TileCells + CropLeft;
    row = (y - Top) / TileCells + CropTop;
    subX = (x - Left) % TileCells;
    subY = (y - Top) % TileCells;
}

void GPlacement::Fill(std::vector<GTile>& world, const std::vector<int>& tile) const {
    const long long S = Side();
    const long long K = TileCells;
    for (long long Y = 0; Y < S; Y++) {
        for (long long X = 0; X < S; X++) {
            if (Covers(X, Y)) continue;
            const long long SubX = ((X - Left) % K + K) % K, SubY = ((Y - Top) % K + K) % K;
            world[static_cast<size_t>(Y * S + X)] = GTile{tile[static_cast<size_t>(SubY * K + SubX)], TileKindBlocking};
        }
    }
}

// Each cell around the map, with the covered cell it continues: the same
// place in the map's nearest outermost tile, so that a tile's pattern
// repeats outward, whatever its size in cells. `visit` returns false to stop.
void GPlacement::ForEachFilled(const std::function<bool(size_t at, size_t from)>& visit) const {
    auto Along = [this](long long at, long long first, long long extent) {
        const long long Tiles = extent / TileCells;
        const long long Offset = at - first;
        const long long Tile = Offset < 0 ? -Parts(-Offset, TileCells) : Offset / TileCells;
        const long long Within = Offset - Tile * TileCells;
        return first + std::clamp<long long>(Tile, 0, Tiles - 1) * TileCells + Within;
    };
    const long long S = Side();
    for (long long Y = 0; Y < S; Y++) {
        for (long long X = 0; X < S; X++) {
            if (Covers(X, Y)) continue;
            const long long FromX = Along(X, Left, Width), FromY = Along(Y, Top, Height);
            if (!visit(static_cast<size_t>(Y * S + X), static_cast<size_t>(FromY * S + FromX))) return;
        }
    }
}

void GPlacement::Continue(std::vector<GTile>& world, const std::vector<char>& blank, int blankIndex) const {
    ForEachFilled([&](size_t at, size_t from) {
        world[at] = GTile{blank[from] ? blankIndex : world[from].TileIndex, TileKindBlocking};
        return true;
    });
}

bool GPlacement::ContinuesBlank(const std::vector<char>& blank) const {
    bool Blank = false;
    ForEachFilled([&](size_t, size_t from) {
        Blank = blank[from] != 0;
        return !Blank;
    });
    return Blank;
}

bool GPlacement::OnRing(long long x, long long y) const {
    const long long S = Side();
    return x == 0 || y == 0 || x == S - 1 || y == S - 1;
}
