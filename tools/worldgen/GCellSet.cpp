// GCellSet.cpp -- the kind of ground each tileset cell stands for, and the edge sets' layout.
#include "tools/worldgen/GCellSet.h"

#include "world/GTile.h"

namespace {

int Bits(int v) {
    int N = 0;
    for (; v != 0; v &= v - 1) N++;
    return N;
}

}  // namespace

int GCellSet::CornersAllowed(int sides) {
    int Corners = 0;
    if (!(sides & (North | East))) Corners |= NorthEast;
    if (!(sides & (South | East))) Corners |= SouthEast;
    if (!(sides & (South | West))) Corners |= SouthWest;
    if (!(sides & (North | West))) Corners |= NorthWest;
    return Corners;
}

// Side masks in order, each followed by every subset of its allowed corners
// in increasing order.
int GCellSet::Edge(int sides, int corners) {
    int Place = 0;
    for (int S = 0; S < sides; S++) Place += 1 << Bits(CornersAllowed(S));
    const int Allowed = CornersAllowed(sides);
    corners &= Allowed;
    for (int C = 0; C < corners; C++)
        if ((C & ~Allowed) == 0) Place++;
    return Place;
}

int GCellSet::Kind(int cell) {
    if (cell >= DeepEdges && cell < DeepEdges + EdgeCells) return TileKindBlocking;
    switch (cell) {
    case Bush:
    case WallTop:
    case WallFace:
    case WallEnd:
    case OakTopLeft:
    case OakTopRight:
    case OakBottomLeft:
    case OakBottomRight:
    case PineTopLeft:
    case PineTopRight:
    case PineBottomLeft:
    case PineBottomRight:
    case BoulderTopLeft:
    case BoulderTopRight:
    case BoulderBottomLeft:
    case BoulderBottomRight:
    case LoneOakTopLeft:
    case LoneOakTopRight:
    case LoneOakBottomLeft:
    case LoneOakBottomRight:
    case LonePineTopLeft:
    case LonePineTopRight:
    case LonePineBottomLeft:
    case LonePineBottomRight:
    case BridgeRailNorth:
    case BridgeRailSouth:
    case ForestFloor:
    case BridgePostNorth:
    case BridgePostSouth:
        return TileKindBlocking;
    default:
        // Pebbles, mossy stones, stumps, mushrooms, flowers and reeds are small
        // and never block: the player walks over them.
        return TileKindOrdinary;
    }
}
