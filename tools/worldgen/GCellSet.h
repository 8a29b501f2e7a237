// GCellSet.h -- the shipped tileset's cells: where each one sits and what kind of ground it is.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GCELLSET_H
#define WENDRAKE_TOOLS_WORLDGEN_GCELLSET_H

// The tileset is Columns x Rows cells of 16 x 16 pixels, numbered left to
// right, then top to bottom, as the maps index them.
//
// Rows 3 to 14 are edge sets of EdgeCells cells each: cell base +
// Edge(sides, corners). The side bits say which sides meet the terrain drawn
// over this one's edge (North, East, South, West); the corner bits say at
// which corners only the diagonal neighbour does (NorthEast ... NorthWest),
// so that an inside corner is filled rather than left as a square notch. A
// corner counts only where neither of its two sides does: 47 combinations.
//
// What blocks is said here, cell by cell, and only blocking cells are drawn
// filling their cell; every cell has one kind wherever the world uses it.
class GCellSet {
public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 15;
    static constexpr int Count = Columns * Rows;
    static constexpr int EdgeCells = 48;  // 47 combinations, one spare cell

    // clang-format off: a table, laid out by hand
    enum Cell {
        GrassPlain = 0,
        GrassTufts,
        GrassPatchy,
        GrassClover,
        GrassTall,
        FlowersRed,
        FlowersWhite,
        FlowersBlue,
        StoneFloor,
        Bush,
        Pebbles,
        MossyStones,
        WallTop,
        WallFace,
        WallEnd,
        LilyPad,
        OakTopLeft = 16,
        OakTopRight,
        OakBottomLeft,
        OakBottomRight,
        PineTopLeft,
        PineTopRight,
        PineBottomLeft,
        PineBottomRight,
        BoulderTopLeft,
        BoulderTopRight,
        BoulderBottomLeft,
        BoulderBottomRight,
        BridgePlanks,
        BridgeRailNorth,
        BridgeRailSouth,
        ForestFloor,
        PlanksWorn = 32,
        BridgePostNorth,
        BridgePostSouth,
        Stump,
        Mushrooms,
        Reeds,
        // The oak and the pine above stand on forest floor, for woods; these
        // stand alone on grass.
        LoneOakTopLeft,
        LoneOakTopRight,
        LoneOakBottomLeft,
        LoneOakBottomRight,
        LonePineTopLeft,
        LonePineTopRight,
        LonePineBottomLeft,
        LonePineBottomRight,
        Used = LonePineBottomRight + 1,        // cells from here to the edge sets are left plain grass
        PathEdges = 48,                        // dirt path; grass over the masked sides
        SandEdges = PathEdges + EdgeCells,     // sand; grass over the masked sides
        ShallowEdges = SandEdges + EdgeCells,  // shallow water; sandy shore on the masked sides
        DeepEdges = ShallowEdges + EdgeCells,  // deep water; shallow water on the masked sides
    };
    // clang-format on

    static constexpr int North = 1, East = 2, South = 4, West = 8;
    static constexpr int NorthEast = 1, SouthEast = 2, SouthWest = 4, NorthWest = 8;

    // The corners that count beside `sides`: those neither of whose sides is set.
    static int CornersAllowed(int sides);
    // The place of (sides, corners) within an edge set, 0 to 46; corners that
    // do not count beside `sides` are ignored.
    static int Edge(int sides, int corners);

    // The tile kind a map gives this cell: 2 blocking, 1 ordinary ground.
    static int Kind(int cell);
};

#endif
