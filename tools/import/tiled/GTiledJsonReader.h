// GTiledJsonReader.h -- read a Tiled map (.tmj) or tileset (.tsj) saved as JSON.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDJSONREADER_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDJSONREADER_H

#include <string>
#include <vector>

#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"

// Parses with nlohmann-json; every failure is a GToolError naming `file`.
class GTiledJsonReader {
public:
    // `files`: where the map's external tilesets are read from.
    static GTiledMap ReadMap(const std::string& text, const std::string& file, const GTiledFiles& files, long long maxSide);
    // `skipped` gets a line for each property the game has no use for.
    static GTiledTileset ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                         std::vector<std::string>& skipped);
};

#endif
