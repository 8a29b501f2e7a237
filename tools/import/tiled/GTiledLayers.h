// GTiledLayers.h -- the one walk over a Tiled map's layers and groups, for both formats.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLAYERS_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLAYERS_H

#include <string>
#include <vector>

#include "tools/import/tiled/GTiledLayerSource.h"
#include "tools/import/tiled/GTiledMap.h"

// Group layers pass their visibility, opacity and offset on to the layers in
// them and are flattened away; tile layers go to map.Layers in drawing order,
// start objects to map.Starts, the shapes of object layers named for
// collision to map.CollisionObjects, those of paint layers to map.Paint,
// other layers' tile objects to map.ObjectLayers, and everything the game
// has no use for
// gets its line in map.Skipped. Groups nest at most GTiledLimits::MaxGroupDepth
// deep, and the decoded layers hold at most GTiledLimits::MaxDecodedCells cells.
class GTiledLayers {
public:
    // The map's own properties (its lines) and every layer `map` (the map as
    // a source of its top layers) holds, into `out`.
    static void Walk(const GTiledLayerSource& map, GTiledMap& out);

    // An object named or typed (Tiled's "class") as the player's start:
    // "start", "player start", "spawn", "spawn point" or "starting point", in
    // any case, with spaces, dashes, underscores or nothing between the words.
    static bool IsStart(const std::string& name, const std::string& type);
    // An object layer whose shapes block: named "collision", "collisions" or "walls", in any case.
    static bool IsCollisionObjects(const std::string& name);
    // A tile layer whose tiles block: named "collision", in any case.
    static bool IsCollisionTiles(const std::string& name);
    // An object layer of paint: named "wendrake paint", in any case.
    static bool IsPaint(const std::string& name);
    // A paint object's word (its name, type or class, in any case): 1 for
    // "blocks", 0 for "walkable", -1 for neither.
    static int PaintWord(const GTiledFields& object);

private:
    struct Group {
        bool Visible = true;
        double Opacity = 1.0;
        double OffsetX = 0, OffsetY = 0;  ///< pixels
        int Depth = 0;                    ///< groups it is in; 0 for the map itself
    };
    static void WalkIn(const GTiledLayerSource& parent, const Group& group, GTiledMap& out);
    // What the walk would decode, before it decodes any: the tile layers
    // of the map's size in `parent`, at `depth` groups down, and their cells.
    static void CountToDecode(const GTiledLayerSource& parent, const GTiledMap& out, int depth, long long& layers,
                              long long& cells);
    static void AddObjects(const GTiledLayerSource& layer, const Group& group, GTiledMap& out);
    static void AddPaint(const GTiledLayerSource& layer, const Group& group, GTiledMap& out);
    static void AddStart(const GTiledFields& object, const Group& group, const std::string& layer, GTiledMap& out);
};

#endif
