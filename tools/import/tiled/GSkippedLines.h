// GSkippedLines.h -- the words of the lines the importer gives for what a Tiled map holds that the game has no use for.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GSKIPPEDLINES_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GSKIPPEDLINES_H

#include <string>

// One line each, the same whichever format the map is in; the importer
// prints them as "skipped:" lines.
class GSkippedLines {
public:
    static std::string Objects(const std::string& layer, int objects);
    static std::string HiddenTileObjects(const std::string& layer, int objects);
    static std::string ImageLayer(const std::string& layer);
    static std::string LayerType(const std::string& layer, const std::string& type);
    static std::string Property(const std::string& owner, const std::string& name);
    static std::string TileProperty(const std::string& tileset, const std::string& name, int tiles);
    static std::string NotTrueOrFalse(const std::string& tileset, const std::string& name, int tiles);
    static std::string CollisionLines(const std::string& layer, int lines, int points);
    static std::string PaintOthers(const std::string& layer, int objects);
    static std::string Offset(const std::string& layer);
    static std::string Tint(const std::string& layer);
};

#endif
