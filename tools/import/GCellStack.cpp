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
        D.TopLayer = stack.back().Layer;
        return D;
    }
    stack.erase(std::remove_if(stack.begin(), stack.end(), NotDrawn), stack.end());
    D.TopLayer = stack.back().Layer;
    // The topmost tile with a word decides; below it, nothing is asked.
    const auto Says = std::find_if(stack.rbegin(), stack.rend(), [](const GDrawnTile& T) { return T.Word != GTileWord::None; });
    if (Says != stack.rend()) {
        D.Decided = true;
        D.Decider = *Says;
    }
    const bool Blocks = blocked || (D.Decided && D.Decider.Word == GTileWord::Blocking);
    D.Tile.TileKind = Blocks ? TileKindBlocking : TileKindOrdinary;
    if (stack.size() == 1 && stack[0].Flips == 0 && stack[0].Alpha == 255 && !stack[0].Piece) {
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
