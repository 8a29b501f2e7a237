// GTileProperties.h -- what a tileset's tiles say about themselves in their custom properties, read the same way for both formats.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEPROPERTIES_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEPROPERTIES_H

#include <map>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledMap.h"

// A "kind" property is kept as written, for the builder to judge (GTileLookup);
// a true or false "collides", "solid", "blocked" or "collision" (in any case)
// says whether the tile blocks; every other property is counted by name, for
// one line each.
class GTileProperties {
public:
    explicit GTileProperties(GTiledTileset& tileset) : Tileset(tileset) {}

    // Property `name` of tile `tile` (an id in the tileset), its value as
    // written; `value` null when the file gives it none, which a "kind"
    // cannot do (a GToolError naming the tileset's file).
    void Add(long long tile, const std::string& name, const std::string* value);

    // One line for each property the game has no use for, with how many tiles have it.
    void Skipped(std::vector<std::string>& skipped) const;

    // Whether `name` is one of the names that say a tile blocks (any case).
    static bool SaysBlocking(const std::string& name);

private:
    GTiledTileset& Tileset;
    std::map<std::string, int> Others;      ///< name -> tiles that have it
    std::map<std::string, int> NotBoolean;  ///< a blocking word's name -> tiles where it is neither true nor false
};

#endif
