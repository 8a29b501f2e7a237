// GTileObjects.cpp -- each tile object's rectangle found in the world's cells, its pixels sampled cell by cell, and its tile's word at each cell's centre.
#include "tools/import/GTileObjects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

#include "tools/import/GCompositor.h"
#include "tools/import/GShapeCells.h"
#include "tools/import/GTilesetCutter.h"
#include "platform/GSurface.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GTile.h"

namespace {

constexpr size_t CellPixels = GTilesetCutter::CellPixels;
// The most distinct pieces: each is a composite cell of the game's tileset,
// whose largest bitmap holds this many.
constexpr long long MaxDistinct = GSurface::MaxBitmapPixels / GTilesetCutter::CellPixels;
constexpr double Pi = 3.14159265358979323846;

bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e9; }

// A tile object's rectangle in map pixels: Width x Height, anchored at (X, Y)
// at the fractions (AX, AY) of its size, turned by the angle whose cosine and
// sine are C and S.
struct Rectangle {
    double X, Y, W, H, C, S, AX, AY;

    // Map pixel (px, py) in the rectangle's own frame; false outside it
    // (its left and top edges inside, its right and bottom outside).
    bool Local(double px, double py, double& u, double& v) const {
        const double DX = px - X, DY = py - Y;
        u = DX * C + DY * S + AX * W;
        v = -DX * S + DY * C + AY * H;
        return u >= 0 && u < W && v >= 0 && v < H;
    }
    void Mapped(double u, double v, double& px, double& py) const {
        const double U = u - AX * W, V = v - AY * H;
        px = X + U * C - V * S;
        py = Y + U * S + V * C;
    }
};

// Where Tiled anchors a tileset's tile objects in their rectangle; an
// orthogonal map's default is the bottom-left corner.
void AnchorOf(const std::string& alignment, double& ax, double& ay) {
    const struct {
        const char* Name;
        double X, Y;
    } Anchors[] = {{"topleft", 0, 0}, {"top", 0.5, 0}, {"topright", 1, 0}, {"left", 0, 0.5}, {"center", 0.5, 0.5}, {"right", 1, 0.5}, {"bottom", 0.5, 1}, {"bottomright", 1, 1}};
    ax = 0;
    ay = 1;
    for (const auto& A : Anchors) {
        if (alignment == A.Name) {
            ax = A.X;
            ay = A.Y;
        }
    }
}

// (x, y) of a flipped tile of `side` pixels: the pixel (or point) of the
// unflipped tile it shows, the flips undone as GCompositor undoes them.
template <typename T>
void Unflip(T& x, T& y, std::uint32_t flips, T last) {
    if (flips & GidFlipVertical) y = last - y;
    if (flips & GidFlipHorizontal) x = last - x;
    if (flips & GidFlipDiagonal) std::swap(x, y);
}

// Whether point (x, y) of a tile (its pixels) lies inside one of its shapes.
bool InShapes(const std::vector<GTiledShape>& shapes, double x, double y, long long& budget) {
    for (const GTiledShape& Shape : shapes) {
        GShapeCells One(1, 1, 1.0, budget);
        // The grid's one centre, (0.5, 0.5), is the point.
        if (!One.Add(Shape, 0.5 - x, 0.5 - y)) return false;
        if (One.Marked(0, 0)) return true;
    }
    return false;
}

}  // namespace

GTileObjects::GTileObjects(const GTiledMap& map, const GPlacement& placed, const GTileLookup& lookup,
                           const std::vector<int>& drawnLayer, std::vector<std::uint32_t>& cells, GImportReport& report) {
    const double Scale = placed.Scale;
    const double TilePixels = static_cast<double>(placed.TilePixels);
    const long long Scaled = placed.TilePixels * placed.Scale;  // a tile's world pixels a side
    // Map pixels of world pixel x (or y), and back.
    const double OriginX = static_cast<double>(placed.Left * TileSize) - static_cast<double>(placed.CropLeft) * TilePixels * Scale;
    const double OriginY = static_cast<double>(placed.Top * TileSize) - static_cast<double>(placed.CropTop) * TilePixels * Scale;
    const long long Side = placed.Side();
    long long Budget = MaxPieces;
    long long ShapeBudget = GShapeCells::Budget;
    // The distinct pieces, by their cells' pixels.
    const auto Hash = [&cells](std::uint32_t cell) {
        size_t H = 0;
        for (size_t P = 0; P < CellPixels; P++) H = H * 1000003u ^ cells[cell * CellPixels + P];
        return H;
    };
    const auto Same = [&cells](std::uint32_t a, std::uint32_t b) {
        return std::equal(&cells[a * CellPixels], &cells[a * CellPixels] + CellPixels, &cells[b * CellPixels]);
    };
    std::unordered_set<std::uint32_t, decltype(Hash), decltype(Same)> Known(64, Hash, Same);
    std::vector<std::pair<size_t, GDrawnTile>> Made;  // world cell, piece

    for (size_t L = 0; L < map.ObjectLayers.size(); L++) {
        if (drawnLayer[L] < 0) continue;
        const GTiledObjectLayer& Layer = map.ObjectLayers[L];
        const int Alpha = static_cast<int>(std::lround(Layer.Opacity * 255));
        for (const GTiledTileObject& Object : Layer.Objects) {
            const std::uint32_t Gid = Object.Gid & ~GidFlagBits;
            GTileLookup::Tile Tile;
            if (!lookup.Find(Gid, Tile)) {
                throw GToolError(map.File, "object layer " + GWords::Quoted(Layer.Name) + ": a tile object's tile id " +
                                               std::to_string(Gid) + " is in no tileset");
            }
            long long Shown = 0;
            bool Animated = false;
            if (!GTileLookup::ShownTile(Tile, Shown, Animated)) {
                throw GToolError(Tile.Set->Source->File, "tileset " + GWords::Quoted(Tile.Set->Source->Name) + ": tile " +
                                                             std::to_string(Tile.Local) +
                                                             "'s animation starts with a tile the tileset does not have");
            }
            const int Kind = lookup.Kind(Tile);
            if (Kind == TileKindEmpty) continue;  // the game draws no tile of kind 0
            Rectangle R;
            R.X = Object.X;
            R.Y = Object.Y;
            R.W = Object.Width > 0 ? Object.Width : TilePixels;
            R.H = Object.Height > 0 ? Object.Height : TilePixels;
            if (!Sane(R.X) || !Sane(R.Y) || !Sane(R.W) || !Sane(R.H) || !Sane(Object.Rotation)) {
                Away++;
                continue;
            }
            R.C = std::cos(Object.Rotation * Pi / 180.0);
            R.S = std::sin(Object.Rotation * Pi / 180.0);
            AnchorOf(Tile.Set->Source->ObjectAlignment, R.AX, R.AY);
            const std::uint32_t Flips = Object.Gid & (GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal);

            // The world cells its corners span, within the map's.
            double Low[2] = {1e300, 1e300}, High[2] = {-1e300, -1e300};
            for (const auto& [U, V] : {std::make_pair(0.0, 0.0), std::make_pair(R.W, 0.0), std::make_pair(R.W, R.H), std::make_pair(0.0, R.H)}) {
                double PX = 0, PY = 0;
                R.Mapped(U, V, PX, PY);
                const double WX = OriginX + PX * Scale, WY = OriginY + PY * Scale;
                Low[0] = std::min(Low[0], WX);
                Low[1] = std::min(Low[1], WY);
                High[0] = std::max(High[0], WX);
                High[1] = std::max(High[1], WY);
            }
            const long long FirstX = std::max<long long>(placed.Left, static_cast<long long>(std::floor(Low[0] / TileSize)));
            const long long FirstY = std::max<long long>(placed.Top, static_cast<long long>(std::floor(Low[1] / TileSize)));
            const long long LastX = std::min<long long>(placed.Left + placed.Width - 1, static_cast<long long>(std::floor(High[0] / TileSize)));
            const long long LastY = std::min<long long>(placed.Top + placed.Height - 1, static_cast<long long>(std::floor(High[1] / TileSize)));
            if (LastX < FirstX || LastY < FirstY) {
                Away++;
                continue;
            }
            Budget -= (LastX - FirstX + 1) * (LastY - FirstY + 1);
            if (Budget < 0) {
                throw GToolError(map.File, "object layer " + GWords::Quoted(Layer.Name) +
                                               ": the tile objects cover more cells than the importer draws (" +
                                               std::to_string(MaxPieces) + "): use fewer or smaller ones");
            }
            const std::vector<GTiledShape>* Shapes = nullptr;
            const auto Own = Tile.Set->Source->Shapes.find(Tile.Local);
            if (lookup.ByShapes(Tile) && Own != Tile.Set->Source->Shapes.end()) Shapes = &Own->second;
            bool Drawn = false;
            for (long long CY = FirstY; CY <= LastY; CY++) {
                for (long long CX = FirstX; CX <= LastX; CX++) {
                    // Drawn after the cells so far, and kept there only where no
                    // piece before it has the same pixels.
                    const size_t Start = cells.size();
                    cells.resize(Start + CellPixels, 0);
                    bool Any = false;
                    double U = 0, V = 0;
                    for (int Y = 0; Y < TileSize; Y++) {
                        for (int X = 0; X < TileSize; X++) {
                            const double PX = (static_cast<double>(CX * TileSize + X) + 0.5 - OriginX) / Scale;
                            const double PY = (static_cast<double>(CY * TileSize + Y) + 0.5 - OriginY) / Scale;
                            if (!R.Local(PX, PY, U, V)) continue;
                            long long SX = std::clamp<long long>(static_cast<long long>(U * static_cast<double>(Scaled) / R.W), 0, Scaled - 1);
                            long long SY = std::clamp<long long>(static_cast<long long>(V * static_cast<double>(Scaled) / R.H), 0, Scaled - 1);
                            Unflip(SX, SY, Flips, Scaled - 1);
                            const long long From = Tile.Set->CellOf(Shown, SX / TileSize, SY / TileSize);
                            const std::uint32_t Pixel = cells[static_cast<size_t>(From * CellPixels + (SY % TileSize) * TileSize + SX % TileSize)];
                            cells[Start + static_cast<size_t>(Y * TileSize + X)] = Pixel;
                            Any = Any || (Pixel >> 24) != 0;
                        }
                    }
                    // What its tile says at the cell's centre.
                    GTileWord Word = GTileWord::None;
                    const double PX = (static_cast<double>(CX * TileSize) + TileSize / 2.0 - OriginX) / Scale;
                    const double PY = (static_cast<double>(CY * TileSize) + TileSize / 2.0 - OriginY) / Scale;
                    if (R.Local(PX, PY, U, V)) {
                        double TX = U * TilePixels / R.W, TY = V * TilePixels / R.H;
                        Unflip(TX, TY, Flips, TilePixels);
                        Word = Shapes == nullptr ? lookup.Word(Tile) : InShapes(*Shapes, TX, TY, ShapeBudget) ? GTileWord::Blocking
                                                                                                              : GTileWord::None;
                        if (ShapeBudget < 0) {
                            throw GToolError(map.File, "object layer " + GWords::Quoted(Layer.Name) +
                                                           ": its tile objects' collision shapes take more work to place "
                                                           "than the importer does: use fewer or simpler ones");
                        }
                    }
                    if (!Any && Word == GTileWord::None) {
                        cells.resize(Start);
                        continue;
                    }
                    const auto Found = Known.insert(static_cast<std::uint32_t>(Start / CellPixels));
                    if (!Found.second) {
                        cells.resize(Start);
                    } else if (static_cast<long long>(Known.size()) > MaxDistinct) {
                        throw GToolError(map.File, "object layer " + GWords::Quoted(Layer.Name) +
                                                       ": the tile objects make more distinct cells than the game's tileset "
                                                       "can hold (" +
                                                       std::to_string(MaxDistinct) + "): use fewer, or place them on the grid");
                    }
                    GDrawnTile Piece;
                    Piece.Cell = *Found.first;
                    Piece.Alpha = Alpha;
                    Piece.Kind = Kind;
                    Piece.Word = Word;
                    Piece.Gid = Gid;
                    Piece.Layer = drawnLayer[L];
                    Piece.Piece = true;
                    Made.emplace_back(static_cast<size_t>(CY * Side + CX), Piece);
                    if (!Drawn && Animated) {
                        long long Column = 0, Row = 0, SubX = 0, SubY = 0;
                        placed.TileOf(CX, CY, Column, Row, SubX, SubY);
                        report.Animated.Add(Column, Row, Layer.Name);
                    }
                    Drawn = true;
                }
            }
        }
    }
    // By cell; within a cell, in the order drawn.
    std::stable_sort(Made.begin(), Made.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [At, Piece] : Made) {
        Where.push_back(At);
        Pieces.push_back(Piece);
    }
}

GTileObjects::Span GTileObjects::At(size_t at) const {
    const auto Range = std::equal_range(Where.begin(), Where.end(), at);
    Span S;
    S.Count = static_cast<size_t>(Range.second - Range.first);
    if (S.Count > 0) S.First = &Pieces[static_cast<size_t>(Range.first - Where.begin())];
    return S;
}

void GTileObjects::ForEach(const std::function<void(size_t at, const GDrawnTile& piece)>& visit) const {
    for (size_t I = 0; I < Pieces.size(); I++) visit(Where[I], Pieces[I]);
}
