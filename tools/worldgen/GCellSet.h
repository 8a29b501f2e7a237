// GCellSet.h -- the shipped tileset's cells: where each one sits and what kind of ground it is.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GCELLSET_H
#define WENDRAKE_TOOLS_WORLDGEN_GCELLSET_H

// The tileset is Columns x Rows cells of 16 x 16 pixels, numbered left to
// right, then top to bottom, as the maps index them.
//
// Rows 2 to 5 are edge sets: cell base + mask, where the mask's bits say which
// sides meet the terrain drawn over this one's edge (1 north, 2 east, 4 south,
// 8 west). Mask 0 is the plain cell. Row 6 holds extras; its unused cells are
// plain grass.
class GCellSet {
public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 7;
    static constexpr int Count = Columns * Rows;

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
        RockSmall,
        RockMossy,
        WallTop,
        WallFace,
        Lantern,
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
        Canopy,
        PathEdges = 32,     // dirt path; grass over the masked sides
        SandEdges = 48,     // sand; grass over the masked sides
        ShallowEdges = 64,  // shallow water; sandy shore on the masked sides
        DeepEdges = 80,     // deep water; shallow water on the masked sides
        PlanksWorn = 96,
        BridgePostNorth,
        BridgePostSouth,
        Stump,
        Mushrooms,
        Reeds,
        Used = Reeds + 1,  // cells past this are left blank
    };
    // clang-format on

    static constexpr int North = 1, East = 2, South = 4, West = 8;

    // The tile kind a map gives this cell: 2 blocking, 1 ordinary ground.
    static int Kind(int cell);
};

#endif
