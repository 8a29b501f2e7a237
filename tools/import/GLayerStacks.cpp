// GLayerStacks.cpp -- the cells' running stacks packed, and the tree of their drawn tiles with its table.
#include "tools/import/GLayerStacks.h"

#include <algorithm>

#include "tools/import/tiled/GTiledMap.h"

namespace {

// Flags of a cell.
constexpr std::uint8_t KindZero = 1;   // a tile of kind 0 has come
constexpr std::uint8_t Decided = 2;    // a drawn tile has said whether it blocks
constexpr std::uint8_t PieceSaid = 4;  // and it was a tile object's piece
constexpr int WordShift = 3;           // its word, 2 bits

// A layer as kept: layer + 1, the record's 62nd and later as the 62nd.
std::uint8_t LayerByte(int layer) { return static_cast<std::uint8_t>(std::clamp(layer, -1, 62) + 1); }

// A drawn tile's bits in the tree: its cell (16 bits: the game's tileset holds
// at most 65536), flips (3), alpha (8) and whether it is a piece.
constexpr std::uint64_t NoBits = ~0ULL;
std::uint64_t BitsOf(const GDrawnTile& t) {
    if (t.Cell > 0xFFFF || (t.Flips & ~(GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal)) != 0 || t.Alpha < 0 || t.Alpha > 255) {
        return NoBits;
    }
    return std::uint64_t{t.Cell} | (std::uint64_t{t.Flips >> 29} << 16) | (static_cast<std::uint64_t>(t.Alpha) << 19) |
           (std::uint64_t{t.Piece} << 27);
}

GDrawnTile TileOf(std::uint64_t bits) {
    GDrawnTile T;
    T.Cell = static_cast<std::uint32_t>(bits & 0xFFFF);
    T.Flips = static_cast<std::uint32_t>((bits >> 16) & 7) << 29;
    T.Alpha = static_cast<int>((bits >> 19) & 0xFF);
    T.Piece = ((bits >> 27) & 1) != 0;
    return T;
}

std::uint64_t Mixed(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

GLayerStacks::GLayerStacks(size_t cells, long long maxNodes)
    : Node(cells, 0), Aux(cells, 0), Flags(cells, 0), Top(cells, 0), DeciderLayer(cells, 0), Tiles(1, 0), Table(64, 0),
      MaxNodes(maxNodes) {}

GCellStack::Running GLayerStacks::Unpack(size_t at) const {
    GCellStack::Running R;
    const std::uint8_t F = Flags[at];
    R.Drawn = Node[at] != 0;
    R.KindZero = (F & KindZero) != 0;
    if (R.Drawn) {
        R.TopLayer = Top[at] - 1;
    } else {
        R.TopKindZero.Cell = Aux[at];
        R.TopKindZero.Layer = Top[at] - 1;
        R.TopKindZero.Kind = TileKindEmpty;
    }
    R.Decided = (F & Decided) != 0;
    if (R.Decided) {
        R.Decider.Word = static_cast<GTileWord>((F >> WordShift) & 3);
        R.Decider.Gid = Aux[at];
        R.Decider.Layer = DeciderLayer[at] - 1;
        R.Decider.Piece = (F & PieceSaid) != 0;
    }
    return R;
}

void GLayerStacks::Pack(size_t at, const GCellStack::Running& r) {
    std::uint8_t F = r.KindZero ? KindZero : 0;
    if (r.Decided) {
        F |= Decided | static_cast<std::uint8_t>(static_cast<int>(r.Decider.Word) << WordShift) | (r.Decider.Piece ? PieceSaid : 0);
        Aux[at] = r.Decider.Gid;
        DeciderLayer[at] = LayerByte(r.Decider.Layer);
    } else if (!r.Drawn) {
        Aux[at] = r.TopKindZero.Cell;
    }
    Flags[at] = F;
    Top[at] = LayerByte(r.Drawn ? r.TopLayer : r.TopKindZero.Layer);
}

void GLayerStacks::Push(size_t at, const GDrawnTile& tile) {
    if (Overflowed) return;
    GCellStack::Running R = Unpack(at);
    if (R.Push(tile)) {
        const std::uint64_t Bits = BitsOf(tile);
        if (Bits == NoBits) {
            Overflowed = true;
            return;
        }
        const std::uint32_t Next = Child(Node[at], Bits);
        if (Overflowed) return;
        Node[at] = Next;
    }
    Pack(at, R);
}

// The node of `tile` on top of `parent`: found in the table, or made.
std::uint32_t GLayerStacks::Child(std::uint32_t parent, std::uint64_t tile) {
    const std::uint64_t Key = (std::uint64_t{parent} << 32) | tile;
    if (LastChild != 0 && Key == LastKey) return LastChild;
    const size_t Mask = Table.size() - 1;
    for (size_t Slot = Mixed(Key) & Mask;; Slot = (Slot + 1) & Mask) {
        const std::uint32_t Found = Table[Slot];
        if (Found == 0) {
            if (Nodes() >= MaxNodes) {
                Overflowed = true;
                return 0;
            }
            const std::uint32_t Made = static_cast<std::uint32_t>(Tiles.size());
            Tiles.push_back(Key);
            Table[Slot] = Made;
            if (Tiles.size() * 2 > Table.size()) Grow();  // at most half full
            LastKey = Key;
            LastChild = Made;
            return Made;
        }
        if (Tiles[Found] == Key) {
            LastKey = Key;
            LastChild = Found;
            return Found;
        }
    }
}

void GLayerStacks::Grow() {
    std::vector<std::uint32_t> Bigger(Table.size() * 2, 0);
    const size_t Mask = Bigger.size() - 1;
    for (std::uint32_t N = 1; N < Tiles.size(); N++) {
        size_t Slot = Mixed(Tiles[N]) & Mask;
        while (Bigger[Slot] != 0) Slot = (Slot + 1) & Mask;
        Bigger[Slot] = N;
    }
    Table.swap(Bigger);
}

GCellStack::Decision GLayerStacks::Decide(size_t at, bool blocked) const {
    if (Node[at] != LastDecided) {
        LastDrawn.clear();
        for (std::uint32_t N = Node[at]; N != 0; N = static_cast<std::uint32_t>(Tiles[N] >> 32)) LastDrawn.push_back(TileOf(Tiles[N] & 0xFFFFFFFFULL));
        std::reverse(LastDrawn.begin(), LastDrawn.end());
        LastDecided = Node[at];
    }
    return GCellStack::Decide(Unpack(at), LastDrawn, blocked);
}
