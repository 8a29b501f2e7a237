// GTiledTmxReader.h -- read a Tiled map (.tmx) or tileset (.tsx) saved as XML.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDTMXREADER_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDTMXREADER_H

#include <string>
#include <vector>

#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"

// Parses with tinyxml2. Layer data must be CSV (Tiled's default) or the old
// one-element-per-tile XML; every failure is a GToolError naming `file`.
class GTiledTmxReader {
public:
    // `files`: where the map's external tilesets are read from.
    static GTiledMap ReadMap(const std::string& text, const std::string& file, const GTiledFiles& files, long long maxSide);
    // `skipped` gets a line for each property the game has no use for.
    static GTiledTileset ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                         std::vector<std::string>& skipped);
};

#endif
