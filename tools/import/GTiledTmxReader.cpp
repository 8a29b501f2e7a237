// GTiledTmxReader.cpp -- Tiled's XML map and tileset formats, read with tinyxml2.
#include "GTiledTmxReader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "GLayerData.h"
#include "GTiledReader.h"
#include "support/GToolError.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Reads attributes of one element; `Context` starts every message.
class Attributes {
public:
    Attributes(const XMLElement* element, const std::string& file, const std::string& context)
        : Element(element), File(file), Context(context) {}

    bool Has(const char* name) const { return Element->Attribute(name) != nullptr; }

    long long Whole(const char* name) const {
        if (!Has(name)) Fail(std::string("attribute \"") + name + "\" is missing");
        return WholeValue(name);
    }
    long long Whole(const char* name, long long fallback) const { return Has(name) ? WholeValue(name) : fallback; }
    std::string Text(const char* name, const std::string& fallback) const {
        const char* Value = Element->Attribute(name);
        return Value != nullptr ? Value : fallback;
    }
    // A layer's opacity, 0 to 1.
    double Fraction(const char* name, double fallback) const {
        if (!Has(name)) return fallback;
        double Value = 0;
        if (!GTiledReader::ParseFraction(Element->Attribute(name), Value)) {
            Fail(std::string("attribute \"") + name + "\" is not a number from 0 to 1");
        }
        return Value;
    }
    // A position in pixels, which Tiled may write with decimals.
    double Number(const char* name, double fallback) const {
        if (!Has(name)) return fallback;
        double Value = 0;
        if (Element->QueryDoubleAttribute(name, &Value) != tinyxml2::XML_SUCCESS) {
            Fail(std::string("attribute \"") + name + "\" is not a number");
        }
        return Value;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw GToolError(File, Context + ": " + what); }

private:
    long long WholeValue(const char* name) const {
        long long Value = 0;
        if (!GTiledReader::ParseWhole(Element->Attribute(name), Value)) {
            Fail(std::string("attribute \"") + name + "\" is not a whole number");
        }
        return Value;
    }

    const XMLElement* Element;
    const std::string& File;
    std::string Context;
};

void Parse(XMLDocument& document, const std::string& text, const std::string& file) {
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        throw GToolError(file, "malformed XML at line " + std::to_string(document.ErrorLineNum()));
    }
}

std::string NameOf(const XMLElement* element) {
    const char* Name = element->Attribute("name");
    return Name != nullptr ? Name : "";
}

// One line for each custom property of a map, layer or tileset: the game has
// no use for any.
void SkipProperties(const XMLElement* owner, const std::string& what, std::vector<std::string>& skipped) {
    const XMLElement* Properties = owner->FirstChildElement("properties");
    if (Properties == nullptr) return;
    for (const XMLElement* Property = Properties->FirstChildElement("property"); Property;
         Property = Property->NextSiblingElement("property")) {
        skipped.push_back(GTiledReader::SkippedProperty(what, NameOf(Property)));
    }
}

GTiledTileset ReadTileset(const XMLElement* element, const std::string& file, long long firstGid,
                          std::vector<std::string>& skipped) {
    GTiledTileset Tileset;
    Tileset.File = file;
    Tileset.FirstGid = firstGid;
    Tileset.Name = NameOf(element);
    const Attributes A(element, file, "tileset \"" + Tileset.Name + "\"");
    Tileset.TileWidth = A.Whole("tilewidth");
    Tileset.TileHeight = A.Whole("tileheight");
    Tileset.Margin = A.Whole("margin", 0);
    Tileset.Spacing = A.Whole("spacing", 0);
    Tileset.Columns = A.Whole("columns", 0);
    Tileset.TileCount = A.Whole("tilecount", 0);
    if (const XMLElement* Image = element->FirstChildElement("image")) {
        const std::string Source = Attributes(Image, file, "tileset \"" + Tileset.Name + "\": image").Text("source", "");
        if (Source.empty()) A.Fail("the image has no \"source\"");
        Tileset.Image = GTiledReader::Resolve(file, Source);
        const char* Transparent = Image->Attribute("trans");
        if (Transparent != nullptr) {
            if (!GTiledReader::ParseColour(Transparent, Tileset.TransparentColour)) {
                A.Fail("the image's \"trans\" is not a colour");
            }
            Tileset.HasTransparentColour = true;
        }
    }
    std::map<std::string, int> OtherTileProperties;  // name -> tiles that have it
    for (const XMLElement* Tile = element->FirstChildElement("tile"); Tile; Tile = Tile->NextSiblingElement("tile")) {
        const long long Id = Attributes(Tile, file, "tileset \"" + Tileset.Name + "\": a tile").Whole("id");
        const std::string What = "tileset \"" + Tileset.Name + "\": tile " + std::to_string(Id);
        if (const XMLElement* Animation = Tile->FirstChildElement("animation")) {
            if (const XMLElement* Frame = Animation->FirstChildElement("frame")) {
                Tileset.FirstFrames[Id] = Attributes(Frame, file, What + ": animation").Whole("tileid");
            }
        }
        const XMLElement* Properties = Tile->FirstChildElement("properties");
        if (Properties == nullptr) continue;
        for (const XMLElement* Property = Properties->FirstChildElement("property"); Property;
             Property = Property->NextSiblingElement("property")) {
            if (NameOf(Property) != "kind") {
                OtherTileProperties[NameOf(Property)]++;
                continue;
            }
            // Multi-line string properties keep their value as the element's text.
            const char* Value = Property->Attribute("value");
            if (Value == nullptr) Value = Property->GetText();
            if (Value == nullptr) throw GToolError(file, What + ": property \"kind\" has no value");
            Tileset.Kinds[Id] = Value;
        }
    }
    for (const auto& [Name, Tiles] : OtherTileProperties) {
        skipped.push_back(GTiledReader::SkippedTileProperty(Tileset.Name, Name, Tiles));
    }
    SkipProperties(element, "tileset \"" + Tileset.Name + "\"", skipped);
    return Tileset;
}

// Group layers pass their visibility and opacity on to the layers in them.
struct Group {
    bool Visible = true;
    double Opacity = 1.0;
};

void ReadLayers(const XMLElement* parent, const std::string& file, const Group& group, GTiledMap& map) {
    for (const XMLElement* Layer = parent->FirstChildElement(); Layer; Layer = Layer->NextSiblingElement()) {
        const std::string Element = Layer->Name();
        if (Element != "layer" && Element != "group" && Element != "objectgroup" && Element != "imagelayer") continue;
        const std::string Name = NameOf(Layer);
        const std::string What = "layer \"" + Name + "\"";
        const Attributes A(Layer, file, What);
        Group Inner;
        Inner.Visible = group.Visible && A.Whole("visible", 1) != 0;
        Inner.Opacity = group.Opacity * A.Fraction("opacity", 1.0);
        if (Element == "group") {
            SkipProperties(Layer, "group " + What, map.Skipped);
            ReadLayers(Layer, file, Inner, map);
            continue;
        }
        if (Element == "objectgroup") {
            std::vector<GTiledReader::Object> Objects;
            for (const XMLElement* Object = Layer->FirstChildElement("object"); Object;
                 Object = Object->NextSiblingElement("object")) {
                Objects.push_back(GTiledReader::ReadObject(Attributes(Object, file, What + ": an object")));
            }
            GTiledReader::AddObjectLayer(map, Name, Objects);
            continue;
        }
        if (Element == "imagelayer") {
            map.Skipped.push_back(GTiledReader::SkippedImageLayer(Name));
            continue;
        }

        GTiledLayer Tiles;
        Tiles.Name = Name;
        Tiles.Width = A.Whole("width", map.Width);
        Tiles.Height = A.Whole("height", map.Height);
        Tiles.Visible = Inner.Visible;
        Tiles.Opacity = Inner.Opacity;
        SkipProperties(Layer, What, map.Skipped);
        if (A.Number("offsetx", 0) != 0 || A.Number("offsety", 0) != 0) {
            map.Skipped.push_back(GTiledReader::SkippedOffset(Name));
        }
        if (A.Has("tintcolor")) map.Skipped.push_back(GTiledReader::SkippedTint(Name));
        const XMLElement* Data = Layer->FirstChildElement("data");
        if (Data == nullptr) A.Fail("it has no <data>");
        // An infinite map keeps its cells in chunks; the map's own "infinite"
        // flag is reported before any layer is looked at. A layer of another
        // size than the map's is reported without reading its cells.
        if (Data->FirstChildElement("chunk") != nullptr || Tiles.Width != map.Width || Tiles.Height != map.Height) {
            map.Layers.push_back(Tiles);
            continue;
        }
        const Attributes D(Data, file, What);
        const std::string Encoding = D.Text("encoding", "");
        const std::string Compression = D.Text("compression", "");
        const long long Cells = Tiles.Width * Tiles.Height;
        if (Encoding.empty() && Compression.empty()) {
            // The old XML layout: one <tile gid="..."/> per cell, gid 0 when left out.
            for (const XMLElement* Tile = Data->FirstChildElement("tile"); Tile; Tile = Tile->NextSiblingElement("tile")) {
                const long long Gid = Attributes(Tile, file, What + ": a tile").Whole("gid", 0);
                if (Gid < 0 || Gid > 0xFFFFFFFFLL) D.Fail(std::to_string(Gid) + " is not a tile id");
                Tiles.Gids.push_back(static_cast<std::uint32_t>(Gid));
                if (static_cast<long long>(Tiles.Gids.size()) > Cells) break;
            }
        } else {
            const char* Text = Data->GetText();
            Tiles.Gids = GLayerData::Decode(Text != nullptr ? Text : "", Encoding.empty() ? "xml" : Encoding, Compression,
                                            Cells, file, Name);
        }
        Tiles.Decoded = true;
        map.Layers.push_back(std::move(Tiles));
    }
}

}  // namespace

GTiledMap GTiledTmxReader::ReadMap(const std::string& text, const std::string& file) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    if (Root == nullptr || std::strcmp(Root->Name(), "map") != 0) {
        throw GToolError(file, std::string("not a Tiled map: its root element is <") +
                                   (Root != nullptr ? Root->Name() : "") + ">");
    }
    const Attributes A(Root, file, "map");
    GTiledMap Map;
    Map.File = file;
    Map.Orientation = A.Text("orientation", "orthogonal");
    Map.Width = A.Whole("width");
    Map.Height = A.Whole("height");
    Map.TileWidth = A.Whole("tilewidth");
    Map.TileHeight = A.Whole("tileheight");
    Map.Infinite = A.Whole("infinite", 0) != 0;
    // What the importer refuses anyway, it refuses before reading any layer.
    if (Map.Infinite || !GTiledReader::SizeReadable(Map)) return Map;
    SkipProperties(Root, "map", Map.Skipped);
    ReadLayers(Root, file, Group(), Map);

    for (const XMLElement* Tileset = Root->FirstChildElement("tileset"); Tileset;
         Tileset = Tileset->NextSiblingElement("tileset")) {
        const Attributes T(Tileset, file, "map: a tileset");
        const long long FirstGid = T.Whole("firstgid");
        const std::string Source = T.Text("source", "");
        if (!Source.empty()) {
            Map.Tilesets.push_back(GTiledReader::ReadTilesetFile(GTiledReader::Resolve(file, Source), FirstGid, Map.Skipped));
        } else {
            Map.Tilesets.push_back(ReadTileset(Tileset, file, FirstGid, Map.Skipped));
        }
    }
    return Map;
}

GTiledTileset GTiledTmxReader::ReadTilesetFile(const std::string& text, const std::string& file, long long firstGid,
                                               std::vector<std::string>& skipped) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    if (Root == nullptr || std::strcmp(Root->Name(), "tileset") != 0) {
        throw GToolError(file, std::string("not a Tiled tileset: its root element is <") +
                                   (Root != nullptr ? Root->Name() : "") + ">");
    }
    return ReadTileset(Root, file, firstGid, skipped);
}
