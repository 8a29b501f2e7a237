// GTiledJsonReader.cpp -- Tiled's JSON map and tileset formats, read with nlohmann-json.
#include "tools/import/tiled/GTiledJsonReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/import/tiled/GLayerData.h"
#include "tools/import/tiled/GSkippedLines.h"
#include "tools/import/tiled/GTileProperties.h"
#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledLayers.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/tiled/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

using nlohmann::json;

namespace {

// Reads the keys of one JSON object; `Context` ("map", "layer \"ground\"",
// ...) starts every message so the user can find the place in the file.
class Fields : public GTiledFields {
public:
    Fields(const json& object, const std::string& file, const std::string& context)
        : GTiledFields(file, context), Object(object) {}

    bool Has(const char* key) const override { return Object.contains(key) && !Object[key].is_null(); }

    long long Whole(const char* key) const override {
        if (!Has(key)) Fail(std::string("\"") + key + "\" is missing");
        return WholeValue(Object[key], key);
    }
    long long Whole(const char* key, long long fallback) const override {
        return Has(key) ? WholeValue(Object[key], key) : fallback;
    }
    std::string Text(const char* key, const std::string& fallback) const override {
        if (!Has(key)) return fallback;
        if (!Object[key].is_string()) Fail(std::string("\"") + key + "\" is not a string");
        return Object[key].get<std::string>();
    }
    double Number(const char* key, double fallback) const override {
        if (!Has(key)) return fallback;
        if (!Object[key].is_number()) Fail(std::string("\"") + key + "\" is not a number");
        return Object[key].get<double>();
    }
    bool Flag(const char* key, bool fallback) const override {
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

private:
    // Bounded as the TMX reader bounds its numbers (GTiledValues::MaxWhole),
    // before anything adds or multiplies them.
    long long WholeValue(const json& value, const char* key) const {
        const double Max = static_cast<double>(GTiledValues::MaxWhole);
        bool Whole = false;
        bool TooLarge = false;
        long long Value = 0;
        if (value.is_number_unsigned()) {
            Whole = true;
            TooLarge = value.get<unsigned long long>() > static_cast<unsigned long long>(GTiledValues::MaxWhole);
            if (!TooLarge) Value = static_cast<long long>(value.get<unsigned long long>());
        } else if (value.is_number_integer()) {
            Whole = true;
            Value = value.get<long long>();
            TooLarge = Value > GTiledValues::MaxWhole || Value < -GTiledValues::MaxWhole;
        } else if (value.is_number_float()) {
            const double D = value.get<double>();
            Whole = std::floor(D) == D;
            TooLarge = Whole && std::fabs(D) > Max;
            if (Whole && !TooLarge) Value = static_cast<long long>(D);
        }
        if (TooLarge) Fail(std::string("\"") + key + "\" is too large (" + GTiledValues::Shown(value.dump()) + ")");
        if (!Whole) Fail(std::string("\"") + key + "\" is not a whole number");
        return Value;
    }

    const json& Object;
};

// The cells of a tile layer's "data" list, taken out of the parsed document
// as the parser meets them: a list of 6.5 million numbers would take 16
// bytes a number there, and 4 here. What ReadCells needs of them: the ids
// up to the first cell that is none, and that cell as the file shows it.
struct PackedCells {
    std::vector<std::uint32_t> Ids;
    bool Stopped = false;  ///< a cell that is no tile id came after them
    std::string Shown;     ///< that cell, as its JSON
};

// A cell of a "data" list that is a tile id, as ReadCells has always read it.
bool IsTileId(const json& cell) {
    return cell.is_number_integer() && cell.get<long long>() >= 0 && cell.get<long long>() <= 0xFFFFFFFFLL;
}

// The parser's callback that packs the "data" lists of tile layers (those
// under "layers" at the top or in groups' "layers", never a property's value
// or a chunk's) into PackedCells, leaving in their place a binary value that
// numbers them, which no JSON text can hold. Everything else it keeps.
class CellPacker {
public:
    std::vector<PackedCells>& Packed;
    explicit CellPacker(std::vector<PackedCells>& packed) : Packed(packed) {}

    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        if (Cells >= 0 && depth >= Cells) {
            // Inside a list being packed: its cells, and whatever a cell that
            // is a list or an object holds, kept until it ends.
            if (depth > Cells) return true;
            if (event == E::object_start || event == E::array_start) return true;
            PackedCells& P = Packed.back();
            if (P.Stopped) return false;
            if (event == E::value && IsTileId(parsed)) {
                P.Ids.push_back(static_cast<std::uint32_t>(parsed.get<long long>()));
            } else {
                P.Stopped = true;
                P.Shown = parsed.dump();
            }
            return false;
        }
        switch (event) {
        case E::key:
            Key = parsed.get<std::string>();
            return true;
        case E::object_start:
        case E::array_start: {
            const std::string Name = depth == 0 ? "" : InArray.back() ? "#"
                                                                      : Key;
            Names.push_back(Name);
            InArray.push_back(event == E::array_start);
            if (event == E::array_start && Name == "data" && IsLayerData()) {
                Cells = depth + 1;
                Packed.emplace_back();
            }
            return true;
        }
        case E::object_end:
        case E::array_end:
            if (Cells >= 0 && depth == Cells - 1) {
                Cells = -1;
                const std::uint64_t Number = Packed.size() - 1;
                std::vector<std::uint8_t> Bytes(8);
                for (int I = 0; I < 8; I++) Bytes[static_cast<size_t>(I)] = static_cast<std::uint8_t>(Number >> (8 * I));
                parsed = json::binary(std::move(Bytes), PackedSubtype);
            }
            Names.pop_back();
            InArray.pop_back();
            return true;
        case E::value: return true;
        }
        return true;
    }

    static constexpr std::uint8_t PackedSubtype = 0x57;

private:
    // The list being opened (Names.back() "data") is a tile layer's: under
    // the map's "layers", or a group's there, as deep as groups go.
    bool IsLayerData() const {
        const size_t Depth = Names.size() - 1;
        if (Depth < 3 || Depth % 2 == 0) return false;
        for (size_t I = 1; I < Depth; I++) {
            if (Names[I] != (I % 2 == 1 ? "layers" : "#")) return false;
        }
        return true;
    }

    std::vector<std::string> Names;  ///< each open container's key in its object, "#" in a list, "" for the root
    std::vector<bool> InArray;       ///< each open container is a list
    std::string Key;                 ///< the last key read
    int Cells = -1;                  ///< the depth of the packed list's cells while one is open
};

json Parse(const std::string& text, const std::string& file, std::vector<PackedCells>* packed = nullptr) {
    try {
        json Root = packed != nullptr ? json::parse(text, CellPacker(*packed)) : json::parse(text);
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

// A polygon's or polyline's points: objects of "x" and "y", relative to its object.
std::vector<std::pair<double, double>> PointsOf(const Fields& object, const char* key) {
    std::vector<std::pair<double, double>> Points;
    for (const json& Point : object.Array(key)) {
        if (!Point.is_object()) object.Fail(std::string("a point of its \"") + key + "\" is not an object");
        if (!Point.contains("x") || !Point["x"].is_number() || !Point.contains("y") || !Point["y"].is_number()) {
            object.Fail(std::string("a point of its \"") + key + "\" has no \"x\" and \"y\"");
        }
        Points.emplace_back(Point["x"].get<double>(), Point["y"].get<double>());
    }
    return Points;
}

// An object's shape: the key that says which, or a rectangle.
GTiledShape ShapeOf(const Fields& object) {
    using Type = GTiledShape::Type;
    if (object.Flag("ellipse", false)) return GTiledReader::ReadShape(object, Type::Ellipse, {});
    if (object.Flag("point", false) || object.Has("text")) return GTiledReader::ReadShape(object, Type::Point, {});
    if (object.Has("polygon")) return GTiledReader::ReadShape(object, Type::Polygon, PointsOf(object, "polygon"));
    if (object.Has("polyline")) return GTiledReader::ReadShape(object, Type::Polyline, PointsOf(object, "polyline"));
    return GTiledReader::ReadShape(object, Type::Rectangle, {});
}

// The names of the custom properties of a map, layer or tileset.
std::vector<std::string> PropertyNames(const Fields& owner) {
    std::vector<std::string> Names;
    for (const json& Property : owner.Array("properties")) {
        if (!Property.is_object()) owner.Fail("a property is not an object");
        Names.push_back(Property.contains("name") && Property["name"].is_string() ? Property["name"].get<std::string>() : "");
    }
    return Names;
}

std::string NameOf(const json& object) {
    return object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
}

GTiledTileset ReadTileset(const json& object, const std::string& file, long long firstGid,
                          std::vector<std::string>& skipped) {
    const std::string TilesetName = NameOf(object);
    const std::string What = "tileset " + GWords::Quoted(TilesetName);
    const Fields F(object, file, What);
    GTiledTileset Tileset = GTiledReader::ReadTilesetGrid(F, TilesetName, file, firstGid);
    const std::string Image = F.Text("image", "");
    if (!Image.empty()) Tileset.Image = GTiledFiles::Resolve(file, Image);
    Tileset.ImageSource = Image;
    const std::string Transparent = F.Text("transparentcolor", "");
    if (!Transparent.empty()) {
        if (!GTiledValues::ParseColour(Transparent, Tileset.TransparentColour)) {
            F.Fail("\"transparentcolor\" is not a colour");
        }
        Tileset.HasTransparentColour = true;
    }
    GTileProperties Properties(Tileset);
    for (const json& Tile : F.Array("tiles")) {
        if (!Tile.is_object()) F.Fail("an entry of \"tiles\" is not an object");
        const Fields T(Tile, file, What);
        const long long Id = T.Whole("id");
        const std::string OfTile = What + ": tile " + std::to_string(Id);
        for (const json& Property : T.Array("properties")) {
            if (!Property.is_object()) F.Fail("tile " + std::to_string(Id) + ": a property is not an object");
            const Fields P(Property, file, OfTile);
            const std::string Name = P.Text("name", "");
            const std::string Value = P.Has("value") ? PropertyText(Property["value"]) : "";
            Properties.Add(Id, Name, P.Has("value") ? &Value : nullptr);
        }
        // Its collision shapes, as Tiled's collision editor saves them.
        if (T.Has("objectgroup")) {
            const json& Group = Tile["objectgroup"];
            if (!Group.is_object()) T.Fail("tile " + std::to_string(Id) + ": \"objectgroup\" is not an object");
            std::vector<GTiledShape>& Of = Tileset.Shapes[Id];
            for (const json& One : Fields(Group, file, OfTile).Array("objects")) {
                if (!One.is_object()) T.Fail("tile " + std::to_string(Id) + ": a collision shape is not an object");
                Of.push_back(ShapeOf(Fields(One, file, OfTile + ": a collision shape")));
            }
        }
        const json& Frames = T.Array("animation");
        if (!Frames.empty()) {
            if (!Frames[0].is_object()) T.Fail("tile " + std::to_string(Id) + ": an animation frame is not an object");
            Tileset.FirstFrames[Id] = Fields(Frames[0], file, OfTile + ": animation").Whole("tileid");
        }
    }
    Properties.Skipped(skipped);
    for (const std::string& Name : PropertyNames(F)) skipped.push_back(GSkippedLines::Property(What, Name));
    return Tileset;
}

// A layer, or the map as the holder of its top layers, for the one walk.
class JsonLayer : public GTiledLayerSource {
public:
    JsonLayer(const json& object, const std::string& file, bool isMap, std::vector<PackedCells>& packed)
        : Node(object), File(file), Packed(packed), F(object, file, isMap ? "map" : "layer " + GWords::Quoted(NameOf(object))) {}

    Kind Type() const override {
        const std::string T = TypeName();
        if (T == "group") return Kind::Group;
        if (T == "objectgroup") return Kind::Objects;
        if (T == "imagelayer") return Kind::Image;
        if (T == "tilelayer") return Kind::Tiles;
        return Kind::Other;
    }
    std::string TypeName() const override { return F.Text("type", ""); }
    std::string Name() const override { return NameOf(Node); }
    const GTiledFields& Fields() const override { return F; }
    double Opacity(double outer) const override {
        const double Product = outer * F.Number("opacity", 1.0);
        if (Product < 0 || Product > 1) F.Fail("\"opacity\" is not from 0 to 1");
        return Product;
    }
    std::vector<std::string> Properties() const override { return PropertyNames(F); }

    void ForEachLayer(const std::function<void(const GTiledLayerSource&)>& visit) const override {
        for (const json& Layer : F.Array("layers")) {
            if (!Layer.is_object()) throw GToolError(File, "map: an entry of \"layers\" is not an object");
            visit(JsonLayer(Layer, File, false, Packed));
        }
    }
    void ForEachObject(const std::function<void(const GTiledFields&, const GTiledShape&)>& visit) const override {
        const std::string What = "layer " + GWords::Quoted(Name());
        for (const json& One : F.Array("objects")) {
            if (!One.is_object()) F.Fail("an entry of \"objects\" is not an object");
            const ::Fields Object(One, File, What + ": an object");
            visit(Object, ShapeOf(Object));
        }
    }
    // An infinite map keeps its cells in chunks; the map's own "infinite"
    // flag is reported before any layer is looked at. A layer of another size
    // than the map's is reported without reading its cells.
    void ReadCells(GTiledLayer& layer, const GTiledMap& map) const override {
        if (F.Has("chunks") || layer.Width != map.Width || layer.Height != map.Height) return;
        const std::string Encoding = F.Text("encoding", "csv");
        const std::string Compression = F.Text("compression", "");
        if (!F.Has("data")) F.Fail("\"data\" is missing");
        const long long Cells = layer.Width * layer.Height;
        if (Encoding == "csv" && Compression.empty()) {
            std::vector<std::uint32_t> Gids;
            const json& Data = Node["data"];
            if (Data.is_binary() && Data.get_binary().subtype() == CellPacker::PackedSubtype) {
                // Packed as the file was parsed: read as the list itself is.
                std::uint64_t Number = 0;
                for (int I = 7; I >= 0; I--) Number = (Number << 8) | Data.get_binary()[static_cast<size_t>(I)];
                PackedCells& P = Packed[static_cast<size_t>(Number)];
                if (P.Stopped && static_cast<long long>(P.Ids.size()) <= Cells) F.Fail(GTiledValues::Shown(P.Shown) + " is not a tile id");
                Gids = std::move(P.Ids);
                if (static_cast<long long>(Gids.size()) > Cells + 1) Gids.resize(static_cast<size_t>(Cells + 1));
            } else {
                for (const json& Cell : F.Array("data")) {
                    if (!IsTileId(Cell)) F.Fail(GTiledValues::Shown(Cell.dump()) + " is not a tile id");
                    Gids.push_back(static_cast<std::uint32_t>(Cell.get<long long>()));
                    // One more than the layer needs is enough to say it holds too many.
                    if (static_cast<long long>(Gids.size()) > Cells) break;
                }
            }
            layer.Cells = static_cast<long long>(Gids.size());
            layer.Data = GLayerData::Kept::Ids(std::move(Gids));
        } else {
            if (Encoding == "base64" && !Node["data"].is_string()) F.Fail("\"data\" is not a base64 string");
            layer.Data = GLayerData::Kept::Text(Node["data"].is_string() ? Node["data"].get<std::string>() : "", Encoding,
                                                Compression, Cells, File, layer.Name);
            layer.Cells = static_cast<long long>(layer.Data->Decode().size());
        }
        layer.Decoded = true;
    }

private:
    const json& Node;
    const std::string& File;
    std::vector<PackedCells>& Packed;
    ::Fields F;
};

}  // namespace

GTiledMap GTiledJsonReader::ReadMap(const std::string& text, const std::string& file, const GTiledFiles& files, long long maxSide) {
    std::vector<PackedCells> Packed;
    const json Root = Parse(text, file, &Packed);
    const Fields F(Root, file, "map");
    const std::string Type = F.Text("type", "map");
    if (Type != "map") throw GToolError(file, "not a Tiled map: its type is " + GWords::Quoted(GTiledValues::Shown(Type)));

    GTiledMap Map;
    Map.MaxSide = maxSide;
    Map.File = file;
    if (!GTiledReader::ReadGrid(F, Map)) return Map;
    GTiledLayers::Walk(JsonLayer(Root, file, true, Packed), Map);
    for (const json& Entry : F.Array("tilesets")) {
        if (!Entry.is_object()) F.Fail("an entry of \"tilesets\" is not an object");
        Map.Tilesets.push_back(GTiledReader::ReadTilesetEntry(Fields(Entry, file, "map: a tileset"), Map, files, [&](long long firstGid) {
            return ReadTileset(Entry, file, firstGid, Map.Skipped);
        }));
    }
    return Map;
}

GTiledTileset GTiledJsonReader::ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                                std::vector<std::string>& skipped) {
    const json Root = Parse(text, file);
    if (Root.contains("type") && Root["type"] != "tileset") {
        throw GToolError(file, "not a Tiled tileset: its type is " + GTiledValues::Shown(Root["type"].dump()));
    }
    return ReadTileset(Root, file, firstGid, skipped);
}
