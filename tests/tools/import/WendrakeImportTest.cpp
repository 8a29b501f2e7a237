// WendrakeImportTest.cpp -- wendrake-import run as a process on small Tiled maps: what it writes, warns and refuses.
// Built only with the tools (WENDRAKE_TOOLS).
#ifdef WENDRAKE_HAVE_TOOLS
#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/GBitmapWriter.h"
#include "support/GFiles.h"
#include "support/GHeadless.h"
#include "support/GPixels.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/tools/ToolProcess.h"
#include "analysis/GBoxReach.h"
#include "app/Wendrake.h"
#include "platform/GClock.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GWorldLayout.h"
#include "entity/GPlayer.h"
#include "tools/check/GAreaCheck.h"
#include "tools/common/GSourceRecord.h"
#include "world/GArea.h"

namespace fs = std::filesystem;

namespace {

using RunResult = GProcess::Result;

// Run wendrake-import with `arguments` in folder `cwd`; its output is kept
// apart from `cwd`, so that the folder holds only what the importer wrote.
RunResult RunImport(const std::string& cwd, const std::string& arguments) {
    return RunToolOutput("wendrake-import", arguments, cwd, false);
}

// Every file below `dir` (relative names, sorted) with its contents.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
    std::map<std::string, std::string> Files;
    if (!fs::exists(dir)) return Files;
    for (const auto& Entry : fs::recursive_directory_iterator(dir)) {
        const std::string Name = fs::relative(Entry.path(), dir).string();
        Files[Name] = Entry.is_regular_file() ? GFiles::Read(Entry.path().string()) : "<folder>";
    }
    return Files;
}

// The last line of a tool's output, after any warnings.
std::string LastLine(const std::string& text) {
    const size_t End = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    const size_t Start = text.rfind('\n', End == 0 ? 0 : End - 1);
    return Start == std::string::npos || End == 0 ? text : text.substr(Start + 1);
}

// What the importer says of the world it wrote, before what its check of
// the world says (the checker's findings, then its own verdict, last).
std::string Written(const std::string& out) {
    std::string Lines;
    size_t At = 0;
    while (At < out.size()) {
        const size_t End = out.find('\n', At);
        const std::string Line = out.substr(At, End == std::string::npos ? std::string::npos : End + 1 - At);
        if (Line.rfind("wendrake-import: ", 0) != 0 || Line.rfind("wendrake-import: checked the world", 0) == 0) break;
        Lines += Line;
        At = End == std::string::npos ? out.size() : End + 1;
    }
    return Lines;
}

// Just the names, for checks on what was left behind (sorted).
std::vector<std::string> NamesUnder(const std::string& dir) {
    std::vector<std::string> Names;
    for (const auto& File : FilesUnder(dir)) Names.push_back(File.first);
    return Names;
}

// The world files of an import without a sprite sheet, for comparisons.
const std::vector<std::string> OneMapWorld = {"Maps", "Maps/0-0.map", "Maps/source.json", "Maps/test.area", "Maps/tileset.bmp"};

// Layer data as Tiled saves it: little-endian ids, maybe compressed, in base64.
std::string Base64(const std::string& bytes) {
    static const char* const Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string Text;
    for (size_t I = 0; I < bytes.size(); I += 3) {
        std::uint32_t Group = 0;
        const size_t Here = std::min<size_t>(3, bytes.size() - I);
        for (size_t J = 0; J < 3; J++) Group = (Group << 8) | (J < Here ? static_cast<unsigned char>(bytes[I + J]) : 0);
        for (size_t J = 0; J < 4; J++) Text += J <= Here ? Digits[(Group >> (18 - 6 * J)) & 63] : '=';
    }
    return Text;
}

std::string Deflate(const std::string& bytes, bool gzip) {
    z_stream Stream{};
    EXPECT_EQ(deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string Out(deflateBound(&Stream, bytes.size()) + 32, '\0');
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    Stream.avail_in = static_cast<uInt>(bytes.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = static_cast<uInt>(Out.size());
    EXPECT_EQ(deflate(&Stream, Z_FINISH), Z_STREAM_END);
    Out.resize(Stream.total_out);
    deflateEnd(&Stream);
    return Out;
}

std::string Zstd(const std::string& bytes) {
    std::string Out(ZSTD_compressBound(bytes.size()), '\0');
    const size_t Made = ZSTD_compress(Out.data(), Out.size(), bytes.data(), bytes.size(), 3);
    EXPECT_FALSE(ZSTD_isError(Made));
    Out.resize(Made);
    return Out;
}

std::string IdBytes(const std::vector<std::uint32_t>& gids) {
    std::string Bytes;
    for (std::uint32_t Gid : gids) {
        for (int Shift = 0; Shift < 32; Shift += 8) Bytes += static_cast<char>((Gid >> Shift) & 0xFF);
    }
    return Bytes;
}

std::string Compressed(const std::string& bytes, const std::string& compression) {
    if (compression == "zlib") return Deflate(bytes, false);
    if (compression == "gzip") return Deflate(bytes, true);
    if (compression == "zstd") return Zstd(bytes);
    return bytes;
}

// One tile layer drawn above "ground" (and below "collision").
struct Layer {
    std::string Name;
    std::vector<std::uint32_t> Gids;  ///< Width x Height; empty: every cell gid 1
    bool Visible = true;
    std::string Opacity = "1";
};

// An object as Tiled saves it: in a tile's collision shapes (tile pixels) or
// an object layer (map pixels).
struct Shape {
    std::string Type = "rectangle";  ///< "rectangle", "ellipse", "polygon", "polyline" or "point"
    double X = 0, Y = 0, W = 0, H = 0;
    std::vector<std::pair<double, double>> Points;  ///< polygon and polyline, relative to X, Y
    double Rotation = 0;                            ///< degrees clockwise
    std::uint32_t Gid = 0;                          ///< a tile object's tile id with its flips; 0 for none
    std::string Name = std::string();
    bool Visible = true;
};

// An object layer of shapes.
struct ObjectLayer {
    std::string Name;
    std::vector<Shape> Shapes;
    double OffsetX = 0, OffsetY = 0;
    bool Visible = true;
};

std::string Number(double value) {
    std::ostringstream Out;
    Out << value;
    return Out.str();
}

std::string JsonObject(const Shape& s, int id) {
    std::string Text = "{\"id\": " + std::to_string(id) + ", \"name\": \"" + s.Name + "\", \"x\": " + Number(s.X) + ", \"y\": " + Number(s.Y) +
                       ", \"width\": " + Number(s.W) + ", \"height\": " + Number(s.H) + ", \"rotation\": " + Number(s.Rotation);
    if (s.Gid != 0) Text += ", \"gid\": " + std::to_string(s.Gid);
    if (!s.Visible) Text += ", \"visible\": false";
    if (s.Type == "ellipse") Text += ", \"ellipse\": true";
    if (s.Type == "point") Text += ", \"point\": true";
    if (s.Type == "polygon" || s.Type == "polyline") {
        Text += ", \"" + s.Type + "\": [";
        for (size_t I = 0; I < s.Points.size(); I++) {
            Text += std::string(I ? ", " : "") + "{\"x\": " + Number(s.Points[I].first) + ", \"y\": " + Number(s.Points[I].second) + "}";
        }
        Text += "]";
    }
    return Text + "}";
}

std::string TmxObject(const Shape& s, int id) {
    std::string Text = "<object id=\"" + std::to_string(id) + "\"" + (s.Name.empty() ? "" : " name=\"" + s.Name + "\"") +
                       (s.Gid != 0 ? " gid=\"" + std::to_string(s.Gid) + "\"" : "") + " x=\"" + Number(s.X) + "\" y=\"" +
                       Number(s.Y) + "\"" + (s.Visible ? "" : " visible=\"0\"");
    if (s.W != 0 || s.H != 0) Text += " width=\"" + Number(s.W) + "\" height=\"" + Number(s.H) + "\"";
    if (s.Rotation != 0) Text += " rotation=\"" + Number(s.Rotation) + "\"";
    if (s.Type == "rectangle") return Text + "/>";
    if (s.Type == "ellipse" || s.Type == "point") return Text + "><" + s.Type + "/></object>";
    Text += "><" + s.Type + " points=\"";
    for (size_t I = 0; I < s.Points.size(); I++) Text += (I ? " " : "") + Number(s.Points[I].first) + "," + Number(s.Points[I].second);
    return Text + "\"/></object>";
}

// A Tiled map to write as JSON or as TMX: one tileset "tiles" (4 x 2 cells of
// tiles.bmp), a layer "ground", further layers, and optionally a layer
// "collision", a start object and more tilesets.
struct TiledCase {
    int Width = 40, Height = 40;                                             ///< tiles
    std::vector<std::uint32_t> Ground;                                       ///< Width x Height gids; empty: every cell gid 1
    std::vector<std::uint32_t> Collision;                                    ///< empty: no collision layer
    std::map<int, std::string> Kinds;                                        ///< tile id -> "kind" property, an int property when numeric
    std::map<int, int> Animations;                                           ///< tile id -> the tile of its first frame (a second frame follows)
    std::map<int, std::vector<std::pair<std::string, std::string>>> Truths;  ///< tile id -> bool properties (name, "true" or "false"; other values as strings)
    std::map<int, std::vector<Shape>> Shapes;                                ///< tile id -> its collision shapes
    std::vector<ObjectLayer> ObjectLayers;                                   ///< above the tile layers
    std::vector<Layer> Layers;                                               ///< drawn above ground
    std::string JsonTilesets;                                                ///< further tileset entries, each starting with ", "
    std::string TmxTilesets;                                                 ///< further <tileset> elements
    std::string JsonLayers;                                                  ///< further layers (objects, images), each starting with ",\n"
    std::string TmxLayers;                                                   ///< the same as TMX elements
    bool XmlTileData = false;                                                ///< TMX layers as <tile gid=""/> elements instead of CSV
    std::string Encoding = "csv";                                            ///< or "base64", for every tile layer
    std::string Compression;                                                 ///< with base64: "", "zlib", "gzip" or "zstd"
    int TilePixels = 16;                                                     ///< the map's and its tileset's tiles, pixels a side
    std::string Image = "tiles.bmp";                                         ///< the tileset's image: 4 x 2 tiles
    std::vector<Layer> LayersAbove;                                          ///< drawn above the object layers

    std::vector<std::uint32_t> OrOnes(const std::vector<std::uint32_t>& gids) const {
        return gids.empty() ? std::vector<std::uint32_t>(static_cast<size_t>(Width) * Height, 1) : gids;
    }
};

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string JsonLayer(const Layer& layer, const TiledCase& c) {
    const std::vector<std::uint32_t> Gids = c.OrOnes(layer.Gids);
    std::string Text = "{\"type\": \"tilelayer\", \"name\": \"" + layer.Name + "\", \"width\": " + std::to_string(c.Width) +
                       ", \"height\": " + std::to_string(c.Height) + ", \"visible\": " + (layer.Visible ? "true" : "false") +
                       ", \"opacity\": " + layer.Opacity + ", ";
    if (c.Encoding == "csv") {
        Text += "\"data\": [";
        for (size_t I = 0; I < Gids.size(); I++) Text += (I ? "," : "") + std::to_string(Gids[I]);
        return Text + "]}";
    }
    Text += "\"encoding\": \"" + c.Encoding + "\", ";
    if (!c.Compression.empty()) Text += "\"compression\": \"" + c.Compression + "\", ";
    return Text + "\"data\": \"" + Base64(Compressed(IdBytes(Gids), c.Compression)) + "\"}";
}

std::string AsJson(const TiledCase& c) {
    std::string Text = "{\n\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": " + std::to_string(c.Width) +
                       ", \"height\": " + std::to_string(c.Height) +
                       ", \"tilewidth\": " + std::to_string(c.TilePixels) + ", \"tileheight\": " + std::to_string(c.TilePixels) +
                       ", \"infinite\": false,\n\"layers\": [\n" +
                       JsonLayer({"ground", c.Ground}, c);
    for (const Layer& L : c.Layers) Text += ",\n" + JsonLayer(L, c);
    if (!c.Collision.empty()) Text += ",\n" + JsonLayer({"collision", c.Collision}, c);
    for (const ObjectLayer& L : c.ObjectLayers) {
        Text += ",\n{\"type\": \"objectgroup\", \"name\": \"" + L.Name + "\", \"offsetx\": " + Number(L.OffsetX) +
                ", \"offsety\": " + Number(L.OffsetY) + ", \"visible\": " + (L.Visible ? "true" : "false") + ", \"objects\": [";
        for (size_t I = 0; I < L.Shapes.size(); I++) Text += (I ? ", " : "") + JsonObject(L.Shapes[I], static_cast<int>(I) + 1);
        Text += "]}";
    }
    for (const Layer& L : c.LayersAbove) Text += ",\n" + JsonLayer(L, c);
    Text += c.JsonLayers;
    const std::string T = std::to_string(c.TilePixels);
    Text += "],\n\"tilesets\": [{\"firstgid\": 1, \"name\": \"tiles\", \"tilewidth\": " + T + ", \"tileheight\": " + T +
            ", \"columns\": 4, \"tilecount\": 8, \"image\": \"" + c.Image + "\", \"imagewidth\": " + std::to_string(4 * c.TilePixels) +
            ", \"imageheight\": " + std::to_string(2 * c.TilePixels) + ", \"tiles\": [";
    std::map<int, std::string> Tiles;
    std::map<int, std::string> Properties;
    for (const auto& [Id, Kind] : c.Kinds) {
        Properties[Id] += std::string("{\"name\": \"kind\", ") +
                          (IsNumber(Kind) ? "\"type\": \"int\", \"value\": " + Kind : "\"type\": \"string\", \"value\": \"" + Kind + "\"") + "}";
    }
    for (const auto& [Id, Truths] : c.Truths) {
        for (const auto& [Name, Value] : Truths) {
            const bool Truth = Value == "true" || Value == "false";
            Properties[Id] += std::string(Properties[Id].empty() ? "" : ", ") + "{\"name\": \"" + Name + "\", \"type\": \"" +
                              (Truth ? "bool\", \"value\": " + Value : "string\", \"value\": \"" + Value + "\"") + "}";
        }
    }
    for (const auto& [Id, List] : Properties) Tiles[Id] += "\"properties\": [" + List + "]";
    for (const auto& [Id, Shapes] : c.Shapes) {
        Tiles[Id] += std::string(Tiles[Id].empty() ? "" : ", ") +
                     "\"objectgroup\": {\"type\": \"objectgroup\", \"draworder\": \"index\", \"name\": \"\", \"objects\": [";
        for (size_t I = 0; I < Shapes.size(); I++) Tiles[Id] += (I ? ", " : "") + JsonObject(Shapes[I], static_cast<int>(I) + 1);
        Tiles[Id] += "]}";
    }
    for (const auto& [Id, Frame] : c.Animations) {
        Tiles[Id] += std::string(Tiles[Id].empty() ? "" : ", ") + "\"animation\": [{\"tileid\": " + std::to_string(Frame) +
                     ", \"duration\": 100}, {\"tileid\": " + std::to_string(Id) + ", \"duration\": 100}]";
    }
    bool First = true;
    for (const auto& [Id, Body] : Tiles) {
        Text += std::string(First ? "" : ", ") + "{\"id\": " + std::to_string(Id) + ", " + Body + "}";
        First = false;
    }
    return Text + "]}" + c.JsonTilesets + "]\n}\n";
}

std::string TmxLayer(const Layer& layer, const TiledCase& c) {
    const std::vector<std::uint32_t> Gids = c.OrOnes(layer.Gids);
    std::string Text = " <layer id=\"1\" name=\"" + layer.Name + "\" width=\"" + std::to_string(c.Width) + "\" height=\"" +
                       std::to_string(c.Height) + "\"" + (layer.Visible ? "" : " visible=\"0\"") +
                       (layer.Opacity == "1" ? "" : " opacity=\"" + layer.Opacity + "\"") + ">\n";
    if (c.XmlTileData) {
        Text += "  <data>\n";
        for (std::uint32_t Gid : Gids) Text += Gid == 0 ? "   <tile/>\n" : "   <tile gid=\"" + std::to_string(Gid) + "\"/>\n";
        return Text + "  </data>\n </layer>\n";
    }
    if (c.Encoding != "csv") {
        Text += "  <data encoding=\"" + c.Encoding + "\"" + (c.Compression.empty() ? "" : " compression=\"" + c.Compression + "\"") +
                ">\n   " + Base64(Compressed(IdBytes(Gids), c.Compression)) + "\n  </data>\n </layer>\n";
        return Text;
    }
    Text += "  <data encoding=\"csv\">\n";
    for (size_t I = 0; I < Gids.size(); I++) {
        Text += std::to_string(Gids[I]);
        if (I + 1 < Gids.size()) Text += (I + 1) % c.Width == 0 ? ",\n" : ",";
    }
    return Text + "\n</data>\n </layer>\n";
}

std::string AsTmx(const TiledCase& c) {
    std::string Text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(c.Width) + "\" height=\"" + std::to_string(c.Height) + "\" tilewidth=\"" + std::to_string(c.TilePixels) +
        "\" tileheight=\"" + std::to_string(c.TilePixels) +
        "\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" +
        std::to_string(c.TilePixels) + "\" tileheight=\"" + std::to_string(c.TilePixels) +
        "\" tilecount=\"8\" "
        "columns=\"4\">\n  <image source=\"" +
        c.Image + "\" width=\"" + std::to_string(4 * c.TilePixels) + "\" height=\"" + std::to_string(2 * c.TilePixels) + "\"/>\n";
    std::map<int, std::string> Tiles;
    std::map<int, std::string> Properties;
    for (const auto& [Id, Kind] : c.Kinds) {
        Properties[Id] += "<property name=\"kind\"" + std::string(IsNumber(Kind) ? " type=\"int\"" : "") + " value=\"" + Kind + "\"/>";
    }
    for (const auto& [Id, Truths] : c.Truths) {
        for (const auto& [Name, Value] : Truths) {
            const bool Truth = Value == "true" || Value == "false";
            Properties[Id] += "<property name=\"" + Name + "\"" + (Truth ? " type=\"bool\"" : "") + " value=\"" + Value + "\"/>";
        }
    }
    for (const auto& [Id, List] : Properties) Tiles[Id] += "<properties>" + List + "</properties>";
    for (const auto& [Id, Shapes] : c.Shapes) {
        Tiles[Id] += "<objectgroup draworder=\"index\" id=\"2\">";
        for (size_t I = 0; I < Shapes.size(); I++) Tiles[Id] += TmxObject(Shapes[I], static_cast<int>(I) + 1);
        Tiles[Id] += "</objectgroup>";
    }
    for (const auto& [Id, Frame] : c.Animations) {
        Tiles[Id] += "<animation><frame tileid=\"" + std::to_string(Frame) + "\" duration=\"100\"/><frame tileid=\"" +
                     std::to_string(Id) + "\" duration=\"100\"/></animation>";
    }
    for (const auto& [Id, Body] : Tiles) Text += "  <tile id=\"" + std::to_string(Id) + "\">" + Body + "</tile>\n";
    Text += " </tileset>\n" + c.TmxTilesets + TmxLayer({"ground", c.Ground}, c);
    for (const Layer& L : c.Layers) Text += TmxLayer(L, c);
    if (!c.Collision.empty()) Text += TmxLayer({"collision", c.Collision}, c);
    for (const ObjectLayer& L : c.ObjectLayers) {
        Text += " <objectgroup name=\"" + L.Name + "\"" + (L.OffsetX != 0 ? " offsetx=\"" + Number(L.OffsetX) + "\"" : "") +
                (L.OffsetY != 0 ? " offsety=\"" + Number(L.OffsetY) + "\"" : "") + (L.Visible ? "" : " visible=\"0\"") + ">\n";
        for (size_t I = 0; I < L.Shapes.size(); I++) Text += "  " + TmxObject(L.Shapes[I], static_cast<int>(I) + 1) + "\n";
        Text += " </objectgroup>\n";
    }
    for (const Layer& L : c.LayersAbove) Text += TmxLayer(L, c);
    return Text + c.TmxLayers + "</map>\n";
}

// The files of an imported world, but for the name of the map its record
// says it came from, which differs with the map's format.
std::map<std::string, std::string> WorldFiles(const std::string& dir) {
    std::map<std::string, std::string> Files = FilesUnder(dir);
    std::string& Record = Files["Maps/source.json"];
    const size_t At = Record.find("\"map\": \"");
    if (At != std::string::npos) Record.erase(At, Record.find('\n', At) - At);
    return Files;
}

// Write the case as JSON and TMX (name.tmj, name.tmx) and import both with
// `arguments`, into folders named json-NAME and tmx-NAME; both must succeed.
// The JSON run's result, the TMX run's compared with it.
RunResult ImportBoth(const TempDir& dir, const TiledCase& c, const std::string& name, const std::string& arguments = "--no-sprite") {
    dir.Write(name + ".tmj", AsJson(c));
    dir.Write(name + ".tmx", AsTmx(c));
    const RunResult Json = RunImport(dir.Path(), name + ".tmj -o json-" + name + " " + arguments);
    EXPECT_TRUE(ImportWrote(Json.Status)) << Json.Err;
    const RunResult Tmx = RunImport(dir.Path(), name + ".tmx -o tmx-" + name + " " + arguments);
    EXPECT_EQ(Tmx.Status, Json.Status) << Tmx.Err;
    EXPECT_EQ(WorldFiles(dir.File("tmx-" + name)), WorldFiles(dir.File("json-" + name))) << name;
    return Json;
}

// A BMP of w x h pixels, black, with 16 x 16 squares of the given colours at
// the given pixel positions.
void WriteCells(const std::string& file, int w, int h, const std::vector<std::pair<SDL_Rect, Uint32>>& cells) {
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(w) * h, 0);
    for (const auto& Cell : cells) {
        for (int Y = Cell.first.y; Y < Cell.first.y + Cell.first.h && Y < h; Y++) {
            for (int X = Cell.first.x; X < Cell.first.x + Cell.first.w && X < w; X++) {
                Pixels[static_cast<size_t>(Y) * w + X] = Cell.second;
            }
        }
    }
    EXPECT_TRUE(GBitmapWriter::Save(file, w, h, Pixels)) << file;
}

SDL_Rect Square(int x, int y, int side = 16) {
    SDL_Rect R;
    R.x = static_cast<Sint16>(x);
    R.y = static_cast<Sint16>(y);
    R.w = static_cast<Uint16>(side);
    R.h = static_cast<Uint16>(side);
    return R;
}

// The "index:kind" text of map-file cell (x, y), in tiles.
std::string CellOf(const std::string& mapText, int x, int y) {
    std::istringstream In(mapText);
    std::string Cell;
    for (int I = 0; I <= y * 40 + x && In >> Cell; I++) {
    }
    return Cell;
}

// The cell at world tile (x, y) of an imported folder, whichever map it is in.
std::string WorldCell(const std::string& folder, int x, int y) {
    return CellOf(GFiles::Read(folder + "/Maps/" + std::to_string(y / 40) + "-" + std::to_string(x / 40) + ".map"), x % 40, y % 40);
}

class ImportTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<Uint32> Colours;
        for (int N = 0; N < 8; N++) Colours.push_back(CellColour(N));
        Dir.WriteTileset("tiles.bmp", 4, 2, Colours);
    }

    // The tileset the importer wrote, as a surface (caller frees).
    SDL_Surface* LoadTileset(const std::string& folder) {
        return SDL_LoadBMP((folder + "/Maps/tileset.bmp").c_str());
    }

    TempDir Dir;
};

TEST_F(ImportTest, JsonAndTmxOfOneMapImportToIdenticalFiles) {
    // Two by two game maps, every kind of cell: tiles 0 to 7 and empty cells,
    // a kind property, a collision layer, a flipped tile; the edges as drawn.
    TiledCase Case;
    Case.Width = Case.Height = 80;
    for (int I = 0; I < 80 * 80; I++) {
        Case.Ground.push_back(static_cast<std::uint32_t>((I * 7 + I / 80) % 9));
        Case.Collision.push_back(I % 11 == 0 ? 3u : 0u);
    }
    Case.Ground[81] = 0x80000003u;
    Case.Kinds = {{1, "2"}, {4, "0"}};
    Dir.Write("map.tmj", AsJson(Case));
    Dir.Write("map.tmx", AsTmx(Case));
    Case.XmlTileData = true;
    Dir.Write("xml.tmx", AsTmx(Case));

    const std::map<std::string, std::string> Outputs = {
        {"map.tmj", "json"}, {"map.tmx", "csv"}, {"xml.tmx", "xml"}};
    for (const auto& [MapFile, Folder] : Outputs) {
        const RunResult Run = RunImport(Dir.Path(), MapFile + " -o " + Folder + " --no-sprite --open-edges");
        // Written, though the collision layer blocks the start box.
        EXPECT_EQ(Run.Status, ImportCannotMove) << MapFile << ": " << Run.Err;
        // The tileset's 8 cells and the composite, in rows of 4.
        EXPECT_EQ(Written(Run.Out), "wendrake-import: wrote " + Folder +
                                        "/Maps/test.area: 2 x 2 maps, a tileset of 12 cells (64 x 48 pixels; the last 3 blank)\n"
                                        "wendrake-import: made 1 composite cell for the stacked, flipped or see-through tiles of 1 cell\n");
    }
    const auto Json = FilesUnder(Dir.File("json"));
    EXPECT_EQ(WorldFiles(Dir.File("csv")), WorldFiles(Dir.File("json")));
    EXPECT_EQ(WorldFiles(Dir.File("xml")), WorldFiles(Dir.File("json")));
    // Whatever it warns about (empty cells, open edges), the checker finds
    // nothing the game would misread.
    Dir.WriteBitmap("json/Resource/ninja.bmp", 512, 300, 0xFF00FF);
    const ToolRun Check = RunTool("wendrake-check", "", Dir.File("json"));
    EXPECT_EQ(Check.Status, 0) << Check.Text();
    EXPECT_EQ(Check.Lines.back().rfind("0 errors, ", 0), 0u) << Check.Text();
    fs::remove_all(Dir.File("json/Resource"));

    EXPECT_EQ(NamesUnder(Dir.File("json")), (std::vector<std::string>{"Maps", "Maps/0-0.map", "Maps/0-1.map", "Maps/1-0.map",
                                                                      "Maps/1-1.map", "Maps/source.json", "Maps/test.area",
                                                                      "Maps/tileset.bmp"}));
    EXPECT_EQ(Json.at("Maps/test.area"),
              "./Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n");
    // Map r1c0 starts at Tiled cell (0, 40), index 3200: gid (3200 * 7 + 40) % 9 = 3, tile 2.
    EXPECT_EQ(CellOf(Json.at("Maps/1-0.map"), 0, 0), "2:1");
    // Cell 0 is empty in "ground" and set in "collision"; gid 2 (cell 8) and gid 5 (cell 2) carry kinds.
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 0, 0), "0:2");
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 8, 0), "1:2");
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 2, 0), "4:0");
    // Cell (41, 0) of the Tiled map is (1, 0) of map 0-1: gid (41 * 7) % 9 = 8, tile 7.
    EXPECT_EQ(CellOf(Json.at("Maps/0-1.map"), 1, 0), "7:1");
    // The flipped gid 3 is the one composite cell, after the tileset's 8.
    EXPECT_EQ(CellOf(Json.at("Maps/0-0.map"), 1, 1), "8:1");
}

TEST_F(ImportTest, CellsFlagsKindsAndCollision) {
    // Each row: a cell of the ground layer, the collision layer's cell there,
    // and the map cell the game gets. Flipped tiles become composite cells
    // from 8 on, numbered in reading order.
    struct Row {
        const char* Name;
        int X, Y;
        std::uint32_t Ground, Collision;
        const char* Expected;
    };
    const std::vector<Row> Rows = {
        {"tile 2 is cell 2, ordinary", 1, 2, 3, 0, "2:1"},
        {"gid 0 is empty", 2, 2, 0, 0, "0:0"},
        {"horizontal flip", 3, 2, 0x80000003u, 0, "8:1"},
        {"vertical flip", 4, 2, 0x40000003u, 0, "9:1"},
        {"diagonal flip", 5, 2, 0x20000003u, 0, "10:1"},
        {"three flips; the hexagonal bit means nothing here", 6, 2, 0xF0000006u, 0, "11:2"},
        {"the same flip again is the same cell", 7, 3, 0x80000003u, 0, "8:1"},
        {"kind property 2 blocks", 7, 2, 6, 0, "5:2"},
        {"kind property 0 is empty", 8, 2, 8, 0, "7:0"},
        {"string kind property 1", 9, 2, 2, 0, "1:1"},
        {"collision cell blocks", 1, 3, 3, 1, "2:2"},
        {"flipped collision cell blocks", 2, 3, 3, 0x80000000u | 2, "2:2"},
        {"collision blocks a kind-0 tile", 3, 3, 8, 5, "7:2"},
        {"collision on an empty cell", 4, 3, 0, 1, "0:2"},
        {"a second collision layer blocks too", 5, 3, 3, 0, "2:2"},
        {"last tile of the tileset, on the edge", 39, 39, 8, 0, "7:0"},
    };
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Collision.assign(1600, 0);
    for (const Row& R : Rows) {
        Case.Ground[static_cast<size_t>(R.Y * 40 + R.X)] = R.Ground;
        Case.Collision[static_cast<size_t>(R.Y * 40 + R.X)] = R.Collision;
    }
    Layer Second{"Collision", std::vector<std::uint32_t>(1600, 0)};
    Second.Gids[3 * 40 + 5] = 7;
    Case.Layers.push_back(Second);
    Case.Kinds = {{5, "2"}, {7, "0"}, {1, "1"}};
    // The edges as drawn (but for the first map's top row and left column,
    // closed for the first frame): the last row above is on them.
    const RunResult Run = ImportBoth(Dir, Case, "cells", "--no-sprite --open-edges");
    const std::string W = "wendrake-import: cells.tmj: warning: ";
    EXPECT_EQ(Run.Err, W + "1 cell is blocking in \"collision\" but empty in every drawn layer, the first at (4, 3); the game draws tileset cell 0 there\n" +
                           W + "1 cell is empty in every drawn layer (kind 0), the first at (2, 2); the game never clears the screen, so an empty cell shows whatever was drawn there before: give every cell a tile\n" +
                           W + "2 cells hold only tiles of kind 0, the first at (8, 2); the game does not draw them and shows whatever was drawn there before\n");
    const std::string Map = GFiles::Read(Dir.File("json-cells/Maps/0-0.map"));
    for (const Row& R : Rows) EXPECT_EQ(CellOf(Map, R.X, R.Y), R.Expected) << R.Name;
    EXPECT_EQ(CellOf(Map, 10, 10), "0:1") << "an untouched cell";
}

// Cell n of pattern.bmp: pixel (x, y) is 0xNNXXYY with NN = 40 * n + 40, XX =
// 16 * x, YY = 16 * y, so that every pixel says where it came from.
std::uint32_t Pattern(int n, int x, int y) { return (std::uint32_t(40 * n + 40) << 16) | (std::uint32_t(16 * x) << 8) | (16 * y); }

TEST_F(ImportTest, FlippedTilesAreDrawnAsTiledDrawsThem) {
    std::vector<std::uint32_t> Pixels(32 * 16);
    for (int Y = 0; Y < 16; Y++) {
        for (int X = 0; X < 32; X++) Pixels[static_cast<size_t>(Y) * 32 + X] = Pattern(X / 16, X % 16, Y);
    }
    ASSERT_TRUE(GBitmapWriter::Save(Dir.File("pattern.bmp"), 32, 16, Pixels));
    // Tiled's names for the flag sets, and where each drawn pixel comes from.
    struct Row {
        const char* Name;
        std::uint32_t Flags;
        std::function<std::pair<int, int>(int, int)> Source;
    };
    const std::vector<Row> Rows = {
        {"flip horizontally", 0x80000000u, [](int x, int y) { return std::make_pair(15 - x, y); }},
        {"flip vertically", 0x40000000u, [](int x, int y) { return std::make_pair(x, 15 - y); }},
        {"rotate 180", 0xC0000000u, [](int x, int y) { return std::make_pair(15 - x, 15 - y); }},
        {"rotate 90 clockwise", 0xA0000000u, [](int x, int y) { return std::make_pair(y, 15 - x); }},
        {"rotate 90 anticlockwise", 0x60000000u, [](int x, int y) { return std::make_pair(15 - y, x); }},
        {"transpose", 0x20000000u, [](int x, int y) { return std::make_pair(y, x); }},
        {"transpose the other way", 0xE0000000u, [](int x, int y) { return std::make_pair(15 - y, 15 - x); }},
    };
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    // From (1, 1) on, off the world's ring.
    for (size_t I = 0; I < Rows.size(); I++) Case.Ground[40 + I + 1] = 2u | Rows[I].Flags;  // "pattern" tile 1 (gid 2)
    std::string Json = AsJson(Case);
    const std::string From = "\"columns\": 4, \"tilecount\": 8, \"image\": \"tiles.bmp\", \"imagewidth\": 64, \"imageheight\": 32";
    Json.replace(Json.find(From), From.size(), "\"columns\": 2, \"tilecount\": 2, \"image\": \"pattern.bmp\", \"imagewidth\": 32, \"imageheight\": 16");
    Dir.Write("flips.tmj", Json);
    const RunResult Run = RunImport(Dir.Path(), "flips.tmj -o out --no-sprite");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    SDL_Surface* Tileset = LoadTileset(Dir.File("out"));
    ASSERT_NE(Tileset, nullptr);
    ASSERT_EQ(Tileset->w, 32);  // 2 cells a row: the pattern's 2, then the 7 composites
    const std::string Map = GFiles::Read(Dir.File("out/Maps/0-0.map"));
    for (size_t I = 0; I < Rows.size(); I++) {
        const int Cell = 2 + static_cast<int>(I);
        EXPECT_EQ(CellOf(Map, static_cast<int>(I) + 1, 1), std::to_string(Cell) + ":1") << Rows[I].Name;
        for (int Y = 0; Y < 16; Y++) {
            for (int X = 0; X < 16; X++) {
                const auto [SX, SY] = Rows[I].Source(X, Y);
                ASSERT_EQ(PixelAt(Tileset, (Cell % 2) * 16 + X, (Cell / 2) * 16 + Y), Pattern(1, SX, SY))
                    << Rows[I].Name << " at " << X << ", " << Y;
            }
        }
    }
    SDL_FreeSurface(Tileset);
}

TEST_F(ImportTest, VisibleLayersStackIntoCompositeCells) {
    // "deco" (firstgid 9): tile 0 is magenta, see-through, with a white square
    // at (4, 4) to (7, 7); tile 1 the same, and blocking.
    WriteCells(Dir.File("deco.bmp"), 32, 16,
               {{Square(0, 0), 0xFF00FF}, {Square(16, 0), 0xFF00FF}, {Square(4, 4, 4), 0xFFFFFF}, {Square(20, 4, 4), 0xFFFFFF}});
    TiledCase Case;
    Case.JsonTilesets =
        ", {\"firstgid\": 9, \"name\": \"deco\", \"tilewidth\": 16, \"tileheight\": 16, \"columns\": 2, \"tilecount\": 2, "
        "\"image\": \"deco.bmp\", \"transparentcolor\": \"#ff00ff\", \"properties\": [{\"name\": \"author\", \"type\": \"string\", \"value\": \"us\"}], "
        "\"tiles\": [{\"id\": 1, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}]}]}";
    Case.TmxTilesets =
        " <tileset firstgid=\"9\" name=\"deco\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"2\" columns=\"2\">\n"
        "  <properties><property name=\"author\" value=\"us\"/></properties>\n"
        "  <image source=\"deco.bmp\" trans=\"ff00ff\" width=\"32\" height=\"16\"/>\n"
        "  <tile id=\"1\"><properties><property name=\"kind\" type=\"int\" value=\"2\"/></properties></tile>\n"
        " </tileset>\n";
    Case.Ground.assign(1600, 1);  // tile 0
    // Row 1, off the world's ring.
    Case.Ground[44] = 0;
    Case.Ground[45] = 5;  // tile 4, of kind 0: the game draws nothing of it
    Layer Deco{"deco", std::vector<std::uint32_t>(1600, 0)};
    Deco.Gids[41] = Deco.Gids[42] = 9;
    Deco.Gids[44] = 9u | 0x80000000u;  // flipped, over nothing
    Deco.Gids[45] = 10;                // blocking
    Deco.Gids[46] = 10;
    Layer Overhead{"overhead", std::vector<std::uint32_t>(1600, 0), true, "0.5"};
    Overhead.Gids[43] = 3;  // tile 2 at half opacity
    Layer Hidden{"hidden", std::vector<std::uint32_t>(1600, 8), false};
    Case.Layers = {Deco, Overhead, Hidden};
    Case.Kinds = {{4, "0"}};
    const RunResult Run = ImportBoth(Dir, Case, "stack", "--no-sprite");
    EXPECT_EQ(Written(Run.Out),
              "wendrake-import: wrote json-stack/Maps/test.area: 1 x 1 maps, a tileset of 16 cells (64 x 64 pixels; the last 2 blank)\n"
              "wendrake-import: made 4 composite cells for the stacked, flipped or see-through tiles of 5 cells\n"
              "wendrake-import: closed the world's edge: 156 cells of its outermost ring made blocking, their pictures unchanged "
              "(--open-edges keeps them as drawn)\n");
    const std::string S = "wendrake-import: stack.tmj: skipped: ";
    EXPECT_EQ(Run.Err, S + "tileset \"deco\": property \"author\": the game has no use for it\n" + S +
                           "layer \"hidden\" is hidden: the game draws only what Tiled shows\n");

    const std::string Map = GFiles::Read(Dir.File("json-stack/Maps/0-0.map"));
    // The tilesets' 10 cells, then the composites in reading order.
    EXPECT_EQ(CellOf(Map, 0, 1), "0:2") << "one opaque tile keeps its own cell (blocking on the ring)";
    EXPECT_EQ(CellOf(Map, 1, 1), "10:1");
    EXPECT_EQ(CellOf(Map, 2, 1), "10:1") << "the same stack, the same cell";
    EXPECT_EQ(CellOf(Map, 3, 1), "11:1");
    EXPECT_EQ(CellOf(Map, 4, 1), "12:1");
    EXPECT_EQ(CellOf(Map, 6, 1), "13:2") << "blocking where any tile of the stack is";
    EXPECT_EQ(CellOf(Map, 5, 1), "9:2") << "the kind-0 tile below adds nothing: deco's own cell, blocking";

    SDL_Surface* Tileset = LoadTileset(Dir.File("json-stack"));
    ASSERT_NE(Tileset, nullptr);
    auto Pixel = [&](int cell, int x, int y) { return PixelAt(Tileset, (cell % 4) * 16 + x, (cell / 4) * 16 + y); };
    EXPECT_EQ(Pixel(10, 0, 0), CellColour(0)) << "ground shows through the see-through deco";
    EXPECT_EQ(Pixel(10, 5, 5), 0xFFFFFFu);
    // Half of tile 2 over tile 0: opacity 0.5 is 128 of 255.
    const auto Half = [](Uint32 below, Uint32 above) {
        Uint32 Out = 0;
        for (int Shift : {16, 8, 0}) Out |= ((((below >> Shift) & 255) * 127 + ((above >> Shift) & 255) * 128 + 127) / 255) << Shift;
        return Out;
    };
    EXPECT_EQ(Pixel(11, 8, 8), Half(CellColour(0), CellColour(2)));
    EXPECT_EQ(Pixel(12, 11, 5), 0xFFFFFFu) << "the square, flipped to the right";
    EXPECT_EQ(Pixel(12, 5, 5), 0x000000u) << "over nothing, see-through is black";
    EXPECT_EQ(Pixel(9, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(9, 0, 0), 0x000000u);
    SDL_FreeSurface(Tileset);
}

// A layer's opacity is part of what a cell shows: the same tiles stacked at
// two opacities are two composite cells.
TEST_F(ImportTest, TheSameTilesAtAnotherOpacityAreAnotherComposite) {
    TiledCase Case;
    Case.Ground.assign(1600, 1);  // tile 0
    Layer Full{"full", std::vector<std::uint32_t>(1600, 0)};
    Full.Gids[5 * 40 + 5] = 3;  // tile 2 over tile 0, at full opacity (inside the world's closed ring)
    Layer Half{"half", std::vector<std::uint32_t>(1600, 0), true, "0.5"};
    Half.Gids[5 * 40 + 6] = 3;  // the same at half
    Case.Layers = {Full, Half};
    const RunResult Run = ImportBoth(Dir, Case, "opacity");
    EXPECT_NE(Run.Out.find("made 2 composite cells for the stacked, flipped or see-through tiles of 2 cells"), std::string::npos) << Run.Out;
    const std::string Map = GFiles::Read(Dir.File("json-opacity/Maps/0-0.map"));
    EXPECT_EQ(CellOf(Map, 5, 5), "8:1");
    EXPECT_EQ(CellOf(Map, 6, 5), "9:1");
    SDL_Surface* Tileset = LoadTileset(Dir.File("json-opacity"));
    ASSERT_NE(Tileset, nullptr);
    EXPECT_EQ(PixelAt(Tileset, 0 * 16 + 8, 2 * 16 + 8), CellColour(2)) << "cell 8: tile 2 whole";
    Uint32 Blend = 0;
    for (int Shift : {16, 8, 0}) {
        Blend |= ((((CellColour(0) >> Shift) & 255) * 127 + ((CellColour(2) >> Shift) & 255) * 128 + 127) / 255) << Shift;
    }
    EXPECT_EQ(PixelAt(Tileset, 1 * 16 + 8, 2 * 16 + 8), Blend) << "cell 9: half of tile 2 over tile 0";
    SDL_FreeSurface(Tileset);
}

TEST_F(ImportTest, AnimatedTilesShowTheirFirstFrame) {
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Ground[42] = 2;  // tile 1, whose first frame is tile 5, on row 1
    Case.Ground[43] = 2;
    Case.Animations = {{1, 5}};
    Case.Kinds = {{1, "2"}};  // its kind is its own
    const RunResult Run = ImportBoth(Dir, Case, "anim", "--no-sprite");
    EXPECT_EQ(Run.Err,
              "wendrake-import: anim.tmj: warning: 2 cells show animated tiles, the first at (2, 1) of layer \"ground\"; "
              "the game draws each one's first frame, still\n");
    const std::string Map = GFiles::Read(Dir.File("json-anim/Maps/0-0.map"));
    EXPECT_EQ(CellOf(Map, 2, 1), "5:2");
    EXPECT_EQ(CellOf(Map, 1, 1), "0:1");
}

TEST_F(ImportTest, EveryLayerEncodingGivesTheSameWorld) {
    TiledCase Case;
    for (int I = 0; I < 1600; I++) {
        Case.Ground.push_back(static_cast<std::uint32_t>(I * 5 % 9) | (I % 13 == 0 ? 0x80000000u : 0));
        Case.Collision.push_back(I % 7 == 0 ? 2u : 0u);
    }
    Case.Layers = {{"top", std::vector<std::uint32_t>(1600, 0)}};
    Case.Layers[0].Gids[77] = 4;
    ImportBoth(Dir, Case, "csv");
    const auto Expected = WorldFiles(Dir.File("json-csv"));
    for (const char* Compression : {"", "zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(Compression);
        Case.Encoding = "base64";
        Case.Compression = Compression;
        const std::string Name = std::string("b64") + Compression;
        ImportBoth(Dir, Case, Name);
        EXPECT_EQ(WorldFiles(Dir.File("json-" + Name)), Expected);
    }
}

TEST_F(ImportTest, MapsOfAnySizeArePlacedInAClosedWorld) {
    struct Row {
        const char* Name;
        int Width, Height;
        std::string Start;      ///< the start object's x and y (map pixels), or none
        std::string Arguments;  ///< besides --no-sprite
        int Size;               ///< maps a side
        int Left, Top;          ///< world tiles of the map's top-left cell
        std::string Warning;    ///< after "wendrake-import: NAME.tmj: warning: ", or none
        std::string FillCell;   ///< what fills the rest: "edges" (the map's edges continued), a cell, or none
    };
    const std::vector<Row> Rows = {
        {"wider than high", 50, 30, "", "", 2, 0, 0, "", "edges"},
        {"one map, exactly", 40, 40, "", "", 1, 0, 0, "", ""},
        {"one map wide, shorter", 40, 25, "", "", 1, 0, 0, "", "edges"},
        {"one map high, narrower", 25, 40, "", "", 1, 0, 0, "", "edges"},
        {"start honoured", 40, 40, "88, 70", "", 2, 15, 11, "", "edges"},
        {"start on the player's tile", 40, 40, "320, 240", "", 1, 0, 0, "", ""},
        {"start too far right", 30, 20, "400, 48", "", 1, 0, 12,
         "the start object in layer \"things\" at map tile (25, 3) cannot be honoured: the player always begins at world tile (20, 15) "
         "and the map can only be moved right and down, so the start must be at most 20 tiles from the map's left and 15 from its top; "
         "the player begins at map tile (20, 3); --crop-to-start leaves out the map's first 5 columns of tiles so that it is honoured",
         "edges"},
        {"start outside the map", 40, 40, "-5, 10", "", 1, 0, 0,
         "the start object in layer \"things\" at map tile (-1, 0) is outside the map: it is ignored", ""},
        {"start beyond any number", 40, 40, "1e300, 10", "", 1, 0, 0,
         "the start object in layer \"things\" at map tile (-1, 0) is outside the map: it is ignored", ""},
        {"filled with the map's own tile", 20, 20, "", "--fill 3", 1, 0, 0, "", "2:2"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TiledCase Case;
        Case.Width = R.Width;
        Case.Height = R.Height;
        // Tile 5 marks the corner; a blocking tile 3 stands in the middle.
        for (int I = 0; I < R.Width * R.Height; I++) Case.Ground.push_back(I == 0 ? 6u : I == R.Width * R.Height / 2 ? 4u
                                                                                                                     : 2u);
        Case.Kinds = {{3, "2"}};
        if (!R.Start.empty()) {
            const std::string X = R.Start.substr(0, R.Start.find(','));
            const std::string Y = R.Start.substr(R.Start.find(',') + 2);
            Case.JsonLayers =
                ",\n{\"type\": \"objectgroup\", \"name\": \"things\", \"objects\": [{\"id\": 1, \"name\": \"start\", "
                "\"point\": true, \"x\": " +
                X + ", \"y\": " + Y + "}]}";
            Case.TmxLayers = " <objectgroup name=\"things\"><object id=\"1\" type=\"start\" x=\"" + X + "\" y=\"" + Y +
                             "\"><point/></object></objectgroup>\n";
        }
        const std::string Name = std::string("size") + std::to_string(&R - Rows.data());
        const RunResult Run = ImportBoth(Dir, Case, Name, "--no-sprite " + R.Arguments);
        EXPECT_EQ(Run.Err, R.Warning.empty() ? "" : "wendrake-import: " + Name + ".tmj: warning: " + R.Warning + "\n");
        const std::string Folder = Dir.File("json-" + Name);
        EXPECT_EQ(GFiles::Read(Folder + "/Maps/test.area").substr(0, 21), "./Maps/tileset.bmp\n" + std::to_string(R.Size) + "\n");
        // Blocking on the world's outermost ring, which is closed.
        const int Side = R.Size * 40;
        const int Right = R.Left + R.Width - 1, Bottom = R.Top + R.Height - 1;
        EXPECT_EQ(WorldCell(Folder, R.Left, R.Top), R.Left == 0 || R.Top == 0 ? "5:2" : "5:1") << "the map's top-left cell";
        EXPECT_EQ(WorldCell(Folder, Right, Bottom), Right == Side - 1 || Bottom == Side - 1 ? "1:2" : "1:1") << "its bottom-right cell";
        // The fill, blocking: the map's own tile, or the map's nearest edge
        // cell continued (its top-left corner tile 5, tile 1 elsewhere).
        const bool Edges = R.FillCell == "edges";
        auto Fill = [&](const std::string& edge) { return Edges ? edge : R.FillCell; };
        if (!R.FillCell.empty()) {
            EXPECT_EQ(WorldCell(Folder, Side - 1, Side - 1), Fill("1:2"));
            if (R.Left > 0) {
                EXPECT_EQ(WorldCell(Folder, R.Left - 1, R.Top), Fill("5:2")) << "left of the map's corner";
                EXPECT_EQ(WorldCell(Folder, 0, R.Top + 1), Fill("1:2")) << "left of the map";
            }
            if (R.Top > 0) {
                EXPECT_EQ(WorldCell(Folder, R.Left, R.Top - 1), Fill("5:2")) << "above the map's corner";
                EXPECT_EQ(WorldCell(Folder, R.Left + 1, 0), Fill("1:2")) << "above the map";
            }
            if (R.Left > 0 && R.Top > 0) {
                EXPECT_EQ(WorldCell(Folder, 0, 0), Fill("5:2")) << "the world's corner beyond the map's";
            }
            // Right beside the map's last column and below its last row.
            if (R.Left + R.Width < Side) {
                EXPECT_EQ(WorldCell(Folder, R.Left + R.Width, R.Top), Fill("1:2")) << "right of the map";
                EXPECT_EQ(WorldCell(Folder, R.Left + R.Width, R.Top + R.Height - 1), Fill("1:2")) << "right of the map";
            }
            if (R.Top + R.Height < Side) {
                EXPECT_EQ(WorldCell(Folder, R.Left, R.Top + R.Height), Fill(R.Left == 0 && R.Height == 1 ? "5:2" : "1:2")) << "below the map";
                EXPECT_EQ(WorldCell(Folder, R.Left + R.Width - 1, R.Top + R.Height), Fill("1:2")) << "below the map";
            }
        }
        if (Edges) {
            EXPECT_NE(Run.Out.find("placed the " + std::to_string(R.Width) + " x " + std::to_string(R.Height) +
                                   " tile map at world tile (" + std::to_string(R.Left) + ", " + std::to_string(R.Top) +
                                   ") of " + std::to_string(R.Size) + " x " + std::to_string(R.Size) +
                                   " maps; the rest is blocking and continues the map's edges"),
                      std::string::npos)
                << Run.Out;
            EXPECT_EQ(Run.Out.find("a tileset of 8 cells"), Run.Out.find("a tileset of")) << "no dark cell: " << Run.Out;
        }
        // The checker reads every padded world without an error.
        fs::copy_file(WENDRAKE_SOURCE_DIR "/Resource/ninja.bmp", Dir.File("ninja.bmp"), fs::copy_options::overwrite_existing);
        GFiles::MakeParents(Folder + "/Resource/ninja.bmp");
        fs::copy_file(Dir.File("ninja.bmp"), Folder + "/Resource/ninja.bmp");
        const ToolRun Check = RunTool("wendrake-check", "", Folder);
        EXPECT_EQ(Check.Status, 0) << Check.Text();
    }
}

TEST_F(ImportTest, WhatTheGameHasNoUseForIsSkippedWithALineEach) {
    TiledCase Case;
    Case.Collision.assign(1600, 0);
    Case.Collision[20 * 40 + 30] = 1;  // something blocks
    Case.JsonLayers =
        ",\n{\"type\": \"objectgroup\", \"name\": \"things\", \"objects\": [{\"id\": 1, \"name\": \"chest\", \"x\": 5, \"y\": 5}, "
        "{\"id\": 2, \"name\": \"start\", \"point\": true, \"x\": 320, \"y\": 240}, {\"id\": 3, \"name\": \"door\", \"x\": 0, \"y\": 0}]},\n"
        "{\"type\": \"imagelayer\", \"name\": \"sky\", \"image\": \"sky.png\"}";
    Case.TmxLayers =
        " <objectgroup name=\"things\"><object id=\"1\" name=\"chest\" x=\"5\" y=\"5\"/><object id=\"2\" name=\"start\" x=\"320\" "
        "y=\"240\"><point/></object><object id=\"3\" name=\"door\" x=\"0\" y=\"0\"/></objectgroup>\n"
        " <imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n";
    Dir.Write("skip.tmj", [&] {
        std::string Text = AsJson(Case);
        Text.replace(Text.find("\"layers\""), 0, "\"properties\": [{\"name\": \"music\", \"type\": \"string\", \"value\": \"x\"}], ");
        Text.replace(Text.find("\"tiles\": ["), 10,
                     "\"tiles\": [{\"id\": 3, \"properties\": [{\"name\": \"sound\", \"value\": \"step\"}]}, "
                     "{\"id\": 4, \"properties\": [{\"name\": \"sound\", \"value\": \"splash\"}]}");
        Text.replace(Text.find("\"opacity\": 1, "), 0, "\"offsetx\": 8, ");
        return Text;
    }());
    Dir.Write("skip.tmx", [&] {
        std::string Text = AsTmx(Case);
        Text.replace(Text.find(" <tileset"), 0, " <properties><property name=\"music\" value=\"x\"/></properties>\n");
        Text.replace(Text.find(" </tileset>"), 0,
                     "  <tile id=\"3\"><properties><property name=\"sound\" value=\"step\"/></properties></tile>\n"
                     "  <tile id=\"4\"><properties><property name=\"sound\" value=\"splash\"/></properties></tile>\n");
        Text.replace(Text.find(" width=\"40\" height=\"40\">"), 0, " offsetx=\"8\"");
        return Text;
    }());
    for (const char* File : {"skip.tmj", "skip.tmx"}) {
        const RunResult Run = RunImport(Dir.Path(), std::string(File) + " -o out-" + File + " --no-sprite");
        EXPECT_EQ(Run.Status, 0) << Run.Err;
        const std::string S = "wendrake-import: " + std::string(File) + ": skipped: ";
        EXPECT_EQ(Run.Err, S + "map: property \"music\": the game has no use for it\n" + S +
                               "layer \"ground\": its offset: the game draws every layer on the same grid\n" + S +
                               "object layer \"things\" (2 objects): the game has no objects\n" + S +
                               "image layer \"sky\": the game draws only tiles\n" + S +
                               "tileset \"tiles\": tile property \"sound\" (on 2 tiles): the game has no use for it\n")
            << File;
    }
}

TEST_F(ImportTest, SeveralTilesetsWithMarginSpacingAndExternalFilesPackIntoOneBitmap) {
    // "edge": 3 tiles in 2 columns with a 1-pixel margin and 2 pixels of
    // spacing; "far": an external tileset of 4 tiles in a row at firstgid 10,
    // magenta see-through, its tile 3 blocking.
    WriteCells(Dir.File("edge.bmp"), 1 + 16 + 2 + 16 + 1, 1 + 16 + 2 + 16 + 1,
               {{Square(1, 1), 0xFF0000}, {Square(19, 1), 0x00FF00}, {Square(1, 19), 0x0000FF}});
    WriteCells(Dir.File("far.bmp"), 64, 16,
               {{Square(0, 0), 0x111111}, {Square(16, 0), 0x222222}, {Square(32, 0), 0xFF00FF}, {Square(48, 0), 0x444444}, {Square(36, 4, 8), 0x333333}});
    Dir.Write("far.tsx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset name=\"far\" tilewidth=\"16\" tileheight=\"16\" "
              "tilecount=\"4\" columns=\"4\">\n <image source=\"far.bmp\" trans=\"ff00ff\" width=\"64\" height=\"16\"/>\n"
              " <tile id=\"3\"><properties><property name=\"kind\" type=\"int\" value=\"2\"/></properties></tile>\n"
              "</tileset>\n");
    Dir.Write("far.tsj",
              "{\"type\": \"tileset\", \"name\": \"far\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 4, "
              "\"columns\": 4, \"image\": \"far.bmp\", \"imagewidth\": 64, \"imageheight\": 16, "
              "\"transparentcolor\": \"#ff00ff\", "
              "\"tiles\": [{\"id\": 3, \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}]}]}\n");
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    // On row 1, off the world's edge, which blocks.
    Case.Ground[41] = 9;   // "edge" tile 0
    Case.Ground[42] = 11;  // "edge" tile 2
    Case.Ground[43] = 12;  // "far" tile 0
    Case.Ground[44] = 15;  // "far" tile 3
    Case.JsonTilesets =
        ", {\"firstgid\": 12, \"source\": \"far.tsj\"}, {\"firstgid\": 9, \"name\": \"edge\", "
        "\"tilewidth\": 16, \"tileheight\": 16, \"margin\": 1, \"spacing\": 2, \"columns\": 2, "
        "\"tilecount\": 3, \"image\": \"edge.bmp\", \"imagewidth\": 36, \"imageheight\": 36}";
    Case.TmxTilesets =
        " <tileset firstgid=\"9\" name=\"edge\" tilewidth=\"16\" tileheight=\"16\" margin=\"1\" "
        "spacing=\"2\" tilecount=\"3\" columns=\"2\">\n  <image source=\"edge.bmp\" width=\"36\" "
        "height=\"36\"/>\n </tileset>\n <tileset firstgid=\"12\" source=\"far.tsx\"/>\n";
    const RunResult Run = ImportBoth(Dir, Case, "multi");
    EXPECT_EQ(Written(Run.Out),
              "wendrake-import: wrote json-multi/Maps/test.area: 1 x 1 maps, a tileset of 16 cells (64 x 64 pixels; the last 1 blank)\n"
              "wendrake-import: closed the world's edge: 156 cells of its outermost ring made blocking, their pictures "
              "unchanged (--open-edges keeps them as drawn)\n");

    const std::string Map = GFiles::Read(Dir.File("tmx-multi/Maps/0-0.map"));
    EXPECT_EQ(CellOf(Map, 5, 5), "0:1");
    EXPECT_EQ(CellOf(Map, 1, 1), "8:1");
    EXPECT_EQ(CellOf(Map, 2, 1), "10:1");
    EXPECT_EQ(CellOf(Map, 3, 1), "11:1");
    EXPECT_EQ(CellOf(Map, 4, 1), "14:2");

    // Cells in firstgid order, four to a row: "tiles" 0-7, "edge" 8-10, "far" 11-14, then black.
    SDL_Surface* Tileset = LoadTileset(Dir.File("tmx-multi"));
    ASSERT_NE(Tileset, nullptr);
    const std::vector<std::pair<int, Uint32>> Expected = {
        {0, CellColour(0)}, {7, CellColour(7)}, {8, 0xFF0000}, {9, 0x00FF00}, {10, 0x0000FF}, {11, 0x111111}, {12, 0x222222}, {13, 0x000000}, {14, 0x444444}, {15, 0x000000}};
    for (const auto& [Cell, Colour] : Expected) {
        EXPECT_EQ(PixelAt(Tileset, (Cell % 4) * 16, (Cell / 4) * 16), Colour) << "cell " << Cell;
        EXPECT_EQ(PixelAt(Tileset, (Cell % 4) * 16 + 15, (Cell / 4) * 16 + 15), Colour) << "cell " << Cell;
    }
    // The see-through magenta became black; the square drawn on it stays.
    EXPECT_EQ(PixelAt(Tileset, 16 + 4 + 2, 48 + 4 + 2), 0x333333u);
    SDL_FreeSurface(Tileset);
}

// The JSON of a one-map world whose tileset is `image`, `columns` x 1 cells
// with `count` tiles.
std::string OneRowTilesetMap(const std::string& image, int columns, int count) {
    std::string Text = AsJson(TiledCase());
    const std::string From = "\"columns\": 4, \"tilecount\": 8, \"image\": \"tiles.bmp\"";
    Text.replace(Text.find(From), From.size(),
                 "\"columns\": " + std::to_string(columns) + ", \"tilecount\": " + std::to_string(count) +
                     ", \"image\": \"" + image + "\"");
    return Text;
}

TEST_F(ImportTest, SeeThroughPixelsComeOutOverBlack) {
    struct Row {
        const char* Image;
        int X, Y;         ///< pixel of the written tileset
        Uint32 Expected;  ///< 0xRRGGBB
    };
    const std::vector<Row> Rows = {
        {"tileset-with-alpha.png", 0, 0, 0xC86432},   // opaque (200, 100, 50)
        {"tileset-with-alpha.png", 12, 9, 0x643219},  // the same at alpha 128
        {"tileset-with-alpha.png", 20, 3, 0x000000},  // white at alpha 0
        {"tileset-paletted-see-through.png", 5, 5, 0x0A141E},
        {"tileset-paletted-see-through.png", 16, 0, 0x000000},  // the see-through palette entry
        {"tileset-paletted-see-through.png", 21, 5, 0x0A141E},
    };
    for (const char* Image : {"tileset-with-alpha.png", "tileset-paletted-see-through.png"}) {
        fs::copy_file(std::string(WENDRAKE_SOURCE_DIR "/tests/data/") + Image, Dir.File(Image));
        const std::string Folder = std::string("out-") + Image;
        Dir.Write(Folder + ".tmj", OneRowTilesetMap(Image, 2, 2));
        const RunResult Run = RunImport(Dir.Path(), Folder + ".tmj -o " + Folder + " --no-sprite");
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        SDL_Surface* Tileset = LoadTileset(Dir.File(Folder));
        ASSERT_NE(Tileset, nullptr);
        EXPECT_EQ(Tileset->w, 32);
        EXPECT_EQ(Tileset->h, 16);
        for (const Row& R : Rows) {
            if (std::string(R.Image) != Image) continue;
            EXPECT_EQ(PixelAt(Tileset, R.X, R.Y), R.Expected) << Image << " " << R.X << ", " << R.Y;
        }
        SDL_FreeSurface(Tileset);
    }
}

TEST_F(ImportTest, TheTilesetIsNoWiderThanItsTiles) {
    Dir.Write("three.tmj", OneRowTilesetMap("tiles.bmp", 4, 3));
    const RunResult Run = RunImport(Dir.Path(), "three.tmj -o out --no-sprite");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Out.substr(0, Run.Out.find('\n') + 1),
              "wendrake-import: wrote out/Maps/test.area: 1 x 1 maps, a tileset of 3 cells (48 x 16 pixels)\n");
    SDL_Surface* Tileset = LoadTileset(Dir.File("out"));
    ASSERT_NE(Tileset, nullptr);
    EXPECT_EQ(PixelAt(Tileset, 47, 15), CellColour(2));
    SDL_FreeSurface(Tileset);
}

TEST_F(ImportTest, ErrorsAreReportedAndLeaveTheFolderAsItWas) {
    struct Row {
        const char* Name;
        const char* MapFile;  ///< written as JSON if it ends in "j", else as TMX
        std::function<void(TiledCase&)> Change;
        std::string From, To;  ///< a text replacement in the written map
        std::string Message;   ///< everything after "wendrake-import: "
    };
    auto None = [](TiledCase&) {};
    auto Base64Of = [](TiledCase& c) { c.Encoding = "base64"; };
    // Base64 of data that is no layer: cut short, damaged, or far more cells than 40 x 40.
    const std::string Ones = IdBytes(std::vector<std::uint32_t>(1600, 1));
    const std::string Zlib = Base64(Deflate(Ones, false));
    const std::string ZlibCut = Base64(Deflate(Ones, false).substr(0, 20));
    const std::string ZlibBomb = Base64(Deflate(std::string(64 << 20, '\0'), false));  // 64 MB of zeros in some 64 kB
    const std::string ZstdCut = Base64(Zstd(Ones).substr(0, 12));
    const std::string ZstdBomb = Base64(Zstd(std::string(64 << 20, '\x01')));
    const std::string Hint = " is not read; save the map with Tile Layer Format CSV or Base64 (uncompressed, zlib, gzip or zstd) in Map Properties";
    const std::vector<Row> Rows = {
        {"missing map", "absent.tmj", None, "", "", "absent.tmj: cannot read: No such file or directory"},
        {"neither JSON nor XML", "m.tmj", None, "{", "hello {", "m.tmj: not a Tiled map: neither JSON (.tmj) nor TMX (.tmx); it begins \"hello {\": save the map from Tiled as .tmx or .tmj"},
        {"no map after blank lines", "m.tmx", None, "<?xml", "\n\n  \x03\x04 zipped",
         "m.tmx: not a Tiled map: neither JSON (.tmj) nor TMX (.tmx); it begins \"\\x03\\x04 zipped versio...\": save the map from Tiled as .tmx or .tmj"},
        {"another format", "m.tmx", None, "<?xml", "return {version = \"1.10\", luaversion = \"5.1\"", "m.tmx: not a Tiled map: neither JSON (.tmj) nor TMX (.tmx); it begins \"return {version ...\": save the map from Tiled as .tmx or .tmj"},
        {"truncated JSON", "m.tmj", None, "\"orientation\"", "\"orientation", "m.tmj: malformed JSON at byte 33"},
        {"truncated TMX", "m.tmx", None, "</map>", "</ma", "m.tmx: malformed XML at line 50"},
        {"a tileset given as map", "m.tmj", None, "\"type\": \"map\"", "\"type\": \"tileset\"",
         "m.tmj: not a Tiled map: its type is \"tileset\""},
        {"JSON width missing", "m.tmj", None, "\"width\": 40, \"height\": 40, \"tilewidth\"", "\"height\": 40, \"tilewidth\"",
         "m.tmj: map: \"width\" is missing"},
        {"TMX width not a number", "m.tmx", None, "width=\"40\" height=\"40\" tilewidth", "width=\"forty\" height=\"40\" tilewidth",
         "m.tmx: map: attribute \"width\" is not a whole number"},
        {"a width of 2^63 - 1", "m.tmj", None, "\"width\": 40, \"height\": 40, \"tilewidth\"",
         "\"width\": 9223372036854775807, \"height\": 40, \"tilewidth\"", "m.tmj: map: \"width\" is too large (9223372036854775807)"},
        {"a TMX width of 2^63 - 1", "m.tmx", None, "width=\"40\" height=\"40\" tilewidth", "width=\"9223372036854775807\" height=\"40\" tilewidth",
         "m.tmx: map: attribute \"width\" is too large (9223372036854775807)"},
        {"escape sequences and bytes that are no text in a name", "m.tmx", None,
         "name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount", "name=\"\x1b[2J\x1b]0;owned\x07\xff\xfe\xc2\x9b\" tilewidth=\"32\" tileheight=\"32\" tilecount",
         "m.tmx: tileset \"\\x1b[2J\\x1b]0;owned\\x07\\xff\\xfe\\xc2\\x9b\" has 32 x 32 pixel tiles; the map's tiles are 16 x 16: make it from an image of 16 x 16 tiles"},
        {"escape sequences in a path", "m.tmx", None, "tiles.bmp", "gone\x1b[1A\x1b[2K.png",
         "m.tmx names gone\\x1b[1A\\x1b[2K.png: No such file or directory"},
        {"isometric", "m.tmj", None, "orthogonal", "isometric", "m.tmj: the map is isometric; the game draws orthogonal maps only: set Orientation to Orthogonal in Map Properties"},
        {"hexagonal TMX", "m.tmx", None, "orthogonal", "hexagonal", "m.tmx: the map is hexagonal; the game draws orthogonal maps only: set Orientation to Orthogonal in Map Properties"},
        {"infinite JSON", "m.tmj", None, "\"infinite\": false", "\"infinite\": true",
         "m.tmj: the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties"},
        {"infinite TMX", "m.tmx", None, "infinite=\"0\"", "infinite=\"1\"",
         "m.tmx: the map is infinite; the game needs a fixed size: uncheck Infinite in Map Properties"},
        {"32-pixel tiles on a 16-pixel tileset", "m.tmj", None, "\"tilewidth\": 16, \"tileheight\": 16, \"infinite\"",
         "\"tilewidth\": 32, \"tileheight\": 32, \"infinite\"", "m.tmj: tileset \"tiles\" has 16 x 16 pixel tiles; the map's tiles are 32 x 32: make it from an image of 32 x 32 tiles"},
        {"tiles that make no whole cells", "m.tmj", None, "\"tilewidth\": 16, \"tileheight\": 16, \"infinite\"",
         "\"tilewidth\": 10, \"tileheight\": 10, \"infinite\"",
         "m.tmj: the map's tiles are 10 x 10 pixels: at no scale from 1 to 4 do they make whole 16 x 16 cells of the game; draw the map on tiles of a multiple of 4 pixels (16, 32, 48 or 64 pixels are whole cells as they are, 8 and 24 at --scale 2)"},
        {"oblong tiles", "m.tmx", None, "tilewidth=\"16\" tileheight=\"16\" infinite", "tilewidth=\"32\" tileheight=\"16\" infinite",
         "m.tmx: the map's tiles are 32 x 16 pixels; the game's cells are square: give the map square tiles (Tile Width and Height alike in Map Properties)"},
        {"tiles larger than the importer takes", "m.tmx", None, "tilewidth=\"16\" tileheight=\"16\" infinite", "tilewidth=\"2048\" tileheight=\"2048\" infinite",
         "m.tmx: the map's tiles are 2048 x 2048 pixels; the importer takes tiles of 1 to 1024 pixels"},
        {"no cells", "m.tmx", None, "width=\"40\" height=\"40\" tilewidth", "width=\"0\" height=\"40\" tilewidth",
         "m.tmx: the map is 0 x 40 tiles; it holds no cells"},
        {"more maps than the game takes", "m.tmj", None, "\"width\": 40, \"height\": 40, \"tilewidth\"",
         "\"width\": 2600, \"height\": 40, \"tilewidth\"",
         "m.tmj: the map is 2600 x 40 tiles; the game takes at most 64 x 64 maps (2560 tiles a side)"},
        {"tile objects over more cells than are drawn", "m.tmj", [](TiledCase& c) {
             c.Width = c.Height = 2100;
             c.Ground.assign(2100 * 2100, 1);
             c.Encoding = "base64";
             c.Compression = "zlib";
             c.ObjectLayers = {{"things", {Shape{"rectangle", 0, 2100 * 16, 2100 * 16, 2100 * 16, {}, 0, 1}}}};
         },
         "", "", "m.tmj: object layer \"things\": the tile objects cover more cells than the importer draws (4194304): use fewer or smaller ones"},
        {"a start that needs more than 64 maps", "m.tmj", [](TiledCase& c) {
             c.Width = c.Height = 2560;
             c.Ground.assign(2560 * 2560, 1);
             c.Encoding = "base64";
             c.Compression = "zlib";
             c.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"o\", \"objects\": [{\"name\": \"start\", \"x\": 0, \"y\": 0}]}";
         },
         "", "",
         "m.tmj: the map is 2560 x 2560 tiles; placed 20 right and 15 down for its start, it needs a world of 2580 tiles a side, "
         "more than the game's 64 x 64 maps (2560 tiles a side)"},
        {"more distinct stacks than the game's tileset holds", "m.tmj", [](TiledCase& c) {
             // Three layers of tiles 0 to 7 in all 8 flips: a different stack in each of 260 x 260 cells.
             c.Width = c.Height = 260;
             c.Encoding = "base64";
             c.Compression = "zlib";
             auto Gid = [](int digit) {
                 const int Flips = digit / 8;
                 return static_cast<std::uint32_t>(1 + digit % 8) | (Flips & 1 ? 0x80000000u : 0) | (Flips & 2 ? 0x40000000u : 0) |
                        (Flips & 4 ? 0x20000000u : 0);
             };
             c.Layers = {{"middle", {}}, {"top", {}}};
             for (int I = 0; I < 260 * 260; I++) {
                 c.Ground.push_back(Gid(I % 64));
                 c.Layers[0].Gids.push_back(Gid(I / 64 % 64));
                 c.Layers[1].Gids.push_back(Gid(I / 4096 % 64));
             }
         },
         "", "",
         "m.tmj: the map's 8 tiles and its distinct stacks, flipped or see-through tiles (65528 so far) make more tileset cells "
         "than the 65536 the game's tileset can hold: use fewer distinct combinations"},
        {"an encoding no Tiled writes", "m.tmj", None, "\"data\": [", "\"encoding\": \"base32\", \"data\": [", "m.tmj: layer \"ground\": base32" + Hint},
        {"lz4 TMX", "m.tmx", None, "encoding=\"csv\"", "encoding=\"base64\" compression=\"lz4\"", "m.tmx: layer \"ground\": base64 with lz4 compression" + Hint},
        {"CSV with compression", "m.tmx", None, "encoding=\"csv\"", "encoding=\"csv\" compression=\"zlib\"", "m.tmx: layer \"ground\": csv with zlib compression" + Hint},
        {"not base64", "m.tmj", Base64Of, "\"data\": \"", "\"data\": \"*", "m.tmj: layer \"ground\": its data is not base64"},
        {"base64 as a list", "m.tmj", Base64Of, "\"data\": \"", "\"data\": [1], \"x\": \"", "m.tmj: layer \"ground\": \"data\" is not a base64 string"},
        {"a cell short", "m.tmj", None, "\"data\": [1,", "\"data\": [", "m.tmj: layer \"ground\" has 1599 cells; a 40 x 40 map has 1600"},
        {"CSV garbage", "m.tmx", None, "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\nx,", "m.tmx: layer \"ground\": \"x\" is not a tile id"},
        {"negative JSON id", "m.tmj", None, "\"data\": [1,", "\"data\": [-1,", "m.tmj: layer \"ground\": -1 is not a tile id"},
        {"tile beyond the tileset", "m.tmj", None, "\"data\": [1,", "\"data\": [9,", "m.tmj: layer \"ground\": tile id 9 at (0, 0) is in no tileset"},
        {"tile beyond the tileset in an upper layer", "m.tmx", [](TiledCase& c) { c.Layers = {{"top", std::vector<std::uint32_t>(1600, 0)}}; c.Layers[0].Gids[41] = 20; }, "", "", "m.tmx: layer \"top\": tile id 20 at (1, 1) is in no tileset"},
        {"only a collision layer (any case)", "m.tmj", None, "\"name\": \"ground\"", "\"name\": \"Collision\"", "m.tmj: the map has no tile layer to draw"},
        {"every drawing layer hidden", "m.tmx", None, "name=\"ground\"", "name=\"ground\" visible=\"0\"", "m.tmx: the map's tile layers are all hidden: show the ones to draw"},
        {"opacity beyond 1", "m.tmx", None, "name=\"ground\"", "name=\"ground\" opacity=\"2\"", "m.tmx: layer \"ground\": attribute \"opacity\" is not a number from 0 to 1"},
        {"layer narrower than the map", "m.tmj", None, "\"name\": \"ground\", \"width\": 40", "\"name\": \"ground\", \"width\": 20", "m.tmj: layer \"ground\" is 20 x 40 tiles; the map is 40 x 40"},
        {"firstgid 0", "m.tmj", None, "\"firstgid\": 1", "\"firstgid\": 0", "m.tmj: tileset \"tiles\": firstgid must be 1 or more"},
        {"no tileset", "m.tmj", None, "\"tilesets\": [{", "\"tilesets\": [], \"unused\": [{", "m.tmj: the map has no tileset"},
        {"32-pixel tileset", "m.tmx", None, "tilewidth=\"16\" tileheight=\"16\" tilecount", "tilewidth=\"32\" tileheight=\"32\" tilecount", "m.tmx: tileset \"tiles\" has 32 x 32 pixel tiles; the map's tiles are 16 x 16: make it from an image of 16 x 16 tiles"},
        {"image collection", "m.tmj", None, "\"image\": \"tiles.bmp\", ", "", "m.tmj: tileset \"tiles\" is a collection of images; the game needs one tileset image: make it Based on Tileset Image"},
        {"missing image", "m.tmx", None, "tiles.bmp", "gone.png", "m.tmx names gone.png: No such file or directory"},
        {"missing image, in JSON", "m.tmj", None, "\"image\": \"tiles.bmp\"", "\"image\": \"gone.png\"", "m.tmj names gone.png: No such file or directory"},
        {"an image lower than one tile", "m.tmx", None, "tilecount=\"8\" columns=\"4\">\n  <image source=\"tiles.bmp\"", "tilecount=\"4\" columns=\"4\">\n  <image source=\"flat.bmp\"", "flat.bmp: the image is 64 x 8 pixels, too small for tileset \"tiles\" (4 tiles in 4 columns)"},
        {"an image that is a device", "m.tmx", None, "tiles.bmp", "/dev/zero", "m.tmx names /dev/zero: not a regular file"},
        {"an image that is a folder", "m.tmx", None, "tiles.bmp", "d", "m.tmx names d: it is a folder"},
        {"an external tileset that is a folder", "m.tmj", None, "{\"firstgid\": 1, \"name\"", "{\"firstgid\": 1, \"source\": \"d\"}, {\"firstgid\": 100, \"name\"", "m.tmj names d: it is a folder"},
        {"a map that is a folder", "d", None, "", "", "d: cannot read: it is a folder"},
        {"not an image", "m.tmj", None, "tiles.bmp", "m.tmj", "m.tmj: the image of tileset \"tiles\" is neither a PNG nor a BMP image; the importer reads PNG and BMP images only: save it as PNG"},
        {"a gigabyte named as the image that is none", "m.tmj", None, "tiles.bmp", "big.png", "big.png: the image of tileset \"tiles\" is neither a PNG nor a BMP image; the importer reads PNG and BMP images only: save it as PNG"},
        {"an image claiming to be huge", "m.tmj", None, "tiles.bmp", "huge.png", "huge.png: the image of tileset \"tiles\" is 100000 x 100000 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"a GIF named .png, claiming 40000 x 16", "m.tmx", None, "tiles.bmp", "gif.png", "gif.png: the image of tileset \"tiles\" is in GIF format; the importer reads PNG and BMP images only: save it as PNG"},
        {"a PNG 20000 x 16", "m.tmx", None, "tiles.bmp", "wide.png", "wide.png: the image of tileset \"tiles\" is 20000 x 16 pixels: too wide; the importer reads images at most 16383 pixels wide (SDL 1.2 holds rows of at most 65535 bytes)"},
        {"image too small", "m.tmx", None, "tilecount=\"8\"", "tilecount=\"12\"", "tiles.bmp: the image is 64 x 32 pixels, too small for tileset \"tiles\" (12 tiles in 4 columns)"},
        {"image smaller than its margin", "m.tmj", None, "\"columns\": 4, ", "\"margin\": 100, ", "tiles.bmp: the image is 64 x 32 pixels, too small for one tile of tileset \"tiles\" (margin 100)"},
        {"bad kind", "m.tmj", [](TiledCase& c) { c.Kinds = {{1, "lava"}}; }, "", "", "m.tmj: tileset \"tiles\": tile 1 has kind \"lava\"; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)"},
        {"kind out of range", "m.tmx", [](TiledCase& c) { c.Kinds = {{2, "3"}}; }, "", "", "m.tmx: tileset \"tiles\": tile 2 has kind \"3\"; kind must be 0 (empty), 1 (ordinary) or 2 (blocking)"},
        {"an animation outside its tileset", "m.tmj", [](TiledCase& c) { c.Animations = {{0, 30}}; }, "", "", "m.tmj: tileset \"tiles\": tile 0's animation starts with a tile the tileset does not have"},
        {"missing external tileset", "m.tmj", None, "{\"firstgid\": 1, \"name\"", "{\"firstgid\": 1, \"source\": \"gone.tsx\"}, {\"firstgid\": 100, \"name\"", "m.tmj names gone.tsx: No such file or directory"},
        {"an external tileset that never ends", "m.tmx", None, " <tileset firstgid=\"1\" name", " <tileset firstgid=\"100\" source=\"/dev/zero\"/>\n <tileset firstgid=\"1\" name", "m.tmx names /dev/zero: not a regular file"},
        {"malformed external tileset", "m.tmj", None, "{\"firstgid\": 1, \"name\"", "{\"firstgid\": 1, \"source\": \"m.tmj\"}, {\"name\"", "m.tmj: not a Tiled tileset: its type is \"map\""},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TempDir Case;
        std::vector<Uint32> Colours(8, 0x808080);
        Case.WriteTileset("tiles.bmp", 4, 2, Colours);
        // A PNG header that claims 100000 x 100000 pixels, and nothing more.
        Case.Write("huge.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                                   std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8) + std::string("\x08\x02\0\0\0", 5));
        std::string Gif = "GIF89a" + std::string("\x40\x9c\x10\0\x80\0\0", 7);
        Gif.resize(35, '\0');
        Case.Write("gif.png", Gif);
        Case.WriteBitmap("flat.bmp", 64, 8, 0x808080);
        fs::resize_file(Case.Write("big.png", ""), 1000ULL * 1024 * 1024);  // sparse: no disk taken
        fs::create_directory(Case.File("d"));
        Case.Write("wide.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                                   std::string("\0\0\x4e\x20\0\0\0\x10", 8) + std::string("\x08\x02\0\0\0\0\0\0\0", 9));
        TiledCase Map;
        R.Change(Map);
        const std::string File = R.MapFile;
        std::string Text = File.back() == 'j' ? AsJson(Map) : AsTmx(Map);
        if (!R.From.empty()) {
            const size_t At = Text.find(R.From);
            ASSERT_NE(At, std::string::npos) << R.From;
            Text.replace(At, R.From.size(), R.To);
        }
        if (File != "absent.tmj" && File != "d") Case.Write(File, Text);
        // An earlier world in the output folder stays as it was.
        Case.Write("out/Maps/test.area", "an earlier world\n");

        const RunResult Run = RunImport(Case.Path(), File + " -o out --force");
        EXPECT_EQ(Run.Status, 1);
        EXPECT_EQ(Run.Err, "wendrake-import: " + R.Message + "\n");
        EXPECT_EQ(Run.Out, "");
        EXPECT_EQ(NamesUnder(Case.File("out")), (std::vector<std::string>{"Maps", "Maps/test.area"}));
        EXPECT_EQ(GFiles::Read(Case.File("out/Maps/test.area")), "an earlier world\n");
        // And a folder that did not exist is not made.
        const RunResult Fresh = RunImport(Case.Path(), File + " -o fresh");
        EXPECT_EQ(Fresh.Status, 1);
        EXPECT_FALSE(fs::exists(Case.File("fresh")));
    }

    // A file of nothing but whitespace says so.
    Dir.Write("empty.tmx", "\n  \n");
    const RunResult Empty = RunImport(Dir.Path(), "empty.tmx -o empty");
    EXPECT_EQ(Empty.Err, "wendrake-import: empty.tmx: not a Tiled map: the file is empty\n");

    // Base64 data that is no whole layer: the layer's own data replaced.
    struct Data {
        const char* Name;
        const char* Compression;
        bool Json;
        std::string Base64;   ///< the layer's data
        std::string Message;  ///< empty: imports
    };
    const std::vector<Data> More = {
        {"not whole ids", "", false, Base64(Ones.substr(2)),
         "m.tmx: layer \"ground\": its data is 6398 bytes, not a whole number of 4-byte tile ids"},
        {"a cell short", "", true, Base64(Ones.substr(4)), "m.tmj: layer \"ground\" has 1599 cells; a 40 x 40 map has 1600"},
        {"zlib cut short", "zlib", true, ZlibCut, "m.tmj: layer \"ground\": its zlib data is cut short"},
        {"zlib damaged", "zlib", false, "AAAA" + Zlib.substr(4), "m.tmx: layer \"ground\": its zlib data is damaged (unknown compression method)"},
        {"zlib far longer than the layer", "zlib", true, ZlibBomb,
         "m.tmj: layer \"ground\" has more than 1600 cells; a 40 x 40 map has 1600"},
        {"gzip named, zlib inside: either header is read", "gzip", false, Zlib, ""},
        {"two gzip members, each half the layer", "gzip", true,
         Base64(Deflate(Ones.substr(0, 3200), true) + Deflate(Ones.substr(3200), true)), ""},
        {"two gzip members holding a cell too many", "gzip", false, Base64(Deflate(Ones, true) + Deflate(Ones.substr(0, 4), true)),
         "m.tmx: layer \"ground\" has more than 1600 cells; a 40 x 40 map has 1600"},
        {"zstd cut short", "zstd", true, ZstdCut, "m.tmj: layer \"ground\": its zstd data is cut short"},
        {"zstd far longer than the layer", "zstd", false, ZstdBomb,
         "m.tmx: layer \"ground\" has more than 1600 cells; a 40 x 40 map has 1600"},
        {"zstd damaged", "zstd", true, Base64("not zstd at all"), "m.tmj: layer \"ground\": its zstd data is damaged (Unknown frame descriptor)"},
    };
    for (const Data& D : More) {
        SCOPED_TRACE(D.Name);
        TiledCase Map;
        Map.Encoding = "base64";
        Map.Compression = D.Compression;
        std::string Text = D.Json ? AsJson(Map) : AsTmx(Map);
        const std::string Good = Base64(Compressed(Ones, D.Compression));
        Text.replace(Text.find(Good), Good.size(), D.Base64);
        const std::string File = D.Json ? "m.tmj" : "m.tmx";
        Dir.Write(File, Text);
        const RunResult Run = RunImport(Dir.Path(), File + " -o more --no-sprite --force");
        EXPECT_EQ(Run.Status, D.Message.empty() ? 0 : 1) << Run.Err;
        if (!D.Message.empty()) {
            EXPECT_EQ(Run.Err, "wendrake-import: " + D.Message + "\n");
        }
    }
}

TEST_F(ImportTest, TruncatedMapsAndTilesetsAreRefusedNeverCrash) {
    TiledCase Case;
    Case.Kinds = {{1, "2"}};
    Dir.Write("far.tsx",
              "<?xml version=\"1.0\"?>\n<tileset name=\"far\" tilewidth=\"16\" tileheight=\"16\" "
              "tilecount=\"8\" columns=\"4\">\n <image source=\"tiles.bmp\"/>\n</tileset>\n");
    Case.TmxTilesets = " <tileset firstgid=\"9\" source=\"cut.tsx\"/>\n";
    Case.JsonTilesets = ", {\"firstgid\": 9, \"source\": \"cut.tsx\"}";
    const std::string Tsx = GFiles::Read(Dir.File("far.tsx"));
    std::vector<std::string> Maps = {AsJson(Case), AsTmx(Case)};
    Case.Encoding = "base64";
    Case.Compression = "zstd";
    Maps.push_back(AsJson(Case));
    Case.Compression = "zlib";
    Maps.push_back(AsTmx(Case));
    for (const std::string& Full : Maps) {
        const bool Json = Full[0] == '{';
        // Every cut ends before the closing bracket or tag, so none is whole.
        const size_t Whole = Json ? Full.rfind('}') : Full.rfind("</map>") + 4;
        for (size_t Cut = 0; Cut < Whole; Cut += Whole / 23 + 1) {
            Dir.Write("cut.tsx", Tsx);
            Dir.Write("cut.map", Full.substr(0, Cut));
            const RunResult Run = RunImport(Dir.Path(), "cut.map -o out");
            EXPECT_EQ(Run.Status, 1) << (Json ? "JSON" : "TMX") << " cut at byte " << Cut;
            EXPECT_EQ(Run.Err.rfind("wendrake-import: cut.", 0), 0u) << Run.Err;
        }
        for (size_t Cut = 0; Cut < Tsx.rfind("</tileset>") + 4; Cut += 9) {
            Dir.Write("cut.tsx", Tsx.substr(0, Cut));
            Dir.Write("cut.map", Full);
            const RunResult Run = RunImport(Dir.Path(), "cut.map -o out");
            EXPECT_EQ(Run.Status, 1) << "tileset cut at byte " << Cut;
            EXPECT_EQ(Run.Err.rfind("wendrake-import: cut.tsx: ", 0), 0u) << Run.Err;
        }
    }
    EXPECT_FALSE(fs::exists(Dir.File("out")));
}

// With less memory than a map needs (here 150 MB for six layers of the
// largest map), the import stops and says so, and writes nothing.
TEST_F(ImportTest, RunningOutOfMemoryIsSaidAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    std::string Text =
        "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 2560, \"height\": 2560, \"tilewidth\": 16, "
        "\"tileheight\": 16, \"layers\": [";
    const std::string Data = Base64(Deflate(IdBytes(std::vector<std::uint32_t>(2560 * 2560, 1)), false));
    for (int I = 0; I < 6; I++) {
        Text += std::string(I ? ", " : "") + "{\"type\": \"tilelayer\", \"name\": \"l" + std::to_string(I) +
                "\", \"width\": 2560, \"height\": 2560, \"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" + Data + "\"}";
    }
    Text +=
        "], \"tilesets\": [{\"firstgid\": 1, \"name\": \"t\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": 8, "
        "\"columns\": 4, \"image\": \"tiles.bmp\"}]}";
    Dir.Write("big.tmj", Text);
    GProcess::Launch Shell;
    Shell.Program = "/bin/sh";
    Shell.Args = {"-c", "ulimit -v 150000 && exec '" WENDRAKE_BIN_DIR "/wendrake-import' big.tmj -o out --no-sprite"};
    Shell.Dir = Dir.Path();
    const RunResult Run = GProcess::Run(Shell, 60 * 1000);
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Err, "wendrake-import: big.tmj: out of memory\n");
    EXPECT_FALSE(fs::exists(Dir.File("out")));
}

TEST_F(ImportTest, AnUnwritableFolderFailsWithoutLeavingTemporaries) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    // "out/Maps" is a file, so nothing can be written under it.
    Dir.Write("out/Maps", "not a folder\n");
    const RunResult Run = RunImport(Dir.Path(), "m.tmj -o out");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(LastLine(Run.Err), "wendrake-import: out/Maps: cannot write into it: not a folder\n");
    EXPECT_EQ(FilesUnder(Dir.File("out")), (std::map<std::string, std::string>{{"Maps", "not a folder\n"}}));
}

TEST_F(ImportTest, AFolderInTheWayOfTheTilesetStopsTheImportBeforeAnyFileIsReplaced) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    Dir.Write("out/Maps/test.area", "an earlier world\n");
    Dir.Write("out/Maps/tileset.bmp/keep", "");
    const RunResult Run = RunImport(Dir.Path(), "m.tmj -o out --force --no-sprite");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(LastLine(Run.Err), "wendrake-import: out/Maps/tileset.bmp: cannot write: it is a folder\n");
    EXPECT_EQ(NamesUnder(Dir.File("out")),
              (std::vector<std::string>{"Maps", "Maps/test.area", "Maps/tileset.bmp", "Maps/tileset.bmp/keep"}));
    EXPECT_EQ(GFiles::Read(Dir.File("out/Maps/test.area")), "an earlier world\n");
}

TEST_F(ImportTest, AWorldIsReplacedOnlyWithForceAndLeavesNoOldMapBehind) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    // The world there: 2 x 2 maps, three of them in Maps/, one elsewhere,
    // and a file of the user's beside them.
    const std::string OldArea = "./Maps/tileset.bmp\n2\n./Maps/0-0.map Maps/0-1.map\n./Maps/../Maps/1-0.map ../outside.map\n";
    Dir.Write("world/Maps/test.area", OldArea);
    for (const char* Name : {"world/Maps/0-0.map", "world/Maps/0-1.map", "world/Maps/1-0.map", "outside.map", "world/Maps/notes.txt"}) {
        Dir.Write(Name, "old\n");
    }
    Dir.Write("world/Maps/tileset.bmp", "old\n");
    const auto Before = FilesUnder(Dir.File("world"));

    const RunResult Refused = RunImport(Dir.Path(), "m.tmj -o world");
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_EQ(Refused.Err,
              "wendrake-import: world/Maps/test.area: the folder holds a world: importing would replace this area file and 2 files "
              "(Maps/0-0.map, Maps/tileset.bmp), and remove 2 more map files of the old world (Maps/0-1.map, ...): give --force to "
              "replace it, or -o another folder\n");
    EXPECT_EQ(FilesUnder(Dir.File("world")), Before);

    const RunResult Forced = RunImport(Dir.Path(), "m.tmj -o world --force --no-sprite");
    EXPECT_EQ(Forced.Status, 0) << Forced.Err;
    EXPECT_EQ(LastLine(Written(Forced.Out)), "wendrake-import: removed 2 map files of the world it replaced\n");
    EXPECT_EQ(NamesUnder(Dir.File("world")), (std::vector<std::string>{"Maps", "Maps/0-0.map", "Maps/notes.txt", "Maps/source.json",
                                                                       "Maps/test.area", "Maps/tileset.bmp"}));
    EXPECT_TRUE(fs::exists(Dir.File("outside.map"))) << "nothing outside the folder's Maps/ is removed";

    // Without -o, the working folder is written only with --force.
    const RunResult Here = RunImport(Dir.Path(), "m.tmj");
    EXPECT_EQ(Here.Status, 1);
    EXPECT_EQ(Here.Err, "wendrake-import: no output folder: give -o FOLDER, or --force to write the world into the working folder\n");
    const RunResult InWorld = RunImport(Dir.File("world"), "../m.tmj");
    EXPECT_EQ(InWorld.Err,
              "wendrake-import: no output folder: give -o FOLDER (the working folder holds a world, ./Maps/test.area), "
              "or --force to write the world into the working folder\n");
    EXPECT_FALSE(fs::exists(Dir.File("Maps")));
    const RunResult Forced2 = RunImport(Dir.Path(), "m.tmj --force --no-sprite");
    EXPECT_EQ(Forced2.Status, 0) << Forced2.Err;
    EXPECT_EQ(Forced2.Out.substr(0, Forced2.Out.find('\n') + 1),
              "wendrake-import: wrote ./Maps/test.area: 1 x 1 maps, a tileset of 8 cells (64 x 32 pixels)\n");
    EXPECT_EQ(GFiles::Read(Dir.File("Maps/test.area")), "./Maps/tileset.bmp\n1\n./Maps/0-0.map\n");
}

// A BMP of w x h pixels with a 40-byte header: `palette` as 0xRRGGBB, the
// colour `masks` after the header, `pixels` as stored.
std::string SmallBmp(int w, int h, int depth, int compression, const std::vector<std::uint32_t>& palette,
                     const std::vector<std::uint32_t>& masks, const std::string& pixels) {
    auto Le = [](std::uint32_t v, int bytes) {
        std::string Out;
        for (int I = 0; I < bytes; I++) Out += static_cast<char>((v >> (8 * I)) & 0xFF);
        return Out;
    };
    std::string After;
    for (std::uint32_t M : masks) After += Le(M, 4);
    for (std::uint32_t C : palette) After += Le(C, 4);
    const std::uint32_t Offset = 54 + static_cast<std::uint32_t>(After.size());
    return "BM" + Le(Offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) + Le(Offset, 4) + Le(40, 4) +
           Le(static_cast<std::uint32_t>(w), 4) + Le(static_cast<std::uint32_t>(h), 4) + Le(1, 2) + Le(static_cast<std::uint32_t>(depth), 2) +
           Le(static_cast<std::uint32_t>(compression), 4) + Le(static_cast<std::uint32_t>(pixels.size()), 4) + Le(2835, 4) + Le(2835, 4) +
           Le(static_cast<std::uint32_t>(palette.size()), 4) + Le(0, 4) + After + pixels;
}

TEST_F(ImportTest, TheWorldGetsASpriteSheetUnlessItHasOne) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    const std::string Shipped = GFiles::Read(WENDRAKE_SOURCE_DIR "/Resource/ninja.bmp");
    ASSERT_FALSE(Shipped.empty());
    Dir.WriteBitmap("mine.bmp", 512, 300, 0x00FF00);
    Dir.Write("bad.bmp", "not a bitmap");

    // The game's own, from where the importer is (here: the repository's).
    RunResult Run = RunImport(Dir.Path(), "m.tmj -o a");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(GFiles::Read(Dir.File("a/Resource/ninja.bmp")), Shipped);
    EXPECT_NE(Run.Out.find("wendrake-import: gave the world the sprite sheet "), std::string::npos) << Run.Out;
    // One the user names.
    ASSERT_EQ(RunImport(Dir.Path(), "m.tmj -o b --sprite mine.bmp").Status, 0);
    EXPECT_EQ(GFiles::Read(Dir.File("b/Resource/ninja.bmp")), GFiles::Read(Dir.File("mine.bmp")));
    // The folder's own stays, even when another is named.
    Run = RunImport(Dir.Path(), "m.tmj -o b --force --sprite bad.bmp");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_NE(Run.Out.find("wendrake-import: kept the folder's own sprite sheet b/Resource/ninja.bmp; --sprite bad.bmp was not used\n"),
              std::string::npos)
        << Run.Out;
    EXPECT_EQ(GFiles::Read(Dir.File("b/Resource/ninja.bmp")), GFiles::Read(Dir.File("mine.bmp")));
    // None at all: the world's check does not count that as an error.
    Run = RunImport(Dir.Path(), "m.tmj -o c --no-sprite");
    ASSERT_EQ(Run.Status, 0);
    EXPECT_EQ(NamesUnder(Dir.File("c")), OneMapWorld);
    EXPECT_EQ(Run.Out.find("sprite sheet"), std::string::npos) << Run.Out;
    EXPECT_EQ(LastLine(Run.Out), "wendrake-import: checked the world as wendrake-check does: 0 errors, 0 warnings\n");
    // One of the wrong size is given, and the world's check, last, says so.
    Dir.WriteBitmap("small.bmp", 100, 60, 0x00FF00);
    Run = RunImport(Dir.Path(), "m.tmj -o e --sprite small.bmp");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_NE(Run.Out.find("\ne/Resource/ninja.bmp:1:1: warning: the sprite sheet is 100 x 60 pixels, not 512 x 300 (8 frames of "
                           "64 x 75 pixels by 4 rows): the game cuts its frames from that grid all the same\n"
                           "wendrake-import: checked the world as wendrake-check does: 0 errors, 1 warning\n"),
              std::string::npos)
        << Run.Out;

    // Read by the game's own reader: a run-length sheet, which it plays, is
    // taken; one whose colour masks it refuses is refused.
    Dir.Write("rle.bmp", SmallBmp(2, 1, 8, 1, {0x000000, 0xFFFFFF}, {}, std::string("\x02\x01\x00\x01", 4)));
    Dir.Write("holes.bmp", SmallBmp(2, 1, 16, 3, {}, {0xD800, 0x07E0, 0x001F}, std::string(4, '\x7F')));
    Run = RunImport(Dir.Path(), "m.tmj -o f --sprite rle.bmp");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(GFiles::Read(Dir.File("f/Resource/ninja.bmp")), GFiles::Read(Dir.File("rle.bmp")));

    // A sprite sheet the game would not load refuses the import, which then writes nothing.
    for (const std::string& Sheet : {std::string("bad.bmp"), std::string("gone.bmp"), std::string("holes.bmp")}) {
        Run = RunImport(Dir.Path(), "m.tmj -o d --sprite " + Sheet);
        EXPECT_EQ(Run.Status, 1);
        EXPECT_EQ(Run.Err.rfind("wendrake-import: " + Sheet + ": ", 0), 0u) << Run.Err;
        EXPECT_FALSE(fs::exists(Dir.File("d")));
    }
    EXPECT_EQ(RunImport(Dir.Path(), "m.tmj -o d --sprite mine.bmp --no-sprite").Status, 2);

    // The world plays: the checker, reading it as the game does, finds no
    // error (the game itself plays the example below).
    const ToolRun Check = RunTool("wendrake-check", "", Dir.File("a"));
    EXPECT_EQ(Check.Lines.back().rfind("0 errors, ", 0), 0u) << Check.Text();
}

// Every way Tiled marks what blocks, in both formats: a cell at (10, 10)
// drawn with tile 3 (gid 4) over ground of tile 0, and what the game gets
// there and beside it. A collision cell at (30, 30) keeps "nothing blocks"
// out of the way.
TEST_F(ImportTest, TiledsCollisionBlocksAsTiledSavesIt) {
    const Shape Whole{"rectangle", 0, 0, 16, 16, {}, 0};
    struct Row {
        const char* Name;
        std::function<void(TiledCase&)> Change;
        std::vector<std::pair<std::pair<int, int>, std::string>> Cells;  ///< (x, y) -> "index:kind"
        std::string Err;                                                 ///< a line the importer must print on stderr, after "wendrake-import: NAME.tmj: "
    };
    const std::string Partly =
        "warning: 1 tile blocks by collision shapes that cover only part of it, the first tile 3 of tileset \"tiles\" at (10, "
        "10): the game blocks the whole tile, so the player stops at the tile's edge, not at the shape";
    const std::vector<Row> Rows = {
        {"a full-tile rectangle", [&](TiledCase& C) { C.Shapes[3] = {Whole}; }, {{{10, 10}, "3:2"}, {{11, 10}, "0:1"}}, ""},
        {"a rectangle over part of the tile", [](TiledCase& C) { C.Shapes[3] = {{"rectangle", 4, 4, 8, 8, {}, 0}}; }, {{{10, 10}, "3:2"}}, Partly},
        {"a polygon", [](TiledCase& C) { C.Shapes[3] = {{"polygon", 0, 0, 0, 0, {{0, 0}, {16, 0}, {0, 16}}, 0}}; }, {{{10, 10}, "3:2"}}, Partly},
        {"an ellipse", [](TiledCase& C) { C.Shapes[3] = {{"ellipse", 0, 0, 16, 16, {}, 0}}; }, {{{10, 10}, "3:2"}}, Partly},
        {"a line", [](TiledCase& C) { C.Shapes[3] = {{"polyline", 0, 8, 0, 0, {{0, 0}, {16, 0}}, 0}}; }, {{{10, 10}, "3:2"}}, Partly},
        {"two halves make a whole", [](TiledCase& C) { C.Shapes[3] = {{"rectangle", 0, 0, 16, 8, {}, 0}, {"rectangle", 0, 8, 16, 8, {}, 0}}; }, {{{10, 10}, "3:2"}}, ""},
        {"a square turned about its corner", [](TiledCase& C) { C.Shapes[3] = {{"rectangle", 16, 0, 16, 16, {}, 90}}; }, {{{10, 10}, "3:2"}}, ""},
        {"a point is no shape", [](TiledCase& C) { C.Shapes[3] = {{"point", 8, 8, 0, 0, {}, 0}}; }, {{{10, 10}, "3:1"}}, ""},
        {"collides true", [](TiledCase& C) { C.Truths[3] = {{"collides", "true"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"Solid, in any case", [](TiledCase& C) { C.Truths[3] = {{"Solid", "true"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"BLOCKED", [](TiledCase& C) { C.Truths[3] = {{"BLOCKED", "true"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"collision", [](TiledCase& C) { C.Truths[3] = {{"collision", "true"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"collides false beats its own shapes", [&](TiledCase& C) {
             C.Shapes[3] = {Whole};
             C.Truths[3] = {{"collides", "false"}};
         },
         {{{10, 10}, "3:1"}},
         ""},
        {"kind beats the property", [](TiledCase& C) {
             C.Truths[3] = {{"collides", "false"}};
             C.Kinds[3] = "2";
         },
         {{{10, 10}, "3:2"}},
         ""},
        {"a property that is neither true nor false", [](TiledCase& C) {
             C.Truths[3] = {{"solid", "rock"}};
         },
         {{{10, 10}, "3:1"}},
         "skipped: tileset \"tiles\": tile property \"solid\" (on 1 tile) is neither true nor false: the game has no use for it"},
        {"an object rectangle blocks the cells whose centre it holds", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"rectangle", 150, 150, 20, 20, {}, 0}}}};
         },
         {{{9, 9}, "0:2"}, {{10, 10}, "3:2"}, {{11, 10}, "0:1"}, {{10, 11}, "0:1"}},
         ""},
        {"an object polygon", [](TiledCase& C) {
             C.ObjectLayers = {{"Walls", {{"polygon", 160, 160, 0, 0, {{0, 0}, {32, 0}, {0, 16}}, 0}}}};
         },
         {{{10, 10}, "3:2"}, {{11, 10}, "0:1"}, {{10, 11}, "0:1"}},
         ""},
        {"an object ellipse in a hidden layer with an offset", [](TiledCase& C) {
             C.ObjectLayers = {{"COLLISIONS", {{"ellipse", 0, 0, 16, 16, {}, 0}}, 160, 160, false}};
         },
         {{{10, 10}, "3:2"}, {{9, 10}, "0:1"}},
         ""},
        {"lines and points of a collision layer block nothing", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"polyline", 150, 168, 0, 0, {{0, 0}, {40, 0}}, 0}, {"point", 168, 168, 0, 0, {}, 0}}}};
         },
         {{{10, 10}, "3:1"}},
         "skipped: collision layer \"collision\": its 1 line and 1 point: only the cells whose centre lies inside a rectangle, "
         "ellipse or polygon block"},
        {"an object layer of another name blocks nothing", [](TiledCase& C) {
             C.ObjectLayers = {{"trees", {{"rectangle", 160, 160, 16, 16, {}, 0}}}};
         },
         {{{10, 10}, "3:1"}},
         "skipped: object layer \"trees\" (1 object): the game has no objects"},
        {"a collision tile layer", [](TiledCase& C) { C.Collision[10 * 40 + 10] = 5; }, {{{10, 10}, "3:2"}}, ""},
        // The layer's offsets move its shapes, each along its own axis: the
        // rectangle then lies as the first row's, the polygon a cell right.
        {"an object layer's x offset moves its rectangles and polygons", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"rectangle", 134, 150, 20, 20, {}, 0}, {"polygon", 144, 192, 0, 0, {{0, 0}, {32, 0}, {0, 16}}, 0}}, 16, 0}};
         },
         {{{9, 9}, "0:2"}, {{10, 10}, "3:2"}, {{11, 10}, "0:1"}, {{8, 9}, "0:1"}, {{10, 12}, "0:2"}, {{9, 12}, "0:1"}, {{11, 12}, "0:1"}},
         ""},
        {"an object layer's y offset other than its x offset", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"rectangle", 134, 118, 20, 20, {}, 0}}, 16, 32}};
         },
         {{{9, 9}, "0:2"}, {{10, 10}, "3:2"}, {{11, 10}, "0:1"}, {{10, 11}, "0:1"}, {{10, 8}, "0:1"}},
         ""},
        {"an object ellipse wider than high", [](TiledCase& C) { C.ObjectLayers = {{"collision", {{"ellipse", 144, 160, 48, 16, {}, 0}}}}; }, {{{9, 10}, "0:2"}, {{10, 10}, "3:2"}, {{11, 10}, "0:2"}, {{10, 11}, "0:1"}, {{12, 10}, "0:1"}}, ""},
        // Turned a quarter about its top-left corner: 16 wide, 48 down.
        {"an object ellipse wider than high, turned", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"ellipse", 160, 160, 48, 16, {}, 90}}}};
         },
         {{{9, 10}, "0:2"}, {{9, 11}, "0:2"}, {{9, 12}, "0:2"}, {{10, 10}, "3:1"}, {{8, 11}, "0:1"}, {{9, 13}, "0:1"}},
         ""},
        {"a collision layer of points only blocks nothing", [](TiledCase& C) {
             C.ObjectLayers = {{"collision", {{"point", 168, 168, 0, 0, {}, 0}, {"point", 150, 150, 0, 0, {}, 0}}}};
         },
         {{{10, 10}, "3:1"}, {{9, 9}, "0:1"}},
         "skipped: collision layer \"collision\": its 2 points: only the cells whose centre lies inside a rectangle, ellipse or "
         "polygon block"},
        // Two words about blocking on one tile that disagree: it blocks,
        // whichever comes first; two that agree it does not, it does not.
        {"collides false and solid true", [](TiledCase& C) { C.Truths[3] = {{"collides", "false"}, {"solid", "true"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"solid true and collides false", [](TiledCase& C) { C.Truths[3] = {{"solid", "true"}, {"collides", "false"}}; }, {{{10, 10}, "3:2"}}, ""},
        {"collides false and blocked false", [](TiledCase& C) { C.Truths[3] = {{"collides", "false"}, {"blocked", "false"}}; }, {{{10, 10}, "3:1"}}, ""},
        // "collision2" is no collision layer: a tile layer of that name is
        // drawn, an object layer's objects are none the game has a use for.
        {"a tile layer named collision2 is drawn", [](TiledCase& C) {
             C.Layers = {{"collision2", std::vector<std::uint32_t>(1600, 0)}};
             C.Layers[0].Gids[10 * 40 + 10] = 6;
         },
         {{{10, 10}, "8:1"}},  // tile 5 over the ground's tile 3: a composite, walkable
         ""},
        {"an object layer named collision2 blocks nothing", [](TiledCase& C) {
             C.ObjectLayers = {{"collision2", {{"rectangle", 160, 160, 16, 16, {}, 0}}}};
         },
         {{{10, 10}, "3:1"}},
         "skipped: object layer \"collision2\" (1 object): the game has no objects"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TiledCase Case;
        Case.Ground.assign(1600, 1);
        Case.Ground[10 * 40 + 10] = 4;
        Case.Collision.assign(1600, 0);
        Case.Collision[30 * 40 + 30] = 1;
        R.Change(Case);
        const std::string Name = "c" + std::to_string(&R - Rows.data());
        const RunResult Run = ImportBoth(Dir, Case, Name);
        const std::string Map = GFiles::Read(Dir.File("json-" + Name + "/Maps/0-0.map"));
        for (const auto& [At, Cell] : R.Cells) EXPECT_EQ(CellOf(Map, At.first, At.second), Cell) << At.first << ", " << At.second;
        EXPECT_EQ(Run.Err.find("nothing in the map blocks"), std::string::npos);
        if (R.Err.empty()) {
            EXPECT_EQ(Run.Err.find("warning: 1 tile blocks by"), std::string::npos) << Run.Err;
        } else {
            EXPECT_NE(Run.Err.find("wendrake-import: " + Name + ".tmj: " + R.Err + "\n"), std::string::npos) << Run.Err;
        }
    }
}

// In a cell's stack the topmost tile that says anything decides: a pier
// marked walkable over water that blocks by its shapes is walkable, a rock
// with shapes over sand marked walkable blocks, flowers that say nothing over
// the pier leave it walkable, and a collision layer or object blocks over an
// explicit walkable tile.
TEST_F(ImportTest, TheTopmostTileThatSaysAnythingDecidesAStack) {
    TiledCase Case;
    Case.Ground.assign(1600, 3);  // tile 2: water, blocking by its shape
    Case.Shapes[2] = {{"rectangle", 0, 0, 16, 16, {}, 0}};
    Case.Truths[1] = {{"collides", "false"}};               // tile 1: sand or a pier, walkable
    Case.Shapes[5] = {{"rectangle", 0, 0, 16, 16, {}, 0}};  // tile 5: a rock
    Layer Over{"over", std::vector<std::uint32_t>(1600, 0)};
    Layer Top{"top", std::vector<std::uint32_t>(1600, 0)};
    struct Row {
        const char* Name;
        int X;
        std::uint32_t Ground, Over, Top;  ///< gids, 0 for none
        int Kind;
    } Rows[] = {
        {"water alone", 2, 3, 0, 0, TileKindBlocking},
        {"a pier over water", 4, 3, 2, 0, TileKindOrdinary},
        {"a rock over sand", 6, 2, 6, 0, TileKindBlocking},
        {"flowers, which say nothing, over a pier over water", 8, 3, 2, 8, TileKindOrdinary},
        {"flowers over water", 10, 3, 8, 0, TileKindBlocking},
        {"a pier under collision", 12, 3, 2, 0, TileKindBlocking},
        {"a pier under a collision object", 14, 3, 2, 0, TileKindBlocking},
    };
    Case.Collision.assign(1600, 0);
    for (const Row& R : Rows) {
        const size_t At = static_cast<size_t>(10 * 40 + R.X);
        Case.Ground[At] = R.Ground;
        Over.Gids[At] = R.Over;
        Top.Gids[At] = R.Top;
    }
    Case.Collision[10 * 40 + 12] = 1;
    Case.ObjectLayers = {{"collision", {{"rectangle", 14 * 16 + 4, 10 * 16 + 4, 8, 8, {}, 0}}}};
    Case.Layers = {Over, Top};
    ImportBoth(Dir, Case, "stack");
    const std::string Map = GFiles::Read(Dir.File("json-stack/Maps/0-0.map"));
    for (const Row& R : Rows) {
        const std::string Cell = CellOf(Map, R.X, 10);
        EXPECT_EQ(Cell.substr(Cell.find(':') + 1), std::to_string(R.Kind)) << R.Name;
    }
}

// A paint layer ("wendrake paint", as the maker page writes it) has the last
// word on whether a cell blocks: over tiles, collision layers and collision
// objects; a later shape and a later layer decide where they overlap; its
// group's offset moves it; objects that are neither paint get a line; the
// record names it as the layer that decided.
TEST_F(ImportTest, PaintHasTheLastWordOnWhatBlocks) {
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Kinds = {{3, "2"}};  // gid 4 blocks
    Case.Collision.assign(1600, 0);
    struct Row {
        const char* Name;
        int X;                 // map tile column, on row 10
        std::uint32_t Ground;  // its gid, 0 for none
        const char* Cell;      // "index:kind" after the import
    } Rows[] = {
        {"blocks over walkable ground", 2, 1, "0:2"},
        {"walkable over a blocking tile", 4, 4, "3:1"},
        {"walkable over a collision layer's cell", 6, 1, "0:1"},
        {"walkable over a collision object", 8, 1, "0:1"},
        {"walkable over an empty cell leaves it empty", 10, 0, "0:0"},
        {"blocks over an empty cell", 12, 0, "0:2"},
        {"a later walkable shape over a blocks one", 14, 1, "0:1"},
        {"the blocks shape where the later one does not reach", 15, 1, "0:2"},
        {"an object of another name paints nothing", 16, 4, "3:2"},
        {"a later paint layer over an earlier one", 18, 4, "3:1"},
        {"BLOCKS as a type, in any case", 20, 1, "0:2"},
        {"a polygon", 22, 1, "0:2"},
        {"untouched", 24, 4, "3:2"},
    };
    for (const Row& R : Rows) Case.Ground[10 * 40 + R.X] = R.Ground;
    Case.Collision[10 * 40 + 6] = 1;
    Case.ObjectLayers = {{"collision", {{"rectangle", 8 * 16, 10 * 16, 16, 16, {}, 0}}}};
    // In a group moved 16 pixels right and 8 down: each object is written a tile left and half a tile up.
    const auto Rect = [](const char* field, const char* word, int x, int w) {
        return std::string("{\"") + field + "\": \"" + word + "\", \"x\": " + std::to_string(x * 16 - 16) + ", \"y\": " +
               std::to_string(10 * 16 - 8) + ", \"width\": " + std::to_string(w * 16) + ", \"height\": 16}";
    };
    const auto TmxRect = [](const char* field, const char* word, int x, int w) {
        return std::string(" <object ") + field + "=\"" + word + "\" x=\"" + std::to_string(x * 16 - 16) + "\" y=\"" +
               std::to_string(10 * 16 - 8) + "\" width=\"" + std::to_string(w * 16) + "\" height=\"16\"/>\n";
    };
    const std::string Polygon = "\"x\": 336, \"y\": 152, \"polygon\": [{\"x\": 0, \"y\": 0}, {\"x\": 16, \"y\": 0}, {\"x\": 16, \"y\": 16}, {\"x\": 0, \"y\": 16}]";
    Case.JsonLayers = ",\n{\"type\": \"group\", \"name\": \"g\", \"offsetx\": 16, \"offsety\": 8, \"layers\": [" +
                      std::string("{\"type\": \"objectgroup\", \"name\": \"wendrake paint\", \"objects\": [") + Rect("name", "blocks", 2, 1) +
                      ", " + Rect("name", "walkable", 4, 1) + ", " + Rect("name", "walkable", 6, 1) + ", " +
                      Rect("name", "walkable", 8, 1) + ", " + Rect("name", "walkable", 10, 1) + ", " + Rect("name", "blocks", 12, 1) +
                      ", " + Rect("name", "blocks", 14, 2) + ", " + Rect("name", "walkable", 14, 1) + ", " +
                      Rect("name", "tree", 16, 1) + ", " + Rect("name", "blocks", 18, 1) + ", " + Rect("type", "BLOCKS", 20, 1) +
                      ", {\"name\": \"blocks\", " + Polygon + "}]}, " +
                      "{\"type\": \"objectgroup\", \"name\": \"Wendrake Paint\", \"objects\": [" + Rect("name", "walkable", 18, 1) + "]}]}";
    Case.TmxLayers = " <group name=\"g\" offsetx=\"16\" offsety=\"8\">\n <objectgroup name=\"wendrake paint\">\n" +
                     TmxRect("name", "blocks", 2, 1) + TmxRect("name", "walkable", 4, 1) + TmxRect("name", "walkable", 6, 1) +
                     TmxRect("name", "walkable", 8, 1) + TmxRect("name", "walkable", 10, 1) + TmxRect("name", "blocks", 12, 1) +
                     TmxRect("name", "blocks", 14, 2) + TmxRect("name", "walkable", 14, 1) + TmxRect("name", "tree", 16, 1) +
                     TmxRect("name", "blocks", 18, 1) + TmxRect("type", "BLOCKS", 20, 1) +
                     " <object name=\"blocks\" x=\"336\" y=\"152\"><polygon points=\"0,0 16,0 16,16 0,16\"/></object>\n" +
                     " </objectgroup>\n <objectgroup name=\"Wendrake Paint\">\n" + TmxRect("name", "walkable", 18, 1) +
                     " </objectgroup>\n </group>\n";
    const RunResult Run = ImportBoth(Dir, Case, "paint");
    const std::string Map = GFiles::Read(Dir.File("json-paint/Maps/0-0.map"));
    for (const Row& R : Rows) EXPECT_EQ(CellOf(Map, R.X, 10), R.Cell) << R.Name;
    EXPECT_NE(Run.Err.find("wendrake-import: paint.tmj: skipped: paint layer \"wendrake paint\": 1 object neither a rectangle, "
                           "ellipse or polygon named \"blocks\" nor one named \"walkable\"\n"),
              std::string::npos)
        << Run.Err;
    GSourceRecord Record;
    std::string Why;
    ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read(Dir.File("json-paint/Maps/source.json")), Record, Why)) << Why;
    EXPECT_EQ(Record.Layers, (std::vector<std::string>{"ground", "collision", "collision", "wendrake paint", "Wendrake Paint"}));
    // The paint layers (3 and 4) decided the painted cells, the tiles the rest.
    for (const auto& [X, Layer] : std::vector<std::pair<int, int>>{{2, 3}, {4, 3}, {6, 3}, {8, 3}, {18, 4}, {16, 0}, {24, 0}}) {
        EXPECT_EQ(Record.Cells[10 * 40 + X], GSourceRecord::Mark(Layer)) << X;
    }
}

// A start in a paint layer places the map as one in any layer does; paint
// in more runs of one paint after the other than the importer places on a
// map of the largest size is refused, said plainly, before any is placed.
TEST_F(ImportTest, PaintPlacesTheStartAndIsBoundedInWork) {
    TiledCase Case;
    Case.JsonLayers =
        ",\n{\"type\": \"objectgroup\", \"name\": \"wendrake paint\", \"objects\": [{\"name\": \"start\", \"x\": 88, "
        "\"y\": 70}, {\"name\": \"blocks\", \"x\": 160, \"y\": 160, \"width\": 16, \"height\": 16}]}";
    Case.TmxLayers =
        " <objectgroup name=\"wendrake paint\"><object name=\"start\" x=\"88\" y=\"70\"/><object name=\"blocks\" x=\"160\" "
        "y=\"160\" width=\"16\" height=\"16\"/></objectgroup>\n";
    ImportBoth(Dir, Case, "pstart");
    GSourceRecord Record;
    std::string Why;
    ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read(Dir.File("json-pstart/Maps/source.json")), Record, Why)) << Why;
    EXPECT_EQ(Record.Left, 15);
    EXPECT_EQ(Record.Top, 11);
    EXPECT_EQ(CellOf(GFiles::Read(Dir.File("json-pstart/Maps/0-0.map")), 25, 21), "0:2") << "map tile (10, 10), moved with the map";
    // A start that does not say where is at the map's top-left corner.
    TiledCase Corner;
    Corner.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"wendrake paint\", \"objects\": [{\"name\": \"start\"}]}";
    Dir.Write("corner.tmj", AsJson(Corner));
    ASSERT_EQ(RunImport(Dir.Path(), "corner.tmj -o corner --no-sprite").Status, 0);
    ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read(Dir.File("corner/Maps/source.json")), Record, Why)) << Why;
    EXPECT_EQ(Record.Left, 20);
    EXPECT_EQ(Record.Top, 15);

    TiledCase Big;
    Big.Width = Big.Height = 2560;
    Big.Encoding = "base64";
    Big.Compression = "zlib";
    std::string Objects;
    for (int I = 0; I < 41; I++) {
        Objects += std::string(I ? ", " : "") + "{\"name\": \"" + (I % 2 ? "walkable" : "blocks") + "\", \"x\": " + std::to_string(I * 16) +
                   ", \"y\": 0, \"width\": 16, \"height\": 16}";
    }
    Big.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"wendrake paint\", \"objects\": [" + Objects + "]}";
    Dir.Write("runs.tmj", AsJson(Big));
    const RunResult Run = RunImport(Dir.Path(), "runs.tmj -o runs --no-sprite");
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(LastLine(Run.Err),
              "wendrake-import: runs.tmj: paint layer \"wendrake paint\": its shapes take more work to place than the "
              "importer does: use fewer, smaller or simpler shapes, one paint after the other\n");
}

// The world's outermost ring blocks unless --open-edges: the player's box
// walked from its start never leaves the world. The ring's empty cells get
// the fill cell; the fill of a smaller map closes its right and bottom.
TEST_F(ImportTest, TheWorldsOutermostRingIsClosedUnlessOpenEdges) {
    struct Row {
        const char* Name;
        int Width, Height;
        std::string Arguments;
        std::string Note;  ///< the line on stdout about the ring, "" for none
        bool Leaves;       ///< the player's box walks out of the world
    } Rows[] = {
        {"one map", 40, 40, "",
         "closed the world's edge: 156 cells of its outermost ring made blocking, their pictures unchanged; 1 empty one is "
         "drawn as a dark cell (--open-edges keeps them as drawn)",
         false},
        {"one map, open edges", 40, 40, "--open-edges", "", true},
        {"a smaller map: the fill closes the right and bottom", 30, 20, "",
         "closed the world's edge: 49 cells of its outermost ring made blocking, their pictures unchanged; 1 empty one is drawn "
         "as a dark cell (--open-edges keeps them as drawn)",
         false},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TiledCase Case;
        Case.Width = R.Width;
        Case.Height = R.Height;
        Case.Ground.assign(static_cast<size_t>(R.Width * R.Height), 1);
        Case.Ground[5] = 0;                  // an empty cell on the top edge
        Case.Ground[R.Width * 10 + 10] = 0;  // and one inside, left empty
        Case.Ground[R.Width * 12 + 12] = 2;  // tile 1 blocks: something does
        Case.Kinds = {{1, "2"}};
        const std::string Name = "ring" + std::to_string(&R - Rows);
        const RunResult Run = ImportBoth(Dir, Case, Name, "--no-sprite " + R.Arguments);
        const std::string Folder = Dir.File("json-" + Name);
        EXPECT_EQ(Run.Out.find("closed the world's edge") == std::string::npos, R.Note.empty()) << Run.Out;
        if (!R.Note.empty()) {
            EXPECT_NE(Run.Out.find("wendrake-import: " + R.Note + "\n"), std::string::npos) << Run.Out;
        }
        // The top edge is the first map's top row, closed for the first frame
        // with open edges too (see the next test); the right edge is kept as
        // drawn there.
        EXPECT_EQ(WorldCell(Folder, 5, 0), "8:2") << "the dark cell";
        EXPECT_EQ(WorldCell(Folder, 6, 0), "0:2") << "its picture unchanged";
        SDL_Surface* Tileset = LoadTileset(Folder);
        ASSERT_NE(Tileset, nullptr);
        ASSERT_EQ(Tileset->w, 64);
        EXPECT_EQ(PixelAt(Tileset, 8, 2 * 16 + 8), 0x181818u) << "cell 8, the dark cell, in the tileset";
        SDL_FreeSurface(Tileset);
        if (R.Width == 40) {
            EXPECT_EQ(WorldCell(Folder, 39, 20), R.Note.empty() ? "0:1" : "0:2") << "the right edge";
        }
        EXPECT_EQ(WorldCell(Folder, 10, 10), "0:0") << "inside, as drawn";
        ScopedChdir InWorld(Folder);
        ASSERT_TRUE(theArea.Load("./Maps/test.area"));
        GBoxReach Reach;
        ASSERT_TRUE(Reach.Run(320, 240));
        int X = 0, Y = 0;
        EXPECT_EQ(Reach.LeavesWorld(X, Y), R.Leaves) << X << ", " << Y;
        theArea.Cleanup();
    }
}

// The player's view-origin position after the game's first frame, played in
// world folder `folder` with `arrow` held through a start-up of `ms`.
std::pair<float, float> AfterTheFirstFrame(const std::string& folder, SDLKey arrow, Uint32 ms) {
    ScopedChdir InWorld(folder);
    GClock::Set(ms);  // Init, and the first frame, `ms` after start-up
    Wendrake App;
    std::pair<float, float> At(-1, -1);
    if (App.Init()) {
        SDL_Event Event{};
        Event.type = SDL_KEYDOWN;
        Event.key.state = SDL_PRESSED;
        Event.key.keysym.sym = arrow;
        EXPECT_EQ(SDL_PushEvent(&Event), 0);
        App.RunFrame();
        At = {App.Player.X, App.Player.Y};
    } else {
        ADD_FAILURE() << "the game does not start in " << folder;
    }
    App.Cleanup();  // which shuts SDL down: the fixture's display comes back
    theArea = GArea();
    theEntities.clear();
    theCamera = GCamera();
    theFrameTimer = GFrameTimer();
    EXPECT_NE(GHeadless::StartVideo(), nullptr);
    return At;
}

// The closed world holds the player through a slow start: the game's very
// first movement test, made around the first-frame box (world (0, 0), 64 x
// 75) one start-up's speed factor away, is refused, so an arrow held through
// start-up leaves the player at its start. With --open-edges the importer
// does the same, whatever the map and the other options: an arrow held
// through a start-up of 0.5, 1 and 3 s leaves the player where the closed
// world leaves it (Up from 2.82 s clears the world's top edge in either).
TEST_F(ImportTest, AnArrowHeldThroughASlowStartIsHeldWithOpenEdgesAsInTheClosedWorld) {
    struct Row {
        const char* Name;
        int Width, Height;
        std::string Start;  ///< x, y of the start object, map pixels; "" for none
        std::string Arguments;
        long long Closed;  ///< cells the open-edges import closes for the first frame
    } Rows[] = {
        {"no start", 40, 40, "", "", 79},
        {"a smaller map", 30, 20, "", "", 49},
        {"a start that moves the map", 40, 40, "88, 70", "", 0},
        {"a start outside the map", 40, 40, "-50, 10", "", 79},
        {"a start too far right", 40, 40, "600, 40", "", 27},  // placed 13 down: column 0 from there
        {"filled with the map's own tile", 30, 30, "88, 70", "--fill 2", 0},
    };
    const std::vector<std::pair<SDLKey, const char*>> Arrows = {{SDLK_RIGHT, "Right"}, {SDLK_LEFT, "Left"}, {SDLK_DOWN, "Down"}, {SDLK_UP, "Up"}};
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TiledCase Case;
        Case.Width = R.Width;
        Case.Height = R.Height;
        Case.Ground.assign(static_cast<size_t>(R.Width * R.Height), 1);  // all walkable, the corner too
        Case.Ground[static_cast<size_t>(R.Width * 12 + 12)] = 2;
        Case.Kinds = {{1, "2"}};
        if (!R.Start.empty()) {
            const std::string X = R.Start.substr(0, R.Start.find(','));
            const std::string Y = R.Start.substr(R.Start.find(',') + 2);
            Case.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"o\", \"objects\": [{\"name\": \"start\", \"x\": " + X +
                              ", \"y\": " + Y + "}]}";
            Case.TmxLayers = " <objectgroup name=\"o\"><object name=\"start\" x=\"" + X + "\" y=\"" + Y + "\"/></objectgroup>\n";
        }
        const std::string Name = "first" + std::to_string(&R - Rows);
        ImportBoth(Dir, Case, Name + "-closed", R.Arguments);
        const RunResult Open = ImportBoth(Dir, Case, Name, R.Arguments + " --open-edges");
        const std::string Note = "wendrake-import: closed the first map's top row and left column for the first frame: " +
                                 std::to_string(R.Closed) + " cells made blocking";
        EXPECT_EQ(Open.Out.find(Note) != std::string::npos, R.Closed > 0) << Open.Out;
        EXPECT_EQ(Open.Out.find("first-frame"), std::string::npos) << "the checker finds the first frame held: " << Open.Out;
        for (const Uint32 Ms : {500u, 1000u, 3000u}) {
            for (const auto& [Arrow, ArrowName] : Arrows) {
                SCOPED_TRACE(std::string(ArrowName) + " held through " + std::to_string(Ms) + " ms");
                const std::pair<float, float> Closed = AfterTheFirstFrame(Dir.File("json-" + Name + "-closed"), Arrow, Ms);
                EXPECT_EQ(AfterTheFirstFrame(Dir.File("json-" + Name), Arrow, Ms), Closed);
                if (Arrow != SDLK_UP || Ms < 2820) {
                    EXPECT_EQ(Closed, std::make_pair(0.0f, 0.0f)) << "the player stays at its start";
                }
            }
        }
    }
}

// A map where nothing blocks says how Tiled marks what does.
TEST_F(ImportTest, AMapWhereNothingBlocksIsWarnedAbout) {
    const RunResult Run = ImportBoth(Dir, TiledCase(), "open");
    EXPECT_EQ(Run.Err,
              "wendrake-import: open.tmj: warning: nothing in the map blocks: the player walks everywhere, over water and "
              "through walls; mark what blocks in Tiled with collision shapes on its tiles (the Tile Collision Editor), a tile "
              "property \"collides\" set to true, a tile property \"kind\" of 2, a tile layer named \"collision\", or rectangles "
              "and polygons in an object layer named \"collision\"\n");
    // The ring closed afterwards does not count: the map's own cells do.
    EXPECT_NE(Run.Out.find("closed the world's edge"), std::string::npos);
}

// The importer counts the tileset's cells as the game does, whole rows, and so
// as the renderer's chart does.
TEST_F(ImportTest, TheTilesetsCellsAreCountedAsTheChartCountsThem) {
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Ground[50] = 0x80000002u;  // a composite: 9 cells in rows of 4
    Case.Kinds = {{1, "2"}};
    const RunResult Run = ImportBoth(Dir, Case, "count", "--open-edges");
    EXPECT_EQ(Run.Out.substr(0, Run.Out.find('\n')),
              "wendrake-import: wrote json-count/Maps/test.area: 1 x 1 maps, a tileset of 12 cells (64 x 48 pixels; the last 3 blank)");
    Dir.WriteBitmap("json-count/Resource/ninja.bmp", 512, 300, 0xFF00FF);
    const ToolRun Chart = RunTool("wendrake-render", "--tileset json-count -o chart.png", Dir.Path());
    ASSERT_EQ(Chart.Status, 0) << Chart.Text();
    EXPECT_EQ(Chart.Lines.back(), "wrote chart.png (202 x 152 pixels: the 12 cells of the tileset)");
}

// The checker says where a finding about a cell of an imported world is in
// the Tiled map: the importer's record beside the world (Maps/source.json)
// gives the map's tile and the layer that decided the cell, also as fields of
// the finding; a record that no longer fits the world is said so.
TEST_F(ImportTest, FindingsSayWhereTheyAreInTheTiledMap) {
    TiledCase Case;
    Case.Ground.assign(1600, 1);
    Case.Kinds = {{5, "2"}};
    Layer Rocks{"rocks", std::vector<std::uint32_t>(1600, 0)};
    Rocks.Gids[6 * 40 + 7] = 6;  // a rock at map tile (7, 6)
    Case.Layers = {Rocks};
    Case.Ground[30 * 40 + 30] = 0;  // an empty cell at (30, 30)
    // The start at map tile (5, 4): the map moves 15 right and 11 down, so the
    // rock lands on world tile (22, 17), under the start box.
    Case.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"o\", \"objects\": [{\"name\": \"start\", \"x\": 88, \"y\": 70}]}";
    Case.TmxLayers = " <objectgroup name=\"o\"><object name=\"start\" x=\"88\" y=\"70\"/></objectgroup>\n";
    ImportBoth(Dir, Case, "src", "");
    const std::string World = Dir.File("json-src");
    const std::string Record = GFiles::Read(World + "/Maps/source.json");
    EXPECT_EQ(Record.substr(0, Record.find("\"cells\"")),
              "{\n  \"wendrake-source\": 1,\n  \"map\": \"src.tmj\",\n  \"size\": 2,\n  \"left\": 15,\n  \"top\": 11,\n  \"width\": 40,\n"
              "  \"height\": 40,\n  \"layers\": [\"ground\", \"rocks\"],\n  ");
    const ToolRun Check = RunTool("wendrake-check", "json-src", Dir.Path());
    const std::vector<std::string> Expected = {
        "json-src/Maps/0-0.map:18:89: warning: blocking tile under the player's start box (64 x 75 pixels at world (320, 240)): "
        "the player cannot move (in Tiled: src.tmj, layer \"rocks\", tile (7, 6))",
        "json-src/Maps/1-1.map:2:21: warning: 1 tile of this map is empty (kind 0): the game never clears the screen, so an empty "
        "tile shows whatever was drawn there before (in Tiled: src.tmj, tile (30, 30))",
    };
    for (const std::string& Line : Expected) {
        EXPECT_NE(std::find(Check.Lines.begin(), Check.Lines.end(), Line), Check.Lines.end()) << Check.Text();
    }
    // The same as the finding's fields, for a program.
    {
        ScopedChdir InWorld(World);
        GAreaCheck Checker;
        Checker.Run("./Maps/test.area");
        bool Found = false;
        for (const GFinding& F : Checker.Findings()) {
            if (F.Code != GFindingCode::StartBlocked) continue;
            Found = true;
            EXPECT_TRUE(F.InTiled);
            EXPECT_EQ(F.TiledMap, "src.tmj");
            EXPECT_EQ(F.TiledLayer, "rocks");
            EXPECT_EQ(F.TiledX, 7);
            EXPECT_EQ(F.TiledY, 6);
            EXPECT_EQ(F.TileX, 22);
            EXPECT_EQ(F.TileY, 17);
        }
        EXPECT_TRUE(Found);
    }
    // A record that does not fit, or does not read, is said once; findings then say nothing of Tiled.
    struct Row {
        const char* Name;
        std::string Record;
        std::string Line;
    } Rows[] = {
        {"another world's", std::string(Record).replace(Record.find("\"size\": 2"), 9, "\"size\": 3"),
         "json-src/Maps/source.json:1:1: warning: the importer's record of src.tmj was written for a world of 3 x 3 maps, not "
         "this one's 2 x 2: findings do not say where they are in Tiled"},
        {"not JSON", "{\"wendrake-source\": 1,",
         "json-src/Maps/source.json:1:1: warning: the importer's record of the Tiled map is unreadable (it is not JSON): findings "
         "do not say where they are in Tiled"},
        {"rows cut short", Record.substr(0, Record.find("\"cells\"")) + "\"cells\": []}",
         "json-src/Maps/source.json:1:1: warning: the importer's record of the Tiled map is unreadable (it has 0 rows of cells, "
         "not 40): findings do not say where they are in Tiled"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Dir.Write("json-src/Maps/source.json", R.Record);
        const ToolRun Stale = RunTool("wendrake-check", "json-src", Dir.Path());
        EXPECT_NE(std::find(Stale.Lines.begin(), Stale.Lines.end(), R.Line), Stale.Lines.end()) << Stale.Text();
        EXPECT_EQ(Stale.Text().find("in Tiled:"), std::string::npos);
    }
}

// The island example: its water blocks by the rectangle drawn in Tiled's
// collision editor, its piers are marked walkable, so the player walks the
// beach and out onto both piers and never into the sea or out of the world.
// With the piers' "collides" false taken out, the water under them decides.
TEST_F(ImportTest, TheIslandExampleKeepsThePlayerOutOfTheSeaAndOnThePiers) {
    const std::string Example = WENDRAKE_SOURCE_DIR "/examples/island/";
    for (const char* Name : {"island.tmx", "island.tmj", "beach.tsx", "beach.tsj", "beach.png"}) {
        fs::copy_file(Example + Name, Dir.File(Name));
    }
    const RunResult Tmx = RunImport(Dir.Path(), "island.tmx -o tmx");
    ASSERT_EQ(Tmx.Status, 0) << Tmx.Err;
    EXPECT_EQ(Tmx.Err, "");
    const RunResult Json = RunImport(Dir.Path(), "island.tmj -o json");
    ASSERT_EQ(Json.Status, 0) << Json.Err;
    EXPECT_EQ(WorldFiles(Dir.File("json")), WorldFiles(Dir.File("tmx")));
    EXPECT_EQ(RunTool("wendrake-check", "tmx", Dir.Path()).Text(), "0 errors, 0 warnings\n");

    // Where the box can get to, walking from its start: (column, row) of a
    // map tile (the map fills the world), and whether the box touches it.
    const struct {
        const char* Name;
        int Col, Row;
        bool Touched;
    } Places[] = {
        {"the beach below the start", 22, 28, true},
        {"the sea below the beach", 22, 33, false},
        {"the end of the east pier", 36, 17, true},
        {"the sea beside the east pier", 33, 22, false},
        {"the end of the west pier", 1, 25, true},
        {"the rock", 15, 18, false},
        {"the top-left corner", 0, 0, false},
    };
    auto Walk = [&](const std::string& world, bool piersWalkable) {
        ScopedChdir InWorld(Dir.File(world));
        ASSERT_TRUE(theArea.Load("./Maps/test.area"));
        GBoxReach Reach;
        ASSERT_TRUE(Reach.Run(320, 240));
        for (const auto& P : Places) {
            const bool Pier = std::string(P.Name).find("end of") != std::string::npos;
            EXPECT_EQ(Reach.Touches(P.Col, P.Row), Pier ? piersWalkable : P.Touched) << world << ": " << P.Name;
        }
        int X = 0, Y = 0;
        EXPECT_FALSE(Reach.LeavesWorld(X, Y)) << X << ", " << Y;
        theArea.Cleanup();
    };
    Walk("tmx", true);
    std::string Tileset = GFiles::Read(Dir.File("beach.tsx"));
    const std::string Walkable = "  <properties>\n   <property name=\"collides\" type=\"bool\" value=\"false\"/>\n  </properties>\n";
    for (size_t At = Tileset.find(Walkable); At != std::string::npos; At = Tileset.find(Walkable)) Tileset.erase(At, Walkable.size());
    Dir.Write("beach.tsx", Tileset);
    ASSERT_EQ(RunImport(Dir.Path(), "island.tmx -o water-only --no-sprite").Status, 0);
    Walk("water-only", false);
}

TEST_F(ImportTest, CommandLine) {
    Dir.Write("m.tmj", AsJson(TiledCase()));
    const std::string Usage =
        "usage: wendrake-import TILED_MAP -o FOLDER [--force] [--sprite FILE | --no-sprite] [--scale N] [--crop-to-start]\n"
        "                       [--fill GID] [--open-edges] [--no-fix]\n";
    // A usage error: what is wrong, the usage line and where the rest is, not the whole help.
    const std::string Try = Usage + "try 'wendrake-import --help' for more\n";
    struct Row {
        const char* Arguments;
        int Status;
        std::string ErrStart;
    };
    const std::vector<Row> Rows = {
        {"", 2, "wendrake-import: missing operand\n" + Try},
        {"m.tmj -o", 2, "wendrake-import: option -o needs a value\n" + Try},
        {"m.tmj --output", 2, "wendrake-import: option --output needs a value\n" + Try},
        {"m.tmj --fill x", 2, "wendrake-import: "},
        {"m.tmj --fill 0", 2, "wendrake-import: "},
        {"m.tmj -o out --scale 5", 2, "wendrake-import: --scale takes a whole number from 1 to 4, not \"5\"\n" + Try},
        {"m.tmj -o out --scale 0", 2, "wendrake-import: --scale takes a whole number from 1 to 4, not \"0\"\n" + Try},
        {"m.tmj -o out --fill 99", 1, "wendrake-import: m.tmj: --fill 99 is no tile of the map's tilesets\n"},
        {"m.tmj -x", 2, "wendrake-import: unknown option -x\n" + Try},
        {"m.tmj m.tmj", 2, "wendrake-import: too many operands (at most 1)\n" + Try},
        {"m.tmj -o out --sprite s.bmp --no-sprite", 2, "wendrake-import: --sprite and --no-sprite do not go together\n" + Try},
    };
    for (const Row& R : Rows) {
        const RunResult Run = RunImport(Dir.Path(), R.Arguments);
        EXPECT_EQ(Run.Status, R.Status) << R.Arguments;
        EXPECT_EQ(Run.Err.substr(0, R.ErrStart.size()), R.ErrStart) << R.Arguments;
        if (R.Status == 2 && R.ErrStart.size() > 20) {
            EXPECT_EQ(Run.Err, R.ErrStart) << "nothing more: " << R.Arguments;
        }
    }
    EXPECT_EQ(RunImport(Dir.Path(), "--help").Out.substr(0, Usage.size()), Usage);
}

// --json: what the import says and the checker's findings as one document on
// stdout, nothing on stderr; the same decisions (status, files written).
TEST_F(ImportTest, JsonPrintsTheFindingsAsOneDocumentInTheCheckersForm) {
    const RunResult Run = RunImport(Dir.Path(), "'" WENDRAKE_SOURCE_DIR "/examples/meadow.tmj' -o world --json");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out.rfind("{\"wendrake-import\": 1, \"errors\": 0, \"warnings\": 0, \"findings\": [", 0), 0u) << Run.Out;
    EXPECT_NE(Run.Out.find("\"code\": \"import-note\""), std::string::npos) << Run.Out;
    EXPECT_TRUE(fs::exists(Dir.File("world/Maps/test.area")));
    const RunResult Refused = RunImport(Dir.Path(), "nowhere.tmj -o world2 --json");
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_EQ(Refused.Err, "");
    EXPECT_EQ(Refused.Out.rfind("{\"wendrake-import\": 1, \"errors\": 1, \"warnings\": 0, \"findings\": [\n  {\"file\": \"nowhere.tmj\", "
                                "\"line\": 0, \"column\": 0, \"severity\": \"error\", \"code\": \"import-refused\"",
                                0),
              0u)
        << Refused.Out;
    EXPECT_FALSE(fs::exists(Dir.File("world2")));
}

TEST_F(ImportTest, TheExampleImportsIntoAPlayableWorld) {
    const RunResult Run = RunImport(Dir.Path(), "'" WENDRAKE_SOURCE_DIR "/examples/meadow.tmj' -o world");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "") << "no warnings: nothing flipped, no empty cell";
    const ToolRun Check = RunTool("wendrake-check", "", Dir.File("world"));
    EXPECT_EQ(Check.Status, 0) << Check.Text();
    EXPECT_EQ(Check.Text(), "0 errors, 0 warnings\n");
    // And the game plays it as the importer left it, sprite sheet and all.
    ExpectRunsUntilSigterm(Dir.File("world"));

    ScopedChdir InWorld(Dir.File("world"));
    ASSERT_TRUE(theArea.Load("./Maps/test.area"));
    ASSERT_EQ(theArea.GetSize(), 2);
    constexpr int Side = 2 * MapTiles;  // tiles
    auto KindAt = [](int column, int row) {
        const GTile* Tile = theArea.GetTile(column * TileSize, row * TileSize);
        return Tile != nullptr ? Tile->TileKind : -1;
    };
    for (int Row = 0; Row < Side; Row++) {
        for (int Column = 0; Column < Side; Column++) {
            ASSERT_TRUE(KindAt(Column, Row) == TileKindOrdinary || KindAt(Column, Row) == TileKindBlocking)
                << Column << ", " << Row;
        }
    }
    // Open ground under the player's 64 x 75 box (one pixel more each way, for
    // the first step) at the start, world pixel (320, 240); blocking ground at
    // (0, 0), where the game's very first movement test lands.
    for (int Y = 240; Y <= 240 + 75; Y += 1) {
        for (int X = 320; X <= 320 + 64; X += 1) {
            ASSERT_NE(theArea.GetTile(X, Y)->TileKind, TileKindBlocking) << X << ", " << Y;
        }
    }
    EXPECT_EQ(theArea.GetTile(0, 0)->TileKind, TileKindBlocking);
    // The player's box walks to every walkable tile and never out of the world.
    GBoxReach Reach;
    ASSERT_TRUE(Reach.Run(320, 240));
    EXPECT_EQ(Reach.TouchedTiles(), Reach.WalkableTiles());
    int X = 0, Y = 0;
    EXPECT_FALSE(Reach.LeavesWorld(X, Y)) << X << ", " << Y;
}

// A tileset image of 4 x 2 tiles of `side` pixels in which every pixel of
// every tile has a colour of its own, so that a pixel drawn from the wrong
// place, or flipped the wrong way, shows.
Uint32 TilePixel(int tile, int x, int y, int side) {
    return static_cast<Uint32>((40 + tile * 25) << 16 | ((x * 251 / side) & 255) << 8 | ((y * 251 / side) & 255));
}
void WritePixelTiles(const std::string& file, int side) {
    std::vector<std::uint32_t> Pixels(static_cast<size_t>(4 * side * 2 * side));
    for (int Tile = 0; Tile < 8; Tile++) {
        for (int Y = 0; Y < side; Y++) {
            for (int X = 0; X < side; X++) {
                Pixels[static_cast<size_t>(((Tile / 4) * side + Y) * 4 * side + (Tile % 4) * side + X)] = TilePixel(Tile, X, Y, side);
            }
        }
    }
    EXPECT_TRUE(GBitmapWriter::Save(file, 4 * side, 2 * side, Pixels)) << file;
}

// Paint lies where Tiled shows it whatever the map's tiles and scale: a cell
// is 16 / scale map pixels a side, so a rectangle of one cell's size paints
// that cell alone, and one of a whole tile's size all of its cells.
TEST_F(ImportTest, PaintLiesWhereTiledShowsItAtAnyTileSizeAndScale) {
    struct Row {
        const char* Name;
        int TilePixels;
        const char* Scale;
        std::string Rect;                                         ///< the blocks rectangle: x, y, width, height in map pixels
        std::vector<std::pair<std::pair<int, int>, char>> Kinds;  ///< world cell (x, y) -> its kind
    } Rows[] = {
        {"16-pixel tiles at --scale 2: one cell of 8 map pixels", 16, "--scale 2", "80, 80, 8, 8", {{{10, 10}, '2'}, {{11, 10}, '1'}, {{10, 11}, '1'}, {{9, 10}, '1'}}},
        {"32-pixel tiles: one cell of 16, a quarter of the tile", 32, "", "336, 336, 16, 16", {{{21, 21}, '2'}, {{20, 21}, '1'}, {{21, 20}, '1'}, {{22, 21}, '1'}}},
        {"32-pixel tiles: the whole tile", 32, "", "320, 320, 32, 32", {{{20, 20}, '2'}, {{21, 21}, '2'}, {{22, 20}, '1'}, {{20, 22}, '1'}}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TiledCase Case;
        Case.TilePixels = R.TilePixels;
        Case.Image = "tiles" + std::to_string(R.TilePixels) + ".bmp";
        WritePixelTiles(Dir.File(Case.Image), R.TilePixels);
        std::string X, Y, W, H;
        std::istringstream In(R.Rect);
        std::getline(In, X, ',');
        std::getline(In, Y, ',');
        std::getline(In, W, ',');
        std::getline(In, H, ',');
        Case.JsonLayers = ",\n{\"type\": \"objectgroup\", \"name\": \"wendrake paint\", \"objects\": [{\"name\": \"blocks\", \"x\": " + X +
                          ", \"y\":" + Y + ", \"width\":" + W + ", \"height\":" + H + "}]}";
        Case.TmxLayers = " <objectgroup name=\"wendrake paint\"><object name=\"blocks\" x=\"" + X + "\" y=\"" + Y + "\" width=\"" + W +
                         "\" height=\"" + H + "\"/></objectgroup>\n";
        const std::string Name = "scaled" + std::to_string(&R - Rows);
        ImportBoth(Dir, Case, Name, std::string("--no-sprite ") + R.Scale);
        for (const auto& [At, Kind] : R.Kinds) {
            const std::string Cell = WorldCell(Dir.File("json-" + Name), At.first, At.second);
            EXPECT_EQ(Cell.substr(Cell.find(':') + 1), std::string(1, Kind)) << At.first << ", " << At.second;
        }
    }
}

// The pixel of a tile of `side` pixels shown at (x, y) with Tiled's flips.
Uint32 ShownPixel(std::uint32_t gid, int x, int y, int side) {
    if (gid & 0x40000000u) y = side - 1 - y;
    if (gid & 0x80000000u) x = side - 1 - x;
    if (gid & 0x20000000u) std::swap(x, y);
    return TilePixel(static_cast<int>((gid & 0x0FFFFFFFu) - 1), x, y, side);
}

// An imported world as the game loads it: its cells, and the pixel it draws
// at a world pixel.
struct GameWorld {
    explicit GameWorld(const std::string& folder) : Here(folder) { Loaded = theArea.Load("./Maps/test.area"); }
    ~GameWorld() { theArea.Cleanup(); }
    const GTile& Cell(int x, int y) const { return *theArea.GetTile(x * TileSize, y * TileSize); }
    Uint32 Pixel(int x, int y) const {
        const GTile& T = Cell(x / TileSize, y / TileSize);
        const int Columns = theArea.Tileset->w / TileSize;
        return GPixels::Get(theArea.Tileset, (T.TileIndex % Columns) * TileSize + x % TileSize,
                            (T.TileIndex / Columns) * TileSize + y % TileSize);
    }
    ScopedChdir Here;
    bool Loaded = false;
};

// Every tile size that makes whole cells, at each scale it takes: the world
// shows the map pixel for pixel (each map pixel Scale x Scale world pixels),
// each tile's collision lies in the cells its shape covers, a collision
// object's in the cells whose centres it covers, the fill continues the
// map's edge tiles, and the record beside the world gives every cell's place
// in the map's own tiles.
TEST_F(ImportTest, EveryTileSizeAndScaleImportsPixelForPixel) {
    const struct {
        int Side;  ///< the map's tiles, pixels
        const char* Arguments;
        int Scale, Cells;  ///< what the importer takes: world pixels a map pixel, cells a tile
    } Rows[] = {
        {16, "", 1, 1},
        {32, "", 1, 2},
        {48, "", 1, 3},
        {64, "", 1, 4},
        {16, "--scale 2", 2, 2},
        {16, "--scale 3", 3, 3},
        {32, "--scale 2", 2, 4},
        {8, "", 2, 1},
        {24, "", 2, 3},
        {12, "", 4, 3},
        {8, "--scale 4", 4, 2},
    };
    // A map of 5 x 4 tiles: tile 3 blocks by its kind; tile 5 by a rectangle
    // over its left half; the "walls" rectangle covers the right half of map
    // tile (1, 3); two tiles are flipped. A tile object of tile 7 stands half
    // a tile off the grid, over map tiles (3, 2) and (4, 2), and the start
    // object in the middle of map tile (1, 1) moves the map in the world.
    const std::vector<std::uint32_t> Ground = {4, 1, 2, 0x80000003u, 5, 6, 0x60000002u, 7, 8, 1, 2, 3, 6, 1, 2, 1, 1, 1, 1, 6};
    for (const auto& R : Rows) {
        SCOPED_TRACE(std::to_string(R.Side) + "-pixel tiles " + R.Arguments);
        const int Side = R.Side, K = R.Cells;
        const std::string Name = "t" + std::to_string(Side) + "s" + std::to_string(R.Scale);
        TiledCase Case;
        Case.Width = 5;
        Case.Height = 4;
        Case.TilePixels = Side;
        Case.Image = Name + ".bmp";
        WritePixelTiles(Dir.File(Case.Image), Side);
        Case.Ground = Ground;
        Case.Kinds = {{3, "2"}};
        Case.Shapes[5] = {Shape{"rectangle", 0, 0, Side / 2.0, static_cast<double>(Side), {}, 0}};
        Case.ObjectLayers = {{"walls", {Shape{"rectangle", 1.5 * Side, 3.0 * Side, Side / 2.0, static_cast<double>(Side), {}, 0}}},
                             {"things",
                              {Shape{"rectangle", 3.5 * Side, 3.0 * Side, 0, 0, {}, 0, 8},
                               Shape{"point", 1.5 * Side, 1.0 * Side, 0, 0, {}, 0, 0, "start"}}}};
        // The start's cell lands on world tile (20, 15).
        const int Left = 20 - (3 * K) / 2, Top = 15 - K;
        auto OnObject = [&](double mapX, double mapY) { return mapX >= 3.5 * Side && mapX < 4.5 * Side && mapY >= 2.0 * Side && mapY < 3.0 * Side; };
        const RunResult Run = ImportBoth(Dir, Case, Name, std::string("--no-sprite --open-edges ") + R.Arguments);
        if (K != 1 || R.Scale != 1) {
            const std::string S = std::to_string(R.Scale), C = std::to_string(K);
            const std::string Tiles = "each of the map's " + std::to_string(Side) + " x " + std::to_string(Side) + " pixel tiles is " + C +
                                      " x " + C + " of the game's cells\n";
            EXPECT_NE(Run.Out.find("wendrake-import: " + (R.Scale == 1 ? Tiles : "drew each map pixel as " + S + " x " + S + " (--scale " + S + "): " + Tiles)),
                      std::string::npos)
                << Run.Out;
        }
        EXPECT_NE(Run.Out.find("wendrake-import: placed the 5 x 4 tile map at world tile (" + std::to_string(Left) + ", " +
                               std::to_string(Top) + ") of 1 x 1 maps"),
                  std::string::npos)
            << Run.Out;

        const GameWorld World(Dir.File("json-" + Name));
        ASSERT_TRUE(World.Loaded);
        // Pixels: every world pixel of the map, as Tiled draws the map
        // there, each map pixel drawn Scale x Scale, the tile object over it.
        for (int Y = 0; Y < 4 * Side * R.Scale; Y++) {
            for (int X = 0; X < 5 * Side * R.Scale; X++) {
                const int MX = X / R.Scale, MY = Y / R.Scale;
                const double CentreX = (X + 0.5) / R.Scale, CentreY = (Y + 0.5) / R.Scale;
                const std::uint32_t Gid = Ground[static_cast<size_t>((MY / Side) * 5 + MX / Side)];
                const Uint32 Expected = OnObject(CentreX, CentreY) ? ShownPixel(8, static_cast<int>(CentreX - 3.5 * Side),
                                                                                static_cast<int>(CentreY - 2.0 * Side), Side)
                                                                   : ShownPixel(Gid, MX % Side, MY % Side, Side);
                ASSERT_EQ(World.Pixel(Left * TileSize + X, Top * TileSize + Y), Expected) << "map's world pixel " << X << ", " << Y;
            }
        }
        // Collision, cell by cell; the fill beyond the map is the same place
        // of its edge tile, blocking.
        GSourceRecord Record;
        std::string Why;
        ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read("Maps/source.json"), Record, Why)) << Why;
        for (int CY = 0; CY < 4 * K; CY++) {
            for (int CX = 0; CX < 5 * K; CX++) {
                const int TX = CX / K, TY = CY / K, SX = CX % K;
                const std::uint32_t Gid = Ground[static_cast<size_t>(TY * 5 + TX)];
                const bool LeftHalf = 2 * SX + 1 < K || K == 1;  // the cell's centre in the tile's left half
                const bool UnderWalls = TX == 1 && TY == 3 && !(2 * SX + 1 < K && K > 1);
                const bool Blocks = Gid == 4 || (Gid == 6 && LeftHalf) || UnderWalls;
                EXPECT_EQ(World.Cell(Left + CX, Top + CY).TileKind, Blocks ? TileKindBlocking : TileKindOrdinary)
                    << "map cell " << CX << ", " << CY;
                long long MapX = -1, MapY = -1;
                std::string Layer;
                ASSERT_TRUE(Record.Place(Left + CX, Top + CY, MapX, MapY, Layer));
                EXPECT_EQ(MapX, TX);
                EXPECT_EQ(MapY, TY);
                // The object draws in cells where it covers a pixel, and
                // says nothing about blocking: the top layer drawn there.
                const bool Object = CX >= (7 * K) / 2 && CX < (9 * K + 1) / 2 && CY >= 2 * K && CY < 3 * K;
                EXPECT_EQ(Layer, UnderWalls ? "walls" : Object ? "things"
                                                               : "ground")
                    << "map cell " << CX << ", " << CY;
            }
            // Left and right of the map, the same place of its edge tile, blocking.
            const int Beyond = 5 * K + 1;
            EXPECT_EQ(World.Cell(Left + Beyond, Top + CY).TileIndex, World.Cell(Left + 4 * K + Beyond % K, Top + CY).TileIndex);
            EXPECT_EQ(World.Cell(Left + Beyond, Top + CY).TileKind, TileKindBlocking);
            EXPECT_EQ(World.Cell(Left - 1, Top + CY).TileIndex, World.Cell(Left + K - 1, Top + CY).TileIndex);
            EXPECT_EQ(World.Cell(Left - 1, Top + CY).TileKind, TileKindBlocking);
        }
        long long X = 0, Y = 0;
        EXPECT_FALSE(Record.Place(Left + 5 * K, Top, X, Y, Why)) << "beyond the map";
        EXPECT_FALSE(Record.Place(Left - 1, Top, X, Y, Why)) << "before the map";
    }
    // A size no scale makes whole, and one the scale asked for does not.
    TiledCase Odd;
    Odd.TilePixels = 24;
    Dir.Write("odd.tmj", AsJson(Odd));
    const RunResult Refused = RunImport(Dir.Path(), "odd.tmj -o odd --scale 3");
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_EQ(Refused.Err,
              "wendrake-import: odd.tmj: the map's tiles are 24 x 24 pixels: at --scale 3 they are not whole 16 x 16 cells of "
              "the game; they are at --scale 2 (3 x 3 cells), --scale 4 (6 x 6 cells)\n");
}

// A start deeper in the map than the map can be moved: said with its numbers
// and the verdict's fix, and honoured with --crop-to-start, which leaves out
// the columns and rows of tiles before it and says so; the record gives the
// cells their place in the whole map. The start is found by its class or
// type, in the words maps use.
TEST_F(ImportTest, AStartTooFarInIsHonouredByCroppingToIt) {
    TiledCase Case;
    Case.Width = 60;
    Case.Height = 50;
    // Ground everywhere, a wall down map column 10, left of where the player
    // begins when the start is not honoured, and a rock at (45, 30).
    for (int I = 0; I < 60 * 50; I++) Case.Ground.push_back(I % 60 == 10 || I == 30 * 60 + 45 ? 4u : 2u);
    Case.Kinds = {{3, "2"}};
    Case.JsonLayers =
        ",\n{\"type\": \"objectgroup\", \"name\": \"objects\", \"objects\": [{\"id\": 1, \"name\": \"\", \"type\": \"spawn point\", "
        "\"point\": true, \"x\": 520, \"y\": 296}]}";
    Case.TmxLayers = " <objectgroup name=\"objects\"><object id=\"1\" class=\"Player_Start\" x=\"520\" y=\"296\"><point/></object></objectgroup>\n";
    const RunResult Deep = ImportBoth(Dir, Case, "deep");
    EXPECT_EQ(Deep.Status, 0) << "the player moves";
    EXPECT_EQ(Deep.Err,
              "wendrake-import: deep.tmj: warning: the start object in layer \"objects\" at map tile (32, 18) cannot be honoured: "
              "the player always begins at world tile (20, 15) and the map can only be moved right and down, so the start must be at "
              "most 20 tiles from the map's left and 15 from its top; the player begins at map tile (20, 15); --crop-to-start leaves "
              "out the map's first 12 columns and 3 rows of tiles so that it is honoured\n");
    EXPECT_EQ(LastLine(Deep.Out),
              "wendrake-import: the player reaches only 84 % of the walkable ground; with --crop-to-start, the player begins at the "
              "start object and 100 % of the walkable ground is reachable\n");

    // --no-fix: the same world and what is wrong, without the imports tried for a fix.
    const RunResult Quick = ImportBoth(Dir, Case, "quick", "--no-sprite --no-fix");
    EXPECT_EQ(Quick.Status, 0);
    EXPECT_EQ(LastLine(Quick.Out), "wendrake-import: the player reaches only 84 % of the walkable ground\n");
    EXPECT_EQ(WorldFiles(Dir.File("json-quick")), WorldFiles(Dir.File("json-deep")));

    const RunResult Cropped = ImportBoth(Dir, Case, "cropped", "--no-sprite --crop-to-start");
    EXPECT_EQ(Cropped.Status, 0);
    EXPECT_EQ(Cropped.Err, "");
    EXPECT_NE(Cropped.Out.find("wendrake-import: --crop-to-start: left out the map's first 12 columns and 3 rows of tiles, so that "
                               "the player begins at the start object in layer \"objects\" at map tile (32, 18)\n"),
              std::string::npos)
        << Cropped.Out;
    EXPECT_EQ(LastLine(Cropped.Out), "wendrake-import: checked the world as wendrake-check does: 0 errors, 0 warnings\n");
    ScopedChdir InWorld(Dir.File("json-cropped"));
    GSourceRecord Record;
    std::string Why;
    ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read("Maps/source.json"), Record, Why)) << Why;
    long long X = 0, Y = 0;
    std::string Layer;
    ASSERT_TRUE(Record.Place(20, 15, X, Y, Layer));
    EXPECT_EQ(X, 32) << "the start's tile is where the player begins";
    EXPECT_EQ(Y, 18);
    ASSERT_TRUE(Record.Place(0, 12, X, Y, Layer));
    EXPECT_EQ(X, 12) << "the first map column left in";
    EXPECT_EQ(Y, 15);
    EXPECT_EQ(GFiles::Read("Maps/test.area").substr(0, 21), "./Maps/tileset.bmp\n2\n") << "48 x 47 tiles in 2 x 2 maps";
}

// Where no object is named as a start but one point is, the importer says it
// may be meant as one; several points are not guessed at.
TEST_F(ImportTest, ALonePointIsHintedAtWhereThereIsNoStart) {
    TiledCase Case;
    const std::string Hint =
        "wendrake-import: hint: the map has no start object; the point \"entrance\" in layer \"things\" at map tile (3, 4) is not "
        "named as one: name it start (or player start, spawn, spawn point) for the player to begin there\n";
    Case.ObjectLayers = {{"things", {Shape{"point", 50, 70, 0, 0, {}, 0, 0, "entrance"}}}};
    const RunResult One = ImportBoth(Dir, Case, "one");
    EXPECT_NE(One.Out.find(Hint), std::string::npos) << One.Out;
    Case.ObjectLayers[0].Shapes.push_back(Shape{"point", 90, 70, 0, 0, {}, 0, 0, "exit"});
    const RunResult Two = ImportBoth(Dir, Case, "two");
    EXPECT_EQ(Two.Out.find("hint:"), std::string::npos) << Two.Out;
    // One far outside any map is named where it is not: outside.
    Case.ObjectLayers[0].Shapes = {Shape{"point", 1e300, 70, 0, 0, {}, 0, 0, "entrance"}};
    const RunResult Far = ImportBoth(Dir, Case, "far");
    EXPECT_NE(Far.Out.find("the point \"entrance\" in layer \"things\" at map tile (-1, 4) is not named as one"), std::string::npos)
        << Far.Out;
}

// Tile objects are drawn where Tiled shows them, at any pixel, stretched and
// flipped, in Tiled's order (by their y), between the layers below and above
// their object layer; a cell blocks where the object's tile says so at the
// cell's centre. Other objects, and hidden ones, are skipped with a line.
TEST_F(ImportTest, TileObjectsAreDrawnWhereTiledShowsThem) {
    WritePixelTiles(Dir.File("px.bmp"), 16);
    TiledCase Case;
    Case.Image = "px.bmp";
    Case.Kinds = {{3, "2"}};
    Case.Shapes[5] = {Shape{"rectangle", 0, 0, 8, 16, {}, 0}};  // its left half
    // Each object at its bottom-left (x, y), width x height.
    struct Drawn {
        std::uint32_t Gid;
        double X, Y, W, H;
    };
    const std::vector<Drawn> Objects = {
        {5, 104, 121, 16, 16},            // drawn over the next, being lower
        {3, 100, 117, 16, 16},            // across four cells
        {0x80000004u, 200, 216, 32, 16},  // flipped, twice as wide
        {6, 296, 316, 16, 16},            // its left half blocks
        {4, 408, 424, 16, 16},            // blocks where it covers a cell's centre
    };
    ObjectLayer Things{"things", {}};
    for (const Drawn& O : Objects) Things.Shapes.push_back(Shape{"rectangle", O.X, O.Y, O.W, O.H, {}, 0, O.Gid});
    Things.Shapes.push_back(Shape{"rectangle", 150, 150, 16, 16, {}, 90, 2});          // turned about its bottom-left
    Things.Shapes.push_back(Shape{"rectangle", 300, 100, 16, 16, {}, 45, 2});          // a diamond, x 300 to 323, y 89 to 112
    Things.Shapes.push_back(Shape{"rectangle", 10, 10, 30, 30, {}, 0});                // a plain rectangle: no use to the game
    Things.Shapes.push_back(Shape{"rectangle", 60, 76, 16, 16, {}, 0, 2, "", false});  // hidden
    Case.ObjectLayers = {Things};
    Layer Over{"over", std::vector<std::uint32_t>(1600, 0)};
    Over.Gids[7 * 40 + 7] = 8;  // over the second object's bottom-right cell
    Case.LayersAbove = {Over};
    const RunResult Run = ImportBoth(Dir, Case, "objects");
    EXPECT_EQ(Run.Status, 0);
    EXPECT_NE(Run.Err.find("wendrake-import: objects.tmj: skipped: object layer \"things\" (1 object): the game has no objects\n"),
              std::string::npos)
        << Run.Err;
    EXPECT_NE(Run.Err.find("wendrake-import: objects.tmj: skipped: object layer \"things\": 1 hidden tile object: the game draws "
                           "only what Tiled shows\n"),
              std::string::npos)
        << Run.Err;

    const GameWorld World(Dir.File("json-objects"));
    ASSERT_TRUE(World.Loaded);
    // Every pixel of the top-left of the world: the layer above, else the
    // objects in Tiled's order, else the ground.
    std::vector<Drawn> InOrder = Objects;
    std::stable_sort(InOrder.begin(), InOrder.end(), [](const Drawn& A, const Drawn& B) { return A.Y < B.Y; });
    for (int Y = 0; Y < 440; Y++) {
        for (int X = 0; X < 440; X++) {
            Uint32 Expected = ShownPixel(1, X % 16, Y % 16, 16);
            for (const Drawn& O : InOrder) {
                const double U = X + 0.5 - O.X, V = Y + 0.5 - (O.Y - O.H);
                if (U >= 0 && U < O.W && V >= 0 && V < O.H) {
                    Expected = ShownPixel(O.Gid, static_cast<int>(U * 16 / O.W), static_cast<int>(V * 16 / O.H), 16);
                }
            }
            if (X / 16 == 7 && Y / 16 == 7) Expected = ShownPixel(8, X % 16, Y % 16, 16);
            if (X >= 150 && X < 166 && Y >= 150 && Y < 166) continue;  // the turned ones, below
            if (X >= 296 && X < 328 && Y >= 84 && Y < 116) continue;
            ASSERT_EQ(World.Pixel(X, Y), Expected) << "world pixel " << X << ", " << Y;
        }
    }
    // Turned a quarter clockwise, its top-left corner lands right of its
    // anchor and its bottom-left stays there.
    EXPECT_EQ(World.Pixel(164, 151), ShownPixel(2, 1, 1, 16));
    EXPECT_EQ(World.Pixel(151, 151), ShownPixel(2, 1, 14, 16));
    EXPECT_EQ(World.Pixel(151, 164), ShownPixel(2, 14, 14, 16));
    // The diamond's cells are composites, but for one its corners reach
    // only: no pixel of it there, so that cell keeps the ground's own.
    EXPECT_NE(World.Cell(19, 6).TileIndex, 0);
    EXPECT_EQ(World.Cell(20, 5).TileIndex, 0);
    EXPECT_EQ(World.Pixel(311, 100), ShownPixel(2, 8, 8, 16)) << "the diamond's middle";
    // What blocks: the cells whose centres the object's blocking part covers.
    const struct {
        int X, Y, Kind;
    } Cells[] = {{18, 19, TileKindBlocking}, {19, 19, TileKindOrdinary}, {18, 18, TileKindOrdinary}, {25, 25, TileKindBlocking}, {26, 25, TileKindOrdinary}, {25, 26, TileKindOrdinary}, {6, 6, TileKindOrdinary}, {7, 7, TileKindOrdinary}};
    for (const auto& C : Cells) EXPECT_EQ(World.Cell(C.X, C.Y).TileKind, C.Kind) << "cell " << C.X << ", " << C.Y;
}

// The island example drawn twice as large: its water blocks cell by cell as
// it does tile by tile, and the player, begun at the map's start object by
// --crop-to-start, walks east along the beach onto the pier to its end.
// Without the crop the start lies too far in, and the importer says so, with
// the fix, and its exit status.
class IslandPlayTest : public GameStateTest {
protected:
    TempDir Dir;
};

TEST_F(IslandPlayTest, AtScaleTwoThePlayerWalksOntoThePier) {
    const std::string Example = WENDRAKE_SOURCE_DIR "/examples/island/";
    for (const char* Name : {"island.tmx", "beach.tsx", "beach.png"}) fs::copy_file(Example + Name, Dir.File(Name));
    const RunResult Stuck = RunImport(Dir.Path(), "island.tmx -o stuck --scale 2");
    EXPECT_EQ(Stuck.Status, ImportCannotMove) << Stuck.Err;
    EXPECT_EQ(LastLine(Stuck.Out),
              "wendrake-import: the player cannot move: its 64 x 75 box begins at world (320, 240) (in Tiled: tile (10, 7)) on "
              "blocking ground, short of the start object, which lies too far in to be honoured; with --crop-to-start, the player "
              "begins at the start object and 100 % of the walkable ground is reachable\n");

    const RunResult Run = RunImport(Dir.Path(), "island.tmx -o world --scale 2 --crop-to-start");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(LastLine(Run.Out), "wendrake-import: checked the world as wendrake-check does: 0 errors, 0 warnings\n");

    ScopedChdir InWorld(Dir.File("world"));
    GSourceRecord Record;
    std::string Why;
    ASSERT_TRUE(GSourceRecord::Parse(GFiles::Read("Maps/source.json"), Record, Why)) << Why;
    // The map tile under the middle of the player's box, and its layer.
    Wendrake App;
    auto Under = [&](long long& x, long long& y, std::string& layer) {
        const float WorldX = App.Player.X + theCamera.OffsetX() + GWorldLayout::PlayerFrameWidth / 2.0f;
        const float WorldY = App.Player.Y + theCamera.OffsetY() + GWorldLayout::PlayerFrameHeight / 2.0f;
        return Record.Place(static_cast<long long>(WorldX) / TileSize, static_cast<long long>(WorldY) / TileSize, x, y, layer);
    };
    GClock::Set(1000);
    ASSERT_TRUE(App.Init());
    App.RunFrame();
    long long X = 0, Y = 0;
    std::string Layer;
    ASSERT_TRUE(Under(X, Y, Layer));
    EXPECT_EQ(Layer, "island") << "the start is on the beach, map tile " << X << ", " << Y;
    // Right for four seconds, at 60 frames a second.
    App.KeyPressed(SDLK_RIGHT, KMOD_NONE, 0);
    for (int Frame = 0; Frame < 240; Frame++) {
        GClock::Advance(Frame % 3 == 0 ? 17 : 16);
        App.RunFrame();
    }
    ASSERT_TRUE(Under(X, Y, Layer));
    EXPECT_EQ(Layer, "piers") << "map tile " << X << ", " << Y;
    EXPECT_GE(X, 34) << "at the pier's far end (it reaches map column 36), not stopped at its foot";
    EXPECT_TRUE(Y >= 15 && Y <= 19) << Y;
    App.Cleanup();
}

// The fix is tried, at each larger scale, on maps of up to 400 x 400 tiles;
// a larger one is said not to be. Here a wall with a gap two tiles high keeps
// the player's box on its side of the map, until the map is drawn three times
// as large.
TEST_F(ImportTest, TheFixIsTriedOnMapsOfUpTo400Tiles) {
    for (const int Width : {400, 401}) {
        SCOPED_TRACE(Width);
        TiledCase Case;
        Case.Width = Width;
        Case.Height = 30;
        for (int I = 0; I < Width * 30; I++) Case.Ground.push_back(I % Width == 30 && I / Width != 14 && I / Width != 15 ? 4u : 2u);
        Case.Kinds = {{3, "2"}};
        const std::string Name = "w" + std::to_string(Width);
        Dir.Write(Name + ".tmj", AsJson(Case));
        const RunResult Run = RunImport(Dir.Path(), Name + ".tmj -o " + Name + " --no-sprite");
        EXPECT_EQ(Run.Status, 0) << Run.Err;
        const std::string Fix = Width <= 400 ? "at --scale 3, 100 % of the walkable ground is reachable, through the gap"
                                             : "other scales are tried on maps of up to 400 x 400 tiles only";
        EXPECT_EQ(LastLine(Run.Out),
                  "wendrake-import: the player reaches only 7 % of the walkable ground: its 64 x 75 box does not fit "
                  "through 1 gap; " +
                      Fix + "\n");
    }
}

// Around a smaller map the world continues its edge tiles, blocking; where an
// edge cell draws nothing, the dark cell is drawn beyond it instead.
TEST_F(ImportTest, TheFillContinuesTheMapsEdgeAndIsDarkBeyondAnEmptyCell) {
    TiledCase Case;
    Case.Width = 39;
    Case.Ground.assign(39 * 40, 2);
    Case.Ground[5 * 39 + 38] = 0;  // empty, at the map's right edge
    ImportBoth(Dir, Case, "edge");
    const std::string Folder = Dir.File("json-edge");
    EXPECT_EQ(WorldCell(Folder, 39, 6), "1:2") << "the edge tile continued";
    EXPECT_EQ(WorldCell(Folder, 39, 5), "8:2") << "the dark cell, after the tileset's 8";
    SDL_Surface* Tileset = LoadTileset(Folder);
    ASSERT_NE(Tileset, nullptr);
    EXPECT_EQ(PixelAt(Tileset, 0, 2 * 16), 0x181818u);
    SDL_FreeSurface(Tileset);
}

// "Below 90 %" is below it: a world whose player reaches exactly 90 % of the
// walkable ground plays without a word; a hair less is said. The 38 x 38
// cells inside the closed ring, less a block of 400 along the left and top
// and a walled-in pocket of 10 x 10 cells in the bottom-right corner: 1000
// walkable, 900 of them reached.
TEST_F(ImportTest, AWorldReachingNinetyPercentPlays) {
    for (const bool Less : {false, true}) {
        TiledCase Case;
        Case.Kinds = {{3, "2"}};
        Case.Ground.assign(1600, 2);
        auto Block = [&](int x, int y) { Case.Ground[static_cast<size_t>(y * 40 + x)] = 4; };
        for (int Y = 1; Y < 39; Y++) {
            for (int X = 1; X <= 10; X++) Block(X, Y);
        }
        for (int X = 11; X <= 30; X++) Block(X, 1);
        for (int I = 27; I <= 38; I++) {  // the pocket's wall
            Block(I, 27);
            Block(I, 38);
            Block(27, I);
            Block(38, I);
        }
        if (Less) Block(20, 6);  // a rock in the open: one walkable cell fewer, and one reached fewer
        const std::string Name = Less ? "less" : "exact";
        Dir.Write(Name + ".tmj", AsJson(Case));
        const RunResult Run = RunImport(Dir.Path(), Name + ".tmj -o " + Name + " --no-sprite");
        EXPECT_EQ(Run.Status, 0) << Run.Err;
        if (Less) {
            EXPECT_EQ(LastLine(Run.Out).rfind("wendrake-import: the player reaches only 89 % of the walkable ground", 0), 0u) << Run.Out;
        } else {
            EXPECT_EQ(LastLine(Run.Out).rfind("wendrake-import: checked the world as wendrake-check does: ", 0), 0u) << Run.Out;
            EXPECT_NE(Run.Out.find("100 of the world's 1000 walkable tiles (10.0 %)"), std::string::npos) << Run.Out;
        }
    }
}

}  // namespace

#endif  // WENDRAKE_HAVE_TOOLS
