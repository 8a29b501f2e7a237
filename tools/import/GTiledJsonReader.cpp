// GTiledJsonReader.cpp -- Tiled's JSON map and tileset formats, read with nlohmann-json.
#include "GTiledJsonReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "GLayerData.h"
#include "GTiledReader.h"
#include "support/GToolError.h"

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
    double Number(const char* key, double fallback) const {
        if (!Has(key)) return fallback;
        if (!Object[key].is_number()) Fail(std::string("\"") + key + "\" is not a number");
        return Object[key].get<double>();
    }
    bool Flag(const char* key, bool fallback = false) const {
        if (!Has(key)) return fallback;
        if (!Object[key].is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
        return Object[key].get<bool>();
    }
    const json& Array(const char* key) const {
        static const json Empty = json::array();
        if (!Has(key)) return Empty;
        if (!Object[key].is_array()) Fail(std::string("\"") + key + "\" is not a list");
        return Object[key];
    }

    [[noreturn]] void Fail(const std::string& what) const { throw GToolError(File, Context + ": " + what); }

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
        if (!Root.is_object()) throw GToolError(file, "malformed JSON: not an object at the top");
        return Root;
    } catch (const json::parse_error& Error) {
        throw GToolError(file, "malformed JSON at byte " + std::to_string(Error.byte));
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds ("1e999").
        throw GToolError(file, "malformed JSON: a number too large to read");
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

// One line for each custom property of a map, layer or tileset: the game has
// no use for any.
void SkipProperties(const Fields& owner, const std::string& what, std::vector<std::string>& skipped) {
    for (const json& Property : owner.Array("properties")) {
        if (!Property.is_object()) owner.Fail("a property is not an object");
        const std::string Name = Property.contains("name") && Property["name"].is_string() ? Property["name"].get<std::string>() : "";
        skipped.push_back(GTiledReader::SkippedProperty(what, Name));
    }
}

GTiledTileset ReadTileset(const json& object, const std::string& file, long long firstGid,
                          std::vector<std::string>& skipped) {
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
    std::map<std::string, int> OtherTileProperties;  // name -> tiles that have it
    for (const json& Tile : F.Array("tiles")) {
        if (!Tile.is_object()) F.Fail("an entry of \"tiles\" is not an object");
        const Fields T(Tile, file, "tileset \"" + Tileset.Name + "\"");
        const long long Id = T.Whole("id");
        for (const json& Property : T.Array("properties")) {
            if (!Property.is_object()) F.Fail("tile " + std::to_string(Id) + ": a property is not an object");
            const Fields P(Property, file, "tileset \"" + Tileset.Name + "\": tile " + std::to_string(Id));
            const std::string Name = P.Text("name", "");
            if (Name != "kind") {
                OtherTileProperties[Name]++;
                continue;
            }
            if (!P.Has("value")) P.Fail("property \"kind\" has no value");
            Tileset.Kinds[Id] = PropertyText(Property["value"]);
        }
        const json& Frames = T.Array("animation");
        if (!Frames.empty()) {
            if (!Frames[0].is_object()) T.Fail("tile " + std::to_string(Id) + ": an animation frame is not an object");
            Tileset.FirstFrames[Id] = Fields(Frames[0], file, "tileset \"" + Tileset.Name + "\": tile " + std::to_string(Id) + ": animation").Whole("tileid");
        }
    }
    for (const auto& [Name, Tiles] : OtherTileProperties) {
        skipped.push_back(GTiledReader::SkippedTileProperty(Tileset.Name, Name, Tiles));
    }
    SkipProperties(F, "tileset \"" + Tileset.Name + "\"", skipped);
    return Tileset;
}

// Group layers pass their visibility and opacity on to the layers in them.
struct Group {
    bool Visible = true;
    double Opacity = 1.0;
};

void ReadLayers(const json& layers, const std::string& file, const Group& group, GTiledMap& map) {
    for (const json& Layer : layers) {
        if (!Layer.is_object()) throw GToolError(file, "map: an entry of \"layers\" is not an object");
        const std::string Name =
            Layer.contains("name") && Layer["name"].is_string() ? Layer["name"].get<std::string>() : "";
        const std::string What = "layer \"" + Name + "\"";
        const Fields F(Layer, file, What);
        const std::string Type = F.Text("type", "");
        Group Inner;
        Inner.Visible = group.Visible && F.Flag("visible", true);
        Inner.Opacity = group.Opacity * F.Number("opacity", 1.0);
        if (Inner.Opacity < 0 || Inner.Opacity > 1) F.Fail("\"opacity\" is not from 0 to 1");
        if (Type == "group") {
            SkipProperties(F, "group " + What, map.Skipped);
            ReadLayers(F.Array("layers"), file, Inner, map);
            continue;
        }
        if (Type == "objectgroup") {
            std::vector<GTiledReader::Object> Objects;
            for (const json& Object : F.Array("objects")) {
                if (!Object.is_object()) F.Fail("an entry of \"objects\" is not an object");
                Objects.push_back(GTiledReader::ReadObject(Fields(Object, file, What + ": an object")));
            }
            GTiledReader::AddObjectLayer(map, Name, Objects);
            continue;
        }
        if (Type == "imagelayer") {
            map.Skipped.push_back(GTiledReader::SkippedImageLayer(Name));
            continue;
        }
        if (Type != "tilelayer") {
            map.Skipped.push_back("layer \"" + Name + "\" of type \"" + Type + "\": the game has no use for it");
            continue;
        }

        GTiledLayer Tiles;
        Tiles.Name = Name;
        Tiles.Width = F.Whole("width", map.Width);
        Tiles.Height = F.Whole("height", map.Height);
        Tiles.Visible = Inner.Visible;
        Tiles.Opacity = Inner.Opacity;
        SkipProperties(F, What, map.Skipped);
        if (F.Number("offsetx", 0) != 0 || F.Number("offsety", 0) != 0) {
            map.Skipped.push_back(GTiledReader::SkippedOffset(Name));
        }
        if (F.Has("tintcolor")) map.Skipped.push_back(GTiledReader::SkippedTint(Name));
        // An infinite map keeps its cells in chunks; the map's own "infinite"
        // flag is reported before any layer is looked at. A layer of another
        // size than the map's is reported without reading its cells.
        if (F.Has("chunks") || Tiles.Width != map.Width || Tiles.Height != map.Height) {
            map.Layers.push_back(Tiles);
            continue;
        }
        const std::string Encoding = F.Text("encoding", "csv");
        const std::string Compression = F.Text("compression", "");
        if (!F.Has("data")) F.Fail("\"data\" is missing");
        const long long Cells = Tiles.Width * Tiles.Height;
        if (Encoding == "csv" && Compression.empty()) {
            for (const json& Cell : F.Array("data")) {
                if (!Cell.is_number_integer() || Cell.get<long long>() < 0 || Cell.get<long long>() > 0xFFFFFFFFLL) {
                    F.Fail(Cell.dump() + " is not a tile id");
                }
                Tiles.Gids.push_back(static_cast<std::uint32_t>(Cell.get<long long>()));
                // One more than the layer needs is enough to say it holds too many.
                if (static_cast<long long>(Tiles.Gids.size()) > Cells) break;
            }
        } else {
            if (Encoding == "base64" && !Layer["data"].is_string()) F.Fail("\"data\" is not a base64 string");
            Tiles.Gids = GLayerData::Decode(Layer["data"].is_string() ? Layer["data"].get<std::string>() : "", Encoding,
                                            Compression, Cells, file, Name);
        }
        Tiles.Decoded = true;
        map.Layers.push_back(std::move(Tiles));
    }
}

}  // namespace

GTiledMap GTiledJsonReader::ReadMap(const std::string& text, const std::string& file) {
    const json Root = Parse(text, file);
    const Fields F(Root, file, "map");
    const std::string Type = F.Text("type", "map");
    if (Type != "map") throw GToolError(file, "not a Tiled map: its type is \"" + Type + "\"");

    GTiledMap Map;
    Map.File = file;
    Map.Orientation = F.Text("orientation", "orthogonal");
    Map.Width = F.Whole("width");
    Map.Height = F.Whole("height");
    Map.TileWidth = F.Whole("tilewidth");
    Map.TileHeight = F.Whole("tileheight");
    Map.Infinite = F.Flag("infinite");
    // What the importer refuses anyway, it refuses before reading any layer.
    if (Map.Infinite || !GTiledReader::SizeReadable(Map)) return Map;
    SkipProperties(F, "map", Map.Skipped);
    ReadLayers(F.Array("layers"), file, Group(), Map);

    for (const json& Entry : F.Array("tilesets")) {
        if (!Entry.is_object()) F.Fail("an entry of \"tilesets\" is not an object");
        const Fields T(Entry, file, "map: a tileset");
        const long long FirstGid = T.Whole("firstgid");
        const std::string Source = T.Text("source", "");
        if (!Source.empty()) {
            Map.Tilesets.push_back(GTiledReader::ReadTilesetFile(GTiledReader::Resolve(file, Source), FirstGid, Map.Skipped));
        } else {
            Map.Tilesets.push_back(ReadTileset(Entry, file, FirstGid, Map.Skipped));
        }
    }
    return Map;
}

GTiledTileset GTiledJsonReader::ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                                std::vector<std::string>& skipped) {
    const json Root = Parse(text, file);
    if (Root.contains("type") && Root["type"] != "tileset") {
        throw GToolError(file, "not a Tiled tileset: its type is " + Root["type"].dump());
    }
    return ReadTileset(Root, file, firstGid, skipped);
}
