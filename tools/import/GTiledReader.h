// GTiledReader.h -- read a Tiled map or tileset file, telling JSON from TMX by its first character.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEDREADER_H
#define WENDRAKE_TOOLS_IMPORT_GTILEDREADER_H

#include <string>
#include <vector>

#include "GTiledMap.h"

// Entry point of the readers. Every failure is a GToolError naming the file.
class GTiledReader {
public:
    // A map saved as JSON (.tmj, .json) or TMX (.tmx), with its external
    // tilesets read in.
    static GTiledMap ReadMap(const std::string& file);

    // An external tileset (.tsx as XML, .tsj or .json as JSON) named by a map.
    // `skipped` gets a line for each property the game has no use for.
    static GTiledTileset ReadTilesetFile(const std::string& file, long long firstGid, std::vector<std::string>& skipped);

    // An object named or typed (Tiled's "class") "start", in any case.
    static bool IsStart(const std::string& name, const std::string& type);

    // One object of an object layer, as either format gives it.
    struct Object {
        std::string Name;
        std::string Type;     ///< its type, or Tiled's newer "class"
        double X = 0, Y = 0;  ///< map pixels
    };
    // One object read through either format's field reader (anything with
    // Text(name, default) and Number(name, default)). Only a start point's
    // position is read: the game has no use for any other object.
    template <class Fields>
    static Object ReadObject(const Fields& fields) {
        Object Read{fields.Text("name", ""), fields.Text("type", fields.Text("class", ""))};
        if (IsStart(Read.Name, Read.Type)) {
            Read.X = fields.Number("x", 0);
            Read.Y = fields.Number("y", 0);
        }
        return Read;
    }
    // An object layer's objects: its "start" points go to map.Starts, and the
    // others get one line in map.Skipped.
    static void AddObjectLayer(GTiledMap& map, const std::string& layer, const std::vector<Object>& objects);

    // Whether the map's width and height are ones whose layers are worth
    // reading: 1 to TiledMaxSide tiles. Other maps are refused by size.
    static bool SizeReadable(const GTiledMap& map);

    // The whole of a file as bytes.
    static std::string ReadFile(const std::string& file);

    // `path` as written in `fromFile`: relative paths are relative to that file's folder.
    static std::string Resolve(const std::string& fromFile, const std::string& path);

    // Parse a whole decimal number (optionally signed), all of `text` but
    // surrounding whitespace; false when it is anything else or out of range.
    static bool ParseWhole(const std::string& text, long long& value);

    // "rrggbb" or "#rrggbb" (or with a leading alpha byte) as 0xRRGGBB.
    static bool ParseColour(std::string text, std::uint32_t& rgb);

    // A number from 0 to 1 ("0.5", "1"), as Tiled writes a layer's opacity;
    // false for anything else.
    static bool ParseFraction(const std::string& text, double& value);

    // Whether `file` is a regular file that can be opened; `why` says why not.
    static bool IsReadable(const std::string& file, std::string& why);

    // The lines both formats give for what the game has no use for.
    static std::string SkippedObjects(const std::string& layer, int objects);
    static std::string SkippedImageLayer(const std::string& layer);
    static std::string SkippedProperty(const std::string& owner, const std::string& name);
    static std::string SkippedTileProperty(const std::string& tileset, const std::string& name, int tiles);
    static std::string SkippedOffset(const std::string& layer);
    static std::string SkippedTint(const std::string& layer);

    // Larger map and tileset files are refused unread: a 2560 x 2560 map of
    // several CSV layers fits easily.
    static constexpr unsigned long long MaxFileBytes = 1ULL << 30;
};

#endif
