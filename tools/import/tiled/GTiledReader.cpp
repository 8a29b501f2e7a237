// GTiledReader.cpp -- the choice between the JSON and the TMX parser.
#include "tools/import/tiled/GTiledReader.h"

#include <algorithm>
#include <cctype>

#include "tools/import/tiled/GTiledJsonReader.h"
#include "tools/import/tiled/GTiledLimits.h"
#include "tools/import/tiled/GTiledTmxReader.h"
#include "support/GToolError.h"

namespace {

// Picks the parser for a map or tileset by the first meaningful character of its text, and holds
// the field reading that does not depend on the format. ReadMap and TilesetFromText both sniff the
// text, run the GTiledLimits check for that format and only then parse. The TMX parser calls back
// into ReadGrid, ReadTilesetEntry, ReadTilesetGrid and ReadShape; an external tileset returns
// through TilesetFromText and is sniffed afresh, so a TMX map can name a JSON tileset.
enum class FileFormat { Json,
                        Xml,
                        Empty,
                        Unknown };

// Tiled writes JSON starting with '{' and XML starting with '<'; a byte-order
// mark or leading whitespace is allowed before either.
FileFormat Sniff(const std::string& text) {
    size_t At = 0;
    // compare clips its range to the text, so a text shorter than the mark just compares unequal
    // and At stays 0.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) At = 3;
    while (At < text.size() && std::isspace(static_cast<unsigned char>(text[At]))) At++;
    if (At == text.size()) return FileFormat::Empty;
    if (text[At] == '{') return FileFormat::Json;
    if (text[At] == '<') return FileFormat::Xml;
    return FileFormat::Unknown;
}

// The first bytes of a file that is no map, quoted, for the map maker to see
// what it is (an export to another format, a compressed file): what follows
// the first line break, or more than 16 bytes, is left out.
std::string Opening(const std::string& text) {
    size_t At = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (At < text.size() && std::isspace(static_cast<unsigned char>(text[At]))) At++;
    // The nearest of three ends wins; with no line break find_first_of gives npos, the largest
    // value, which never wins.
    const size_t End = std::min({text.size(), At + 16, text.find_first_of("\r\n", At)});
    // The dots mark a cut made by the 16-byte bound only: a line of 20 letters shows 16 and "...",
    // while "abc", a line break and more text shows "abc" without dots, because End is then the
    // break itself.
    return "\"" + text.substr(At, End - At) + (End < text.size() && text.find_first_of("\r\n", At) != End ? "..." : "") + "\"";
}

}  // namespace

// The text's nesting and parsed size are checked before a parser sees it
// (GTiledLimits).
GTiledMap GTiledReader::ReadMap(const std::string& file, const GTiledFiles& files, long long maxSide) {
    const std::string Text = files.Read(file);
    switch (Sniff(Text)) {
    case FileFormat::Json: GTiledLimits::CheckJson(Text, file); return GTiledJsonReader::ReadMap(Text, file, files, maxSide);
    case FileFormat::Xml: GTiledLimits::CheckXml(Text, file); return GTiledTmxReader::ReadMap(Text, file, files, maxSide);
    case FileFormat::Empty: throw GToolError(file, "not a Tiled map: the file is empty");
    default: break;
    }
    throw GToolError(file, "not a Tiled map: neither JSON (.tmj) nor TMX (.tmx); it begins " + Opening(Text) +
                               ": save the map from Tiled as .tmx or .tmj");
}

GTiledTileset GTiledReader::ReadTilesetFile(const std::string& file, long long firstGid,
                                            std::vector<std::string>& skipped, const GTiledFiles& files) {
    return TilesetFromText(files.Read(file), file, firstGid, skipped);
}

// Takes text rather than a path so that ReadTilesetEntry, which needs the text's size for its
// count, does not read the file twice.
GTiledTileset GTiledReader::TilesetFromText(const std::string& text, const std::string& file, long long firstGid,
                                            std::vector<std::string>& skipped) {
    switch (Sniff(text)) {
    case FileFormat::Json: GTiledLimits::CheckJson(text, file); return GTiledJsonReader::ReadTilesetFile(text, file, firstGid, skipped);
    case FileFormat::Xml: GTiledLimits::CheckXml(text, file); return GTiledTmxReader::ReadTilesetFile(text, file, firstGid, skipped);
    case FileFormat::Empty: throw GToolError(file, "not a Tiled tileset: the file is empty");
    default: break;
    }
    throw GToolError(file, "not a Tiled tileset: neither JSON (.tsj) nor TSX (.tsx)");
}

// MaxSide has to be set before this is asked: at its default of 0 no size passes.
bool GTiledReader::SizeReadable(const GTiledMap& map) {
    return map.Width >= 1 && map.Height >= 1 && map.Width <= map.MaxSide && map.Height <= map.MaxSide;
}

// The fields are stored before the verdict, so a map refused here still carries its size,
// orientation and infinite flag for the caller to report.
bool GTiledReader::ReadGrid(const GTiledFields& fields, GTiledMap& map) {
    map.Orientation = fields.Text("orientation", "orthogonal");
    map.Width = fields.Whole("width");
    map.Height = fields.Whole("height");
    map.TileWidth = fields.Whole("tilewidth");
    map.TileHeight = fields.Whole("tileheight");
    map.Infinite = fields.Flag("infinite", false);
    return !map.Infinite && SizeReadable(map);
}

GTiledTileset GTiledReader::ReadTilesetEntry(const GTiledFields& entry, GTiledMap& map, const GTiledFiles& files,
                                             const std::function<GTiledTileset(long long)>& embedded) {
    // The firstgid belongs to the map's entry, not to the external file, so it is read here and
    // handed down either way.
    const long long FirstGid = entry.Whole("firstgid");
    const std::string Source = entry.Text("source", "");
    if (Source.empty()) return embedded(FirstGid);
    const std::string File = GTiledFiles::Resolve(map.File, Source);
    // Named as the map names it, so that the map maker finds what to mend.
    std::string Why;
    if (!files.Readable(File, Why)) throw GToolError("", GTiledFiles::Names(map.File, Source, File, Why));
    const std::string Text = files.Read(File);
    // Counted against the map's running total before the text is parsed.
    GTiledLimits::CountTilesetFile(map, File, Text.size());
    return TilesetFromText(Text, File, FirstGid, map.Skipped);
}

GTiledShape GTiledReader::ReadShape(const GTiledFields& fields, GTiledShape::Type type,
                                    std::vector<std::pair<double, double>> points) {
    GTiledShape Shape;
    Shape.What = type;
    Shape.X = fields.Number("x", 0);
    Shape.Y = fields.Number("y", 0);
    Shape.Width = fields.Number("width", 0);
    Shape.Height = fields.Number("height", 0);
    Shape.Rotation = fields.Number("rotation", 0);
    Shape.Points = std::move(points);
    // A tile object has its origin at the bottom-left, so its rectangle rises to negative y. One
    // of 32 x 16 becomes (0, -16), (32, -16), (32, 0), (0, 0) relative to (X, Y), which keeps (X,
    // Y) as the point it turns about.
    if (type == GTiledShape::Type::Rectangle && fields.Has("gid")) {
        Shape.What = GTiledShape::Type::Polygon;
        Shape.Points = {{0, -Shape.Height}, {Shape.Width, -Shape.Height}, {Shape.Width, 0}, {0, 0}};
    }
    return Shape;
}

// Tile width and height are required; the other numbers fall back to 0, which for Columns and
// TileCount means the file does not say.
GTiledTileset GTiledReader::ReadTilesetGrid(const GTiledFields& fields, const std::string& name, const std::string& file,
                                            long long firstGid) {
    GTiledTileset Tileset;
    Tileset.File = file;
    Tileset.FirstGid = firstGid;
    Tileset.Name = name;
    Tileset.TileWidth = fields.Whole("tilewidth");
    Tileset.TileHeight = fields.Whole("tileheight");
    Tileset.Margin = fields.Whole("margin", 0);
    Tileset.Spacing = fields.Whole("spacing", 0);
    Tileset.Columns = fields.Whole("columns", 0);
    Tileset.TileCount = fields.Whole("tilecount", 0);
    Tileset.ObjectAlignment = fields.Text("objectalignment", "");
    return Tileset;
}
