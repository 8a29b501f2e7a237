// GLayerStacks.h -- the stack of tiles on every cell of the placed map, built one layer at a time: what the stacking rule keeps of each cell, its drawn tiles in one tree shared by all cells.
#ifndef WENDRAKE_TOOLS_IMPORT_GLAYERSTACKS_H
#define WENDRAKE_TOOLS_IMPORT_GLAYERSTACKS_H

#include <cstdint>
#include <vector>

#include "tools/import/GCellStack.h"

// The builder decodes each layer in turn, pushes its tiles onto the cells'
// stacks and forgets it, so that only one layer is ever held decoded. A
// cell's stack is kept as GCellStack::Running keeps it (in 11 bytes), and its
// drawn tiles as a node of a tree whose every node is one distinct stack of
// drawn tiles: the stack below it and one tile on top, so that cells with the
// same stack share a node, and a map of 20 layers of one tile needs 20 of
// them. Decide gives what GCellStack::Decide gives for the whole stack, but
// for what the builder never asks of a decision: of its Decider only the
// Word, Gid, Layer and Piece are kept, of its Stack only each tile's Cell,
// Flips, Alpha and Piece (the rest as a drawn tile of no word), and layers
// past the record's 62nd are kept as the 62nd, which the record marks alike.
// The tree holds at most the nodes it is given; past them the stacks are
// Full and stop growing, and the builder stacks the map the other way, every
// layer at once (a map whose stacks differ cell by cell, which a tree cannot
// share, takes no more memory so).
class GLayerStacks {
public:
    // `cells` empty stacks; a tree of at most `maxNodes` nodes.
    GLayerStacks(size_t cells, long long maxNodes);

    // `tile` onto the stack of cell `at`, the next one up.
    void Push(size_t at, const GDrawnTile& tile);
    // More distinct stacks were pushed than the tree holds (or a tile whose
    // cell, flips or opacity it cannot hold): the stacks are no longer whole.
    bool Full() const { return Overflowed; }

    // GCellStack::Decide on cell `at`'s stack, `blocked` as it takes it.
    GCellStack::Decision Decide(size_t at, bool blocked) const;
    // Cell `at`'s drawn tiles: the same number for two cells exactly when
    // they are the same tiles, in the same order (0 for none).
    std::uint32_t DrawnOf(size_t at) const { return Node[at]; }
    // The distinct stacks of drawn tiles made so far.
    long long Nodes() const { return static_cast<long long>(Tiles.size()) - 1; }

private:
    GCellStack::Running Unpack(size_t at) const;
    void Pack(size_t at, const GCellStack::Running& running);
    std::uint32_t Child(std::uint32_t parent, std::uint64_t tile);
    void Grow();

    // Each cell: its node, the decider's gid (or, with no drawn tile, the top
    // kind-0 tile's cell), flags, and the top and the decider's layers + 1.
    std::vector<std::uint32_t> Node, Aux;
    std::vector<std::uint8_t> Flags, Top, DeciderLayer;
    // The tree: node n's parent and top tile (Tiles[n]: parent << 32 | the
    // tile's bits), found by that key in an open-addressed table of node
    // numbers (0: an empty slot).
    std::vector<std::uint64_t> Tiles;
    std::vector<std::uint32_t> Table;
    long long MaxNodes;
    bool Overflowed = false;
    // The last step taken, which the next cell of a layer most often takes again.
    std::uint64_t LastKey = 0;
    std::uint32_t LastChild = 0;
    // The drawn tiles of the node Decide last looked at, which the next cell
    // most often has too.
    mutable std::uint32_t LastDecided = 0;
    mutable std::vector<GDrawnTile> LastDrawn;
};

#endif
