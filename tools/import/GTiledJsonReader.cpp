// GTiledJsonReader.cpp -- Tiled's JSON map and tileset formats, read with nlohmann-json.
#include "GTiledJsonReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "GImportError.h"
#include "GTiledReader.h"

using nlohmann::json;

namespace {

// Reads fields of one JSON object; `Context` ("map", "layer \"ground\"", ...)
// starts every message so the user can find the place in the file.
class Fields {
public:
    Fields(const json& object, const std::string& file, const std::string& context)
        : Object(object), File(file), Context(context) {}

    bool Has(const char* key) const { return Object.contains(key) && !Object[key].is_null(); }

    long long Whole(const char* key) const {
        if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
        return WholeValue(Object[key], key);
    }
    long long Whole(const char* key, long long fallback) const {
        return Has(key) ? WholeValue(Object[key], key) : fallback;
    }
    std::string Text(const char* key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        if (!Object[key].is_string()) Fail(std::string("\"") + key + "\" is not a string");
        return Object[key].get<std::string>();
    }
    bool Flag(const char* key) const {
        if (!Has(key)) return false;
        if (!Object[key].is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
        return Object[key].get<bool>();
    }
    const json& Array(const char* key) const {
        static const json Empty = json::array();
        if (!Has(key)) return Empty;
        if (!Object[key].is_array()) Fail(std::string("\"") + key + "\" is not a list");
        return Object[key];
    }

    [[noreturn]] void Fail(const std::string& what) const { throw GImportError(File, Context + ": " + what); }

private:
    long long WholeValue(const json& value, const char* key) const {
        if (value.is_number_integer()) return value.get<long long>();
        if (value.is_number_float()) {
            const double D = value.get<double>();
            if (std::floor(D) == D && std::fabs(D) < 1e12) return static_cast<long long>(D);
        }
        Fail(std::string("\"") + key + "\" is not a whole number");
    }

    const json& Object;
    const std::string& File;
    std::string Context;
};

json Parse(const std::string& text, const std::string& file) {
    try {
        json Root = json::parse(text);
        if (!Root.is_object()) throw GImportError(file, "malformed JSON: not an object at the top");
        return Root;
    } catch (const json::parse_error& Error) {
        throw GImportError(file, "malformed JSON at byte " + std::to_string(Error.byte));
    }
}

// A property's value as the map wrote it: Tiled writes an int property as a
// number and one the user left as "string" as text; both are fine here.
std::string PropertyText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) {
        const double D = value.get<double>();
        if (std::floor(D) == D && std::fabs(D) < 1e12) return std::to_string(static_cast<long long>(D));
    }
    return value.dump();
}

GTiledTileset ReadTileset(const json& object, const std::string& file, long long firstGid) {
    GTiledTileset Tileset;
    Tileset.File = file;
    Tileset.FirstGid = firstGid;
    Tileset.Name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
    const Fields F(object, file, "tileset \"" + Tileset.Name + "\"");
    Tileset.TileWidth = F.Whole("tilewidth");
    Tileset.TileHeight = F.Whole("tileheight");
    Tileset.Margin = F.Whole("margin", 0);
    Tileset.Spacing = F.Whole("spacing", 0);
    Tileset.Columns = F.Whole("columns", 0);
    Tileset.TileCount = F.Whole("tilecount", 0);
    const std::string Image = F.Text("image", "");
    if (!Image.empty()) Tileset.Image = GTiledReader::Resolve(file, Image);
    const std::string Transparent = F.Text("transparentcolor", "");
    if (!Transparent.empty()) {
        if (!GTiledReader::ParseColour(Transparent, Tileset.TransparentColour)) {
            F.Fail("\"transparentcolor\" is not a colour");
        }
        Tileset.HasTransparentColour = true;
    }
    for (const json& Tile : F.Array("tiles")) {
        if (!Tile.is_object()) F.Fail("an entry of \"tiles\" is not an object");
        const Fields T(Tile, file, "tileset \"" + Tileset.Name + "\"");
        const long long Id = T.Whole("id");
        for (const json& Property : T.Array("properties")) {
            if (!Property.is_object()) F.Fail("tile " + std::to_string(Id) + ": a property is not an object");
            const Fields P(Property, file, "tileset \"" + Tileset.Name + "\": tile " + std::to_string(Id));
            if (P.Text("name", "") != "kind") continue;
            if (!P.Has("value")) P.Fail("property \"kind\" has no value");
            Tileset.Kinds[Id] = PropertyText(Property["value"]);
        }
    }
    return Tileset;
}

void ReadLayers(const json& layers, const std::string& file, GTiledMap& map) {
    for (const json& Layer : layers) {
        if (!Layer.is_object()) throw GImportError(file, "map: an entry of \"layers\" is not an object");
        const std::string Name =
            Layer.contains("name") && Layer["name"].is_string() ? Layer["name"].get<std::string>() : "";
        const Fields F(Layer, file, "layer \"" + Name + "\"");
        const std::string Type = F.Text("type", "");
        if (Type == "group") {
            ReadLayers(F.Array("layers"), file, map);
            continue;
        }
        if (Type != "tilelayer") continue;  // object and image layers mean nothing to the game

        GTiledLayer Tiles;
        Tiles.Name = Name;
        Tiles.Width = F.Whole("width", map.Width);
        Tiles.Height = F.Whole("height", map.Height);
        // An infinite map keeps its cells in chunks; the map's own "infinite"
        // flag is reported before any layer is looked at.
        if (F.Has("chunks")) {
            map.Layers.push_back(Tiles);
            continue;
        }
        const std::string Encoding = F.Text("encoding", "csv");
        const std::string Compression = F.Text("compression", "");
        if (Encoding != "csv" || !Compression.empty()) {
            throw GImportError(file, GTiledReader::EncodingRefusal(Name, Encoding, Compression));
        }
        if (!F.Has("data")) F.Fail("\"data\" is missing");
        for (const json& Cell : F.Array("data")) {
            if (!Cell.is_number_integer() || Cell.get<long long>() < 0 || Cell.get<long long>() > 0xFFFFFFFFLL) {
                F.Fail(Cell.dump() + " is not a tile id");
            }
            Tiles.Gids.push_back(static_cast<std::uint32_t>(Cell.get<long long>()));
        }
        map.Layers.push_back(Tiles);
    }
}

}  // namespace

GTiledMap GTiledJsonReader::ReadMap(const std::string& text, const std::string& file) {
    const json Root = Parse(text, file);
    const Fields F(Root, file, "map");
    const std::string Type = F.Text("type", "map");
    if (Type != "map") throw GImportError(file, "not a Tiled map: its type is \"" + Type + "\"");

    GTiledMap Map;
    Map.File = file;
    Map.Orientation = F.Text("orientation", "orthogonal");
    Map.Width = F.Whole("width");
    Map.Height = F.Whole("height");
    Map.TileWidth = F.Whole("tilewidth");
    Map.TileHeight = F.Whole("tileheight");
    Map.Infinite = F.Flag("infinite");
    if (Map.Infinite) return Map;
    ReadLayers(F.Array("layers"), file, Map);

    for (const json& Entry : F.Array("tilesets")) {
        if (!Entry.is_object()) F.Fail("an entry of \"tilesets\" is not an object");
        const Fields T(Entry, file, "map: a tileset");
        const long long FirstGid = T.Whole("firstgid");
        const std::string Source = T.Text("source", "");
        if (!Source.empty()) {
            Map.Tilesets.push_back(GTiledReader::ReadTilesetFile(GTiledReader::Resolve(file, Source), FirstGid));
        } else {
            Map.Tilesets.push_back(ReadTileset(Entry, file, FirstGid));
        }
    }
    return Map;
}

GTiledTileset GTiledJsonReader::ReadTilesetFile(const std::string& text, const std::string& file,
                                                long long firstGid) {
    const json Root = Parse(text, file);
    if (Root.contains("type") && Root["type"] != "tileset") {
        throw GImportError(file, "not a Tiled tileset: its type is " + Root["type"].dump());
    }
    return ReadTileset(Root, file, firstGid);
}
