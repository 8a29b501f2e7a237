// GTiledReader.h -- read a Tiled map or tileset file, telling JSON from TMX by its first character.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDREADER_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDREADER_H

#include <functional>
#include <string>
#include <vector>

#include "tools/import/tiled/GTiledFields.h"
#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"

// The readers' entry point: it reads a file through GTiledFiles and hands
// its text to the parser of its format (GTiledJsonReader, GTiledTmxReader),
// which walk its layers with GTiledLayers. Every failure is a GToolError
// naming the file.
class GTiledReader {
public:
    // A map saved as JSON (.tmj, .json) or TMX (.tmx), with its external
    // tilesets read in, all from `files`.
    // Maps more than `maxSide` tiles wide or high are refused by size.
    static GTiledMap ReadMap(const std::string& file, const GTiledFiles& files, long long maxSide);

    // An external tileset (.tsx as XML, .tsj or .json as JSON) named by a map.
    // `skipped` gets a line for each property the game has no use for.
    static GTiledTileset ReadTilesetFile(const std::string& file, long long firstGid, std::vector<std::string>& skipped,
                                         const GTiledFiles& files = GTiledFiles::Disk());

    // Whether the map's width and height are ones whose layers are worth
    // reading: 1 to map.MaxSide tiles. Other maps are refused by size.
    static bool SizeReadable(const GTiledMap& map);

    // What both formats read alike from a map's own fields: its
    // orientation, grid, tile size and whether it is infinite. False when
    // the importer refuses the map by its size or as infinite anyway: then no
    // layer of it is read.
    static bool ReadGrid(const GTiledFields& fields, GTiledMap& map);

    // What both formats read alike from a tileset's own fields: its tile size,
    // margin, spacing, columns and tile count, with its name, file and firstgid.
    static GTiledTileset ReadTilesetGrid(const GTiledFields& fields, const std::string& name, const std::string& file,
                                         long long firstGid);

    // An object's place, size and turn (pixels, degrees) from its fields, as
    // the shape `type` with `points` that its format found; a tile object (one
    // with a "gid"), which Tiled places by its bottom-left corner, as the
    // polygon of its rectangle.
    static GTiledShape ReadShape(const GTiledFields& fields, GTiledShape::Type type,
                                 std::vector<std::pair<double, double>> points);

    // One of the map's tileset entries (`entry`: its fields, firstgid and
    // source): the external tileset it names, read through `files`, or the
    // one `embedded(firstGid)` reads from the entry itself.
    static GTiledTileset ReadTilesetEntry(const GTiledFields& entry, GTiledMap& map, const GTiledFiles& files,
                                          const std::function<GTiledTileset(long long)>& embedded);

private:
    // An external tileset from its file's text.
    static GTiledTileset TilesetFromText(const std::string& text, const std::string& file, long long firstGid,
                                         std::vector<std::string>& skipped);
};

#endif
