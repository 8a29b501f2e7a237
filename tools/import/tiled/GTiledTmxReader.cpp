// GTiledTmxReader.cpp -- Tiled's XML map and tileset formats, read with tinyxml2.
#include "tools/import/tiled/GTiledTmxReader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "tools/import/tiled/GLayerData.h"
#include "tools/import/tiled/GSkippedLines.h"
#include "tools/import/tiled/GTileProperties.h"
#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledLayers.h"
#include "tools/import/tiled/GTiledReader.h"
#include "tools/import/tiled/GTiledValues.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Reads the attributes of one element; `Context` starts every message.
class Attributes : public GTiledFields {
public:
    Attributes(const XMLElement* element, const std::string& file, const std::string& context)
        : GTiledFields(file, context), Element(element) {}

    bool Has(const char* name) const override { return Element->Attribute(name) != nullptr; }

    // The required form: absence is reported here, because WholeValue hands the attribute's text
    // straight to the parser and needs it to be there.
    long long Whole(const char* name) const override {
        if (!Has(name)) Fail(std::string("attribute \"") + name + "\" is missing");
        return WholeValue(name);
    }
    // Only an absent attribute gives the fallback; one that is present but malformed still fails.
    long long Whole(const char* name, long long fallback) const override {
        return Has(name) ? WholeValue(name) : fallback;
    }
    // A flag Tiled writes as 0 or 1 (any other whole number counts as set).
    bool Flag(const char* name, bool fallback) const override { return Whole(name, fallback ? 1 : 0) != 0; }
    // An attribute written as an empty string comes back empty, not as the fallback.
    std::string Text(const char* name, const std::string& fallback) const override {
        const char* Value = Element->Attribute(name);
        return Value != nullptr ? Value : fallback;
    }
    // A layer's opacity, 0 to 1.
    double Fraction(const char* name, double fallback) const {
        if (!Has(name)) return fallback;
        double Value = 0;
        if (!GTiledValues::ParseFraction(Element->Attribute(name), Value)) {
            Fail(std::string("attribute \"") + name + "\" is not a number from 0 to 1");
        }
        return Value;
    }
    // A position in pixels, which Tiled may write with decimals.
    double Number(const char* name, double fallback) const override {
        if (!Has(name)) return fallback;
        double Value = 0;
        if (Element->QueryDoubleAttribute(name, &Value) != tinyxml2::XML_SUCCESS) {
            Fail(std::string("attribute \"") + name + "\" is not a number");
        }
        return Value;
    }

private:
    // Callers check Has first. TooLarge separates a number out of range, which the message quotes,
    // from text that is no whole number at all.
    long long WholeValue(const char* name) const {
        long long Value = 0;
        bool TooLarge = false;
        if (!GTiledValues::ParseWhole(Element->Attribute(name), Value, &TooLarge)) {
            Fail(std::string("attribute \"") + name + "\" is " +
                 (TooLarge ? "too large (" + GTiledValues::Shown(Element->Attribute(name)) + ")" : "not a whole number"));
        }
        return Value;
    }

    // Borrowed from the XMLDocument, which has to outlive this object.
    const XMLElement* Element;
};

// The caller supplies the document because it owns the elements and strings that the readers point
// into: it must stay alive until the result is built.
void Parse(XMLDocument& document, const std::string& text, const std::string& file) {
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        throw GToolError(file, "malformed XML at line " + std::to_string(document.ErrorLineNum()));
    }
}

// A missing name becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string NameOf(const XMLElement* element) {
    const char* Name = element->Attribute("name");
    return Name != nullptr ? Name : "";
}

// "x,y x,y ...": a polygon's or polyline's points, relative to its object.
std::vector<std::pair<double, double>> PointsOf(const XMLElement* element, const Attributes& object) {
    std::vector<std::pair<double, double>> Points;
    const char* Text = element->Attribute("points");
    if (Text == nullptr) object.Fail(std::string("its <") + element->Name() + "> has no \"points\"");
    const char* At = Text;
    // Each turn takes one pair and leaves At just behind it, so "0,0 32,0 32,16" gives three
    // points; blank text gives none.
    while (true) {
        while (*At == ' ' || *At == '\t' || *At == '\n' || *At == '\r') At++;
        if (*At == '\0') break;
        char* End = nullptr;
        const double X = std::strtod(At, &End);
        // End == At means strtod found no number. The comma has to follow x directly, so "1 ,2" is
        // refused, while "1, 2" passes because strtod skips the blank before y.
        if (End == At || *End != ',') object.Fail("its points are not \"x,y\" pairs");
        At = End + 1;
        const double Y = std::strtod(At, &End);
        // Only whitespace or the end of the text may follow y, which refuses "1,2,3" and "1,2px"
        // instead of reading part of them.
        if (End == At || (*End != '\0' && *End != ' ' && *End != '\t' && *End != '\n' && *End != '\r')) {
            object.Fail("its points are not \"x,y\" pairs");
        }
        At = End;
        Points.emplace_back(X, Y);
    }
    return Points;
}

// An object's shape: the child element that says which, or a rectangle.
GTiledShape ShapeOf(const XMLElement* object, const Attributes& fields) {
    using Type = GTiledShape::Type;
    if (object->FirstChildElement("ellipse") != nullptr) return GTiledReader::ReadShape(fields, Type::Ellipse, {});
    // A text object is taken as a point, so it has a place but no inside to cover cells.
    if (object->FirstChildElement("point") != nullptr || object->FirstChildElement("text") != nullptr) {
        return GTiledReader::ReadShape(fields, Type::Point, {});
    }
    if (const XMLElement* Polygon = object->FirstChildElement("polygon")) {
        return GTiledReader::ReadShape(fields, Type::Polygon, PointsOf(Polygon, fields));
    }
    if (const XMLElement* Polyline = object->FirstChildElement("polyline")) {
        return GTiledReader::ReadShape(fields, Type::Polyline, PointsOf(Polyline, fields));
    }
    // Tile objects without a shape element arrive here too: ReadShape sees their "gid" and turns
    // the rectangle into a polygon.
    return GTiledReader::ReadShape(fields, Type::Rectangle, {});
}

// The names of the custom properties of a map, layer or tileset.
std::vector<std::string> PropertyNames(const XMLElement* owner) {
    // Names only, in file order; an owner without properties gives an empty list.
    std::vector<std::string> Names;
    const XMLElement* Properties = owner->FirstChildElement("properties");
    if (Properties == nullptr) return Names;
    for (const XMLElement* Property = Properties->FirstChildElement("property"); Property;
         Property = Property->NextSiblingElement("property")) {
        Names.push_back(NameOf(Property));
    }
    return Names;
}

// Serves both a tileset embedded in a map and the root of an external file. `file` is whichever
// file holds the element, so image paths resolve against that one, and `skipped` collects lines
// for properties that go unused.
GTiledTileset ReadTileset(const XMLElement* element, const std::string& file, long long firstGid,
                          std::vector<std::string>& skipped) {
    const std::string TilesetName = NameOf(element);
    const std::string Whose = "tileset " + GWords::Quoted(TilesetName);
    const Attributes A(element, file, Whose);
    GTiledTileset Tileset = GTiledReader::ReadTilesetGrid(A, TilesetName, file, firstGid);
    // A tileset without an image of its own is accepted and leaves Image empty.
    if (const XMLElement* Image = element->FirstChildElement("image")) {
        const std::string Source = Attributes(Image, file, Whose + ": image").Text("source", "");
        // The fallback above is empty, so a missing source and an empty one are refused alike.
        if (Source.empty()) A.Fail("the image has no \"source\"");
        Tileset.Image = GTiledFiles::Resolve(file, Source);
        Tileset.ImageSource = Source;
        const char* Transparent = Image->Attribute("trans");
        if (Transparent != nullptr) {
            if (!GTiledValues::ParseColour(Transparent, Tileset.TransparentColour)) {
                A.Fail("the image's \"trans\" is not a colour");
            }
            // A separate flag is needed because the colour value 0 is black as well as the field's
            // default.
            Tileset.HasTransparentColour = true;
        }
    }
    GTileProperties Properties(Tileset);
    for (const XMLElement* Tile = element->FirstChildElement("tile"); Tile; Tile = Tile->NextSiblingElement("tile")) {
        // This id counts within the tileset; it is not a global id and does not include firstGid.
        const long long Id = Attributes(Tile, file, Whose + ": a tile").Whole("id");
        const std::string What = Whose + ": tile " + std::to_string(Id);
        if (const XMLElement* Animation = Tile->FirstChildElement("animation")) {
            if (const XMLElement* Frame = Animation->FirstChildElement("frame")) {
                // Only the first frame is kept: if tile 5 runs through frames 8, 9 and 10,
                // FirstFrames[5] is 8. An animation without frames adds no entry.
                Tileset.FirstFrames[Id] = Attributes(Frame, file, What + ": animation").Whole("tileid");
            }
        }
        // Its collision shapes, as Tiled's collision editor saves them.
        if (const XMLElement* Shapes = Tile->FirstChildElement("objectgroup")) {
            // Indexing creates the entry, so a tile whose object group holds no objects has an
            // empty list here rather than no key.
            std::vector<GTiledShape>& Of = Tileset.Shapes[Id];
            for (const XMLElement* One = Shapes->FirstChildElement("object"); One; One = One->NextSiblingElement("object")) {
                Of.push_back(ShapeOf(One, Attributes(One, file, What + ": a collision shape")));
            }
        }
        const XMLElement* Own = Tile->FirstChildElement("properties");
        // This skips the rest of the tile, so it has to stay below the animation and shapes, which
        // a tile can have without any properties.
        if (Own == nullptr) continue;
        for (const XMLElement* Property = Own->FirstChildElement("property"); Property;
             Property = Property->NextSiblingElement("property")) {
            // Multi-line string properties keep their value as the element's text.
            const char* Value = Property->Attribute("value");
            if (Value == nullptr) Value = Property->GetText();
            const std::string Text = Value != nullptr ? Value : "";
            // A null pointer tells Add that the property has neither a value attribute nor text,
            // which an empty string would hide: a value written as "" is passed as a pointer to an
            // empty string.
            Properties.Add(Id, NameOf(Property), Value != nullptr ? &Text : nullptr);
        }
    }
    // Asked after the loop, when Add has been given the properties of every tile. The tileset's
    // own properties follow, one line for each.
    Properties.Skipped(skipped);
    for (const std::string& Name : PropertyNames(element)) skipped.push_back(GSkippedLines::Property(Whose, Name));
    return Tileset;
}

// A layer, or the map as the holder of its top layers, for the one walk.
class TmxLayer : public GTiledLayerSource {
public:
    TmxLayer(const XMLElement* element, const std::string& file)
        : Element(element), File(file), A(element, file, "layer " + GWords::Quoted(NameOf(element))) {}

    // ForEachLayer hands out four tags and three are matched here, so for its layers the last
    // return stands for "layer".
    Kind Type() const override {
        const std::string T = TypeName();
        if (T == "group") return Kind::Group;
        if (T == "objectgroup") return Kind::Objects;
        if (T == "imagelayer") return Kind::Image;
        return Kind::Tiles;
    }
    std::string TypeName() const override { return Element->Name(); }
    std::string Name() const override { return NameOf(Element); }
    const GTiledFields& Fields() const override { return A; }
    // Opacity multiplies down the groups: a layer of 0.5 inside a group of 0.5, itself at full
    // opacity, comes to 0.25. A missing attribute counts as 1.
    double Opacity(double outer) const override { return outer * A.Fraction("opacity", 1.0); }
    std::vector<std::string> Properties() const override { return PropertyNames(Element); }

    // Only the elements that are layers: a map or group holds others too.
    void ForEachLayer(const std::function<void(const GTiledLayerSource&)>& visit) const override {
        // Walks the direct children of all tags in one pass, which keeps tile, object, image and
        // group layers in document order; a pass per tag would lose how they interleave. Nested
        // layers are reached by calling ForEachLayer on the group that is visited.
        for (const XMLElement* Layer = Element->FirstChildElement(); Layer; Layer = Layer->NextSiblingElement()) {
            const std::string Tag = Layer->Name();
            if (Tag != "layer" && Tag != "group" && Tag != "objectgroup" && Tag != "imagelayer") continue;
            // The layer is a temporary, so the visitor must not keep a reference to it after
            // returning.
            visit(TmxLayer(Layer, File));
        }
    }
    void ForEachObject(const std::function<void(const GTiledFields&, const GTiledShape&)>& visit) const override {
        const std::string What = "layer " + GWords::Quoted(Name());
        for (const XMLElement* One = Element->FirstChildElement("object"); One; One = One->NextSiblingElement("object")) {
            const Attributes Fields(One, File, What + ": an object");
            // Fields lives for this turn of the loop only, and the shape is a temporary: a visitor
            // copies what it wants to keep.
            visit(Fields, ShapeOf(One, Fields));
        }
    }
    // An infinite map keeps its cells in chunks; the map's own "infinite"
    // flag is reported before any layer is looked at. A layer of another size
    // than the map's is reported without reading its cells.
    void ReadCells(GTiledLayer& layer, const GTiledMap& map) const override {
        const XMLElement* Data = Element->FirstChildElement("data");
        if (Data == nullptr) A.Fail("it has no <data>");
        // Returning here leaves Decoded false and Data null, so Gids() gives no ids for such a
        // layer.
        if (Data->FirstChildElement("chunk") != nullptr || layer.Width != map.Width || layer.Height != map.Height) return;
        const std::string What = "layer " + GWords::Quoted(layer.Name);
        const Attributes D(Data, File, What);
        const std::string Encoding = D.Text("encoding", "");
        const std::string Compression = D.Text("compression", "");
        // The layer has the map's size by now, and ReadGrid let the map through only with sides
        // from 1 to MaxSide. A layer of 100 x 50 has 5000 cells.
        const long long Cells = layer.Width * layer.Height;
        if (Encoding.empty() && Compression.empty()) {
            // The old XML layout: one <tile gid="..."/> per cell, gid 0 when left out.
            std::vector<std::uint32_t> Gids;
            for (const XMLElement* Tile = Data->FirstChildElement("tile"); Tile; Tile = Tile->NextSiblingElement("tile")) {
                const long long Gid = Attributes(Tile, File, What + ": a tile").Whole("gid", 0);
                // The id is read as a signed 64-bit number so that flip flags fit: 2147483649 is
                // tile 1 with GidFlipHorizontal. The range is checked before the cast, which would
                // otherwise drop the high bits silently.
                if (Gid < 0 || Gid > 0xFFFFFFFFLL) D.Fail(std::to_string(Gid) + " is not a tile id");
                Gids.push_back(static_cast<std::uint32_t>(Gid));
                // Stops at one id too many: a 10 x 10 layer with 500 tiles keeps 101, enough to
                // show that the count is wrong without storing the rest.
                if (static_cast<long long>(Gids.size()) > Cells) break;
            }
            // Taken before the move below, which gives the vector's contents away.
            layer.Cells = static_cast<long long>(Gids.size());
            layer.Data = GLayerData::Kept::Ids(std::move(Gids));
        } else {
            const char* Text = Data->GetText();
            // With no encoding named, this branch is reached only when a compression is, and "xml"
            // is passed as the encoding. GetText gives null for an element without text, hence the
            // empty string.
            layer.Data = GLayerData::Kept::Text(Text != nullptr ? Text : "", Encoding.empty() ? "xml" : Encoding, Compression, Cells,
                                                File, layer.Name);
            // The ids are decoded here only for their number, and the temporary vector is dropped
            // at once; what stays in the layer is Data.
            layer.Cells = static_cast<long long>(layer.Data->Decode().size());
        }
        // Set last, so that a layer marked Decoded has both its Data and its Cells.
        layer.Decoded = true;
    }

private:
    const XMLElement* Element;
    // A reference, shared by the layers ForEachLayer makes: the caller's string has to outlive the
    // whole walk.
    const std::string& File;
    Attributes A;
};

}  // namespace

// Checks the root element, reads the grid, walks the layers and then reads the tilesets in file
// order. The map returned holds its own data, so the document can go when this returns.
GTiledMap GTiledTmxReader::ReadMap(const std::string& text, const std::string& file, const GTiledFiles& files, long long maxSide) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    // A document without any element has a null root, which is refused with an empty name in the
    // message.
    if (Root == nullptr || std::strcmp(Root->Name(), "map") != 0) {
        throw GToolError(file, "not a Tiled map: its root element is <" +
                                   GWords::Printable(GTiledValues::Shown(Root != nullptr ? Root->Name() : "")) + ">");
    }
    const Attributes A(Root, file, "map");
    GTiledMap Map;
    Map.MaxSide = maxSide;
    Map.File = file;
    // A map refused for its size or as infinite is returned with its grid fields only, no layers
    // and no tilesets; it is left to the caller to turn it down.
    if (!GTiledReader::ReadGrid(A, Map)) return Map;
    // The root element is wrapped as if it were a group, so one walk covers the top layers and the
    // nested ones.
    GTiledLayers::Walk(TmxLayer(Root, file), Map);
    for (const XMLElement* Tileset = Root->FirstChildElement("tileset"); Tileset;
         Tileset = Tileset->NextSiblingElement("tileset")) {
        // The lambda runs only for an entry without a source, and within this call, so capturing
        // the loop's Tileset by reference is sound. An embedded tileset takes the map's own file
        // for its messages and image paths.
        Map.Tilesets.push_back(GTiledReader::ReadTilesetEntry(Attributes(Tileset, file, "map: a tileset"), Map, files,
                                                              [&](long long firstGid) {
                                                                  return ReadTileset(Tileset, file, firstGid, Map.Skipped);
                                                              }));
    }
    return Map;
}

GTiledTileset GTiledTmxReader::ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                               std::vector<std::string>& skipped) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    // The root's name is checked because a file can be well-formed XML and still be something
    // else, such as a map named where a tileset belongs.
    if (Root == nullptr || std::strcmp(Root->Name(), "tileset") != 0) {
        throw GToolError(file, "not a Tiled tileset: its root element is <" +
                                   GWords::Printable(GTiledValues::Shown(Root != nullptr ? Root->Name() : "")) + ">");
    }
    return ReadTileset(Root, file, firstGid, skipped);
}
