// GCellStack.cpp -- a cell's stack of tiles to the game's kind and index.
#include "tools/import/GCellStack.h"

#include <algorithm>

GCellStack::Decision GCellStack::Decide(std::vector<GDrawnTile> stack, bool blocked) {
    Decision D;
    auto NotDrawn = [](const GDrawnTile& T) { return T.Kind == TileKindEmpty; };
    if (stack.empty()) {
        D.Tile.TileKind = blocked ? TileKindBlocking : TileKindEmpty;
        return D;
    }
    if (std::all_of(stack.begin(), stack.end(), NotDrawn)) {
        D.What = Outcome::OnlyKindZero;
        D.Tile = GTile{static_cast<int>(stack.back().Cell), blocked ? TileKindBlocking : TileKindEmpty};
        return D;
    }
    stack.erase(std::remove_if(stack.begin(), stack.end(), NotDrawn), stack.end());
    const bool AnyBlocking =
        blocked || std::any_of(stack.begin(), stack.end(), [](const GDrawnTile& T) { return T.Kind == TileKindBlocking; });
    D.Tile.TileKind = AnyBlocking ? TileKindBlocking : TileKindOrdinary;
    if (stack.size() == 1 && stack[0].Flips == 0 && stack[0].Alpha == 255) {
        D.What = Outcome::OwnCell;
        D.Tile.TileIndex = static_cast<int>(stack[0].Cell);
        return D;
    }
    D.What = Outcome::Composite;
    D.Stack = std::move(stack);
    return D;
}

std::string GCellStack::Key(const std::vector<GDrawnTile>& stack) {
    std::string Key;
    for (const GDrawnTile& T : stack) {
        const std::uint32_t Parts[3] = {T.Cell, T.Flips, static_cast<std::uint32_t>(T.Alpha)};
        Key.append(reinterpret_cast<const char*>(Parts), sizeof Parts);
    }
    return Key;
}
