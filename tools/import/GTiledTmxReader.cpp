// GTiledTmxReader.cpp -- Tiled's XML map and tileset formats, read with tinyxml2.
#include "GTiledTmxReader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstring>

#include "GImportError.h"
#include "GTiledReader.h"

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

    [[noreturn]] void Fail(const std::string& what) const { throw GImportError(File, Context + ": " + what); }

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
        throw GImportError(file, "malformed XML at line " + std::to_string(document.ErrorLineNum()));
    }
}

std::string NameOf(const XMLElement* element) {
    const char* Name = element->Attribute("name");
    return Name != nullptr ? Name : "";
}

GTiledTileset ReadTileset(const XMLElement* element, const std::string& file, long long firstGid) {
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
    for (const XMLElement* Tile = element->FirstChildElement("tile"); Tile; Tile = Tile->NextSiblingElement("tile")) {
        const long long Id = Attributes(Tile, file, "tileset \"" + Tileset.Name + "\": a tile").Whole("id");
        const XMLElement* Properties = Tile->FirstChildElement("properties");
        if (Properties == nullptr) continue;
        for (const XMLElement* Property = Properties->FirstChildElement("property"); Property;
             Property = Property->NextSiblingElement("property")) {
            if (NameOf(Property) != "kind") continue;
            // Multi-line string properties keep their value as the element's text.
            const char* Value = Property->Attribute("value");
            if (Value == nullptr) Value = Property->GetText();
            if (Value == nullptr) {
                throw GImportError(file, "tileset \"" + Tileset.Name + "\": tile " + std::to_string(Id) +
                                             ": property \"kind\" has no value");
            }
            Tileset.Kinds[Id] = Value;
        }
    }
    return Tileset;
}

// Tiled's CSV: ids separated by commas, with line breaks after each row.
void ReadCsv(const char* text, const Attributes& layer, GTiledLayer& tiles) {
    const std::string Text = text != nullptr ? text : "";
    size_t Start = 0;
    bool AllBlank = true;
    for (char C : Text) {
        if (!std::isspace(static_cast<unsigned char>(C))) AllBlank = false;
    }
    if (AllBlank) return;
    while (true) {
        const size_t Comma = Text.find(',', Start);
        const std::string Cell = Text.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start);
        long long Gid = 0;
        if (!GTiledReader::ParseWhole(Cell, Gid) || Gid < 0 || Gid > 0xFFFFFFFFLL) {
            std::string Shown = Cell;
            Shown.erase(0, Shown.find_first_not_of(" \t\r\n"));
            Shown.erase(Shown.find_last_not_of(" \t\r\n") + 1);
            layer.Fail("\"" + Shown + "\" is not a tile id");
        }
        tiles.Gids.push_back(static_cast<std::uint32_t>(Gid));
        if (Comma == std::string::npos) break;
        Start = Comma + 1;
    }
}

void ReadLayers(const XMLElement* parent, const std::string& file, GTiledMap& map) {
    for (const XMLElement* Layer = parent->FirstChildElement(); Layer; Layer = Layer->NextSiblingElement()) {
        if (std::strcmp(Layer->Name(), "group") == 0) {
            ReadLayers(Layer, file, map);
            continue;
        }
        if (std::strcmp(Layer->Name(), "layer") != 0) continue;  // object and image layers mean nothing to the game

        GTiledLayer Tiles;
        Tiles.Name = NameOf(Layer);
        const Attributes A(Layer, file, "layer \"" + Tiles.Name + "\"");
        Tiles.Width = A.Whole("width", map.Width);
        Tiles.Height = A.Whole("height", map.Height);
        const XMLElement* Data = Layer->FirstChildElement("data");
        if (Data == nullptr) A.Fail("it has no <data>");
        const Attributes D(Data, file, "layer \"" + Tiles.Name + "\"");
        const std::string Encoding = D.Text("encoding", "");
        const std::string Compression = D.Text("compression", "");
        if (Data->FirstChildElement("chunk") != nullptr) {
            // An infinite map; its own "infinite" flag is reported first.
            map.Layers.push_back(Tiles);
            continue;
        }
        if (Encoding == "csv" && Compression.empty()) {
            ReadCsv(Data->GetText(), D, Tiles);
        } else if (Encoding.empty() && Compression.empty()) {
            // The old XML layout: one <tile gid="..."/> per cell, gid 0 when left out.
            for (const XMLElement* Tile = Data->FirstChildElement("tile"); Tile;
                 Tile = Tile->NextSiblingElement("tile")) {
                const long long Gid = Attributes(Tile, file, "layer \"" + Tiles.Name + "\": a tile").Whole("gid", 0);
                if (Gid < 0 || Gid > 0xFFFFFFFFLL) D.Fail(std::to_string(Gid) + " is not a tile id");
                Tiles.Gids.push_back(static_cast<std::uint32_t>(Gid));
            }
        } else {
            throw GImportError(file, GTiledReader::EncodingRefusal(Tiles.Name, Encoding.empty() ? "xml" : Encoding,
                                                                   Compression));
        }
        map.Layers.push_back(Tiles);
    }
}

}  // namespace

GTiledMap GTiledTmxReader::ReadMap(const std::string& text, const std::string& file) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    if (Root == nullptr || std::strcmp(Root->Name(), "map") != 0) {
        throw GImportError(file, std::string("not a Tiled map: its root element is <") +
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
    if (Map.Infinite) return Map;
    ReadLayers(Root, file, Map);

    for (const XMLElement* Tileset = Root->FirstChildElement("tileset"); Tileset;
         Tileset = Tileset->NextSiblingElement("tileset")) {
        const Attributes T(Tileset, file, "map: a tileset");
        const long long FirstGid = T.Whole("firstgid");
        const std::string Source = T.Text("source", "");
        if (!Source.empty()) {
            Map.Tilesets.push_back(GTiledReader::ReadTilesetFile(GTiledReader::Resolve(file, Source), FirstGid));
        } else {
            Map.Tilesets.push_back(ReadTileset(Tileset, file, FirstGid));
        }
    }
    return Map;
}

GTiledTileset GTiledTmxReader::ReadTilesetFile(const std::string& text, const std::string& file,
                                               long long firstGid) {
    XMLDocument Document;
    Parse(Document, text, file);
    const XMLElement* Root = Document.RootElement();
    if (Root == nullptr || std::strcmp(Root->Name(), "tileset") != 0) {
        throw GImportError(file, std::string("not a Tiled tileset: its root element is <") +
                                     (Root != nullptr ? Root->Name() : "") + ">");
    }
    return ReadTileset(Root, file, firstGid);
}
