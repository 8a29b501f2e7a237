// GCellStack.cpp -- a cell's stack of tiles to the game's kind and index.
#include "tools/import/GCellStack.h"

// A tile of kind 0 is one the game does not draw: it adds nothing to a stack
// of others, and counts only while nothing else has come. Of the drawn ones,
// the topmost that says anything about blocking decides.
bool GCellStack::Running::Push(const GDrawnTile& tile) {
    if (tile.Kind == TileKindEmpty) {
        if (!Drawn) TopKindZero = tile;
        KindZero = true;
        return false;
    }
    Drawn = true;
    TopLayer = tile.Layer;
    if (tile.Word != GTileWord::None) {
        Decided = true;
        Decider = tile;
    }
    return true;
}

GCellStack::Decision GCellStack::Decide(std::vector<GDrawnTile> stack, bool blocked) {
    Running R;
    std::vector<GDrawnTile> Drawn;
    for (const GDrawnTile& T : stack) {
        if (R.Push(T)) Drawn.push_back(T);
    }
    return Decide(R, std::move(Drawn), blocked);
}

GCellStack::Decision GCellStack::Decide(const Running& running, std::vector<GDrawnTile> drawn, bool blocked) {
    Decision D;
    if (!running.Drawn) {
        if (!running.KindZero) {  // no tile at all
            D.Tile.TileKind = blocked ? TileKindBlocking : TileKindEmpty;
            return D;
        }
        D.What = Outcome::OnlyKindZero;
        D.Tile = GTile{static_cast<int>(running.TopKindZero.Cell), blocked ? TileKindBlocking : TileKindEmpty};
        D.TopLayer = running.TopKindZero.Layer;
        return D;
    }
    D.TopLayer = running.TopLayer;
    D.Decided = running.Decided;
    if (D.Decided) D.Decider = running.Decider;
    const bool Blocks = blocked || (D.Decided && D.Decider.Word == GTileWord::Blocking);
    D.Tile.TileKind = Blocks ? TileKindBlocking : TileKindOrdinary;
    if (drawn.size() == 1 && drawn[0].Flips == 0 && drawn[0].Alpha == 255 && !drawn[0].Piece) {
        D.What = Outcome::OwnCell;
        D.Tile.TileIndex = static_cast<int>(drawn[0].Cell);
        return D;
    }
    D.What = Outcome::Composite;
    D.Stack = std::move(drawn);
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
