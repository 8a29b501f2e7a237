// GCellSet.cpp -- the kind of ground each tileset cell stands for.
#include "GCellSet.h"

#include "world/GTile.h"

int GCellSet::Kind(int cell) {
    if (cell >= DeepEdges && cell < DeepEdges + 16) return TileKindBlocking;
    switch (cell) {
    case Bush:
    case RockSmall:
    case RockMossy:
    case WallTop:
    case WallFace:
    case Lantern:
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
    case BridgeRailNorth:
    case BridgeRailSouth:
    case Canopy:
    case BridgePostNorth:
    case BridgePostSouth:
    case Stump:
        return TileKindBlocking;
    default:
        return TileKindOrdinary;
    }
}
