// GTiledReader.h -- read a Tiled map or tileset file, telling JSON from TMX by its first character.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEDREADER_H
#define WENDRAKE_TOOLS_IMPORT_GTILEDREADER_H

#include <string>

#include "GTiledMap.h"

// Entry point of the readers. Every failure is a GImportError naming the file.
class GTiledReader {
public:
    // A map saved as JSON (.tmj, .json) or TMX (.tmx), with its external
    // tilesets read in.
    static GTiledMap ReadMap(const std::string& file);

    // An external tileset (.tsx as XML, .tsj or .json as JSON) named by a map.
    static GTiledTileset ReadTilesetFile(const std::string& file, long long firstGid);

    // The whole of a file as bytes.
    static std::string ReadFile(const std::string& file);

    // `path` as written in `fromFile`: relative paths are relative to that file's folder.
    static std::string Resolve(const std::string& fromFile, const std::string& path);

    // Parse a whole decimal number (optionally signed), all of `text` but
    // surrounding whitespace; false when it is anything else or out of range.
    static bool ParseWhole(const std::string& text, long long& value);

    // "rrggbb" or "#rrggbb" (or with a leading alpha byte) as 0xRRGGBB.
    static bool ParseColour(std::string text, std::uint32_t& rgb);

    // The message for layer data in an encoding the importer does not read.
    static std::string EncodingRefusal(const std::string& layer, const std::string& encoding,
                                       const std::string& compression);
};

#endif
