// GPlacement.cpp -- the start object's tile to the map's place, the world's size, and the fill.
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
// The world tile where the player's box has its top-left corner when the
// game begins.
constexpr int StartColumn = GWorldLayout::StartX / TileSize;
constexpr int StartRow = GWorldLayout::StartY / TileSize;
}  // namespace

GPlacement GPlacement::Of(const GTiledMap& map, std::vector<std::string>& warnings) {
    GPlacement P;
    P.Width = map.Width;
    P.Height = map.Height;
    if (!map.Starts.empty()) {
        const GTiledStart& Start = map.Starts.front();
        // Any number may stand in the file: one far outside the map (or not
        // a number at all) is simply outside it.
        auto TileOf = [](double pixels) {
            return std::isfinite(pixels) && std::fabs(pixels) < 1e9 ? static_cast<long long>(std::floor(pixels / TileSize)) : -1;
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
            P.Left = std::max<long long>(0, StartColumn - Column);
            P.Top = std::max<long long>(0, StartRow - Row);
            if (Column > StartColumn || Row > StartRow) {
                warnings.push_back(Where + " cannot be honoured: the player always begins at world tile " +
                                   GImportWords::At(StartColumn, StartRow) +
                                   " and the map can only be moved right and down, so the start must be at most " +
                                   std::to_string(StartColumn) + " tiles from the map's left and " + std::to_string(StartRow) +
                                   " from its top; the player begins at map tile " + GImportWords::At(StartColumn - P.Left, StartRow - P.Top));
            }
        }
    }
    const long long Needed = std::max(P.Left + map.Width, P.Top + map.Height);  // tiles a side
    P.Size = (Needed + MapTiles - 1) / MapTiles;
    if (P.Size > GArea::MaxSize) {
        throw GToolError(map.File, "the map is " + std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                                       " tiles; placed " + std::to_string(P.Left) + " right and " + std::to_string(P.Top) +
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

void GPlacement::Fill(std::vector<GTile>& world, int fillIndex) const {
    const long long S = Side();
    for (long long Y = 0; Y < S; Y++) {
        for (long long X = 0; X < S; X++) {
            if (!Covers(X, Y)) world[static_cast<size_t>(Y * S + X)] = GTile{fillIndex, TileKindBlocking};
        }
    }
}

bool GPlacement::OnRing(long long x, long long y) const {
    const long long S = Side();
    return x == 0 || y == 0 || x == S - 1 || y == S - 1;
}

bool GPlacement::UnderFirstFrameBox(long long x, long long y) {
    constexpr long long Left = GWorldLayout::FirstFrameX / TileSize;
    constexpr long long Top = GWorldLayout::FirstFrameY / TileSize;
    constexpr long long Right = (GWorldLayout::FirstFrameX + GWorldLayout::PlayerFrameWidth - 1) / TileSize;
    constexpr long long Bottom = (GWorldLayout::FirstFrameY + GWorldLayout::PlayerFrameHeight - 1) / TileSize;
    return x >= Left && x <= Right && y >= Top && y <= Bottom;
}
