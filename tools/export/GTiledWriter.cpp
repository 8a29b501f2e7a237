// GTiledWriter.cpp -- Tiled's JSON and TMX map formats, written by hand so that the layout (one row of cells a line) stays readable and fixed.
#include "tools/export/GTiledWriter.h"

#include "tools/common/GWords.h"


namespace {

// Names written into the map come from the output file's name (which the
// exporter takes only as printable UTF-8 text): anything else may be in them.
std::string XmlText(const std::string& text) {
    std::string Out;
    for (char C : text) {
        switch (C) {
        case '&': Out += "&amp;"; break;
        case '<': Out += "&lt;"; break;
        case '>': Out += "&gt;"; break;
        case '"': Out += "&quot;"; break;
        default: Out += C;
        }
    }
    return Out;
}

// Rows of CSV ids: `indent` before each row, ", " between ids, and
// `rowEnd` after every row but the last, which gets `lastEnd`.
std::string Rows(const std::vector<std::uint32_t>& ids, int side, const std::string& indent, const std::string& rowEnd,
                 const std::string& lastEnd) {
    std::string Text;
    Text.reserve(ids.size() * 4);
    for (int Row = 0; Row < side; Row++) {
        Text += indent;
        for (int Column = 0; Column < side; Column++) {
            if (Column > 0) Text += ",";
            Text += std::to_string(ids[static_cast<size_t>(Row) * side + Column]);
        }
        Text += Row + 1 < side ? rowEnd : lastEnd;
    }
    return Text;
}

std::string JsonLayer(int id, const char* name, const GTiledExport& map, const std::vector<std::uint32_t>& ids,
                      const char* opacity) {
    const std::string Side = std::to_string(map.Side);
    return "    {\n"
           "      \"id\": " +
           std::to_string(id) +
           ",\n"
           "      \"name\": \"" +
           name +
           "\",\n"
           "      \"type\": \"tilelayer\",\n"
           "      \"x\": 0,\n"
           "      \"y\": 0,\n"
           "      \"width\": " +
           Side +
           ",\n"
           "      \"height\": " +
           Side +
           ",\n"
           "      \"opacity\": " +
           opacity +
           ",\n"
           "      \"visible\": true,\n"
           "      \"data\": [\n" +
           Rows(ids, map.Side, "        ", ",\n", "\n") +
           "      ]\n"
           "    }";
}

std::string TmxLayer(int id, const char* name, const GTiledExport& map, const std::vector<std::uint32_t>& ids,
                     const char* opacity) {
    const std::string Side = std::to_string(map.Side);
    return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" + Side + "\" height=\"" + Side +
           "\"" + (std::string(opacity) == "1" ? "" : std::string(" opacity=\"") + opacity + "\"") +
           ">\n"
           "  <data encoding=\"csv\">\n" +
           Rows(ids, map.Side, "", ",\n", "\n") +
           "</data>\n"
           " </layer>\n";
}

// A rectangle of cells, in tiles.
struct Rect {
    int X, Y, W, H;
};

// The cells of `blocks` as rectangles, in the order their top rows come.
std::vector<Rect> PaintRects(const std::vector<char>& blocks, int side) {
    std::vector<Rect> Rects;
    if (blocks.size() != static_cast<size_t>(side) * side) return Rects;
    std::vector<size_t> Open;  // rectangles that reach the row above
    for (int Row = 0; Row < side; Row++) {
        std::vector<size_t> Next;
        for (int Col = 0; Col < side;) {
            if (!blocks[static_cast<size_t>(Row) * side + Col]) {
                Col++;
                continue;
            }
            int End = Col;
            while (End < side && blocks[static_cast<size_t>(Row) * side + End]) End++;
            size_t Carried = Rects.size();
            for (size_t R : Open) {
                if (Rects[R].X == Col && Rects[R].W == End - Col) Carried = R;
            }
            if (Carried == Rects.size()) Rects.push_back(Rect{Col, Row, End - Col, 0});
            Rects[Carried].H++;
            Next.push_back(Carried);
            Col = End;
        }
        Open = std::move(Next);
    }
    return Rects;
}

// The paint layer's rectangles in map pixels, ids from 2 (the start is 1).
std::string JsonPaint(const std::vector<Rect>& rects) {
    std::string Text;
    for (size_t I = 0; I < rects.size(); I++) {
        const Rect& R = rects[I];
        Text += std::string(I ? ",\n" : "\n") + "        {\"id\": " + std::to_string(I + 2) +
                ", \"name\": \"blocks\", \"type\": \"blocks\", \"x\": " + std::to_string(R.X * 16) +
                ", \"y\": " + std::to_string(R.Y * 16) + ", \"width\": " + std::to_string(R.W * 16) +
                ", \"height\": " + std::to_string(R.H * 16) + ", \"rotation\": 0, \"visible\": true}";
    }
    return "    {\n"
           "      \"id\": 2,\n"
           "      \"name\": \"" +
           std::string(GTiledWriter::PaintLayer) +
           "\",\n"
           "      \"type\": \"objectgroup\",\n"
           "      \"color\": \"#ff4028\",\n"
           "      \"x\": 0,\n"
           "      \"y\": 0,\n"
           "      \"opacity\": 1,\n"
           "      \"visible\": true,\n"
           "      \"draworder\": \"topdown\",\n"
           "      \"objects\": [" +
           Text +
           "\n      ]\n"
           "    },\n";
}

std::string TmxPaint(const std::vector<Rect>& rects) {
    std::string Text = " <objectgroup id=\"2\" name=\"" + std::string(GTiledWriter::PaintLayer) + "\" color=\"#ff4028\">\n";
    for (size_t I = 0; I < rects.size(); I++) {
        const Rect& R = rects[I];
        Text += "  <object id=\"" + std::to_string(I + 2) + "\" name=\"blocks\" type=\"blocks\" x=\"" + std::to_string(R.X * 16) +
                "\" y=\"" + std::to_string(R.Y * 16) + "\" width=\"" + std::to_string(R.W * 16) + "\" height=\"" +
                std::to_string(R.H * 16) + "\"/>\n";
    }
    return Text + " </objectgroup>\n";
}

}  // namespace

std::string GTiledWriter::Json(const GTiledExport& map) {
    const std::vector<Rect> Paint = PaintRects(map.Blocks, map.Side);
    const int StartLayer = Paint.empty() ? 2 : 3;
    std::string Tiles;
    for (size_t I = 0; I < map.BlockingTiles.size(); I++) {
        // The kind, and the full-tile rectangle Tiled's collision editor shows.
        Tiles += std::string(I ? ",\n      " : "\n      ") + "{\"id\": " + std::to_string(map.BlockingTiles[I]) +
                 ", \"properties\": [{\"name\": \"kind\", \"type\": \"int\", \"value\": 2}], \"objectgroup\": "
                 "{\"type\": \"objectgroup\", \"name\": \"\", \"draworder\": \"index\", \"id\": 2, \"x\": 0, \"y\": 0, "
                 "\"opacity\": 1, \"visible\": true, \"objects\": [{\"id\": 1, \"name\": \"\", \"type\": \"\", \"x\": 0, "
                 "\"y\": 0, \"width\": 16, \"height\": 16, \"rotation\": 0, \"visible\": true}]}}";
    }
    std::string Text =
        "{\n"
        "  \"type\": \"map\",\n"
        "  \"version\": \"1.10\",\n"
        "  \"orientation\": \"orthogonal\",\n"
        "  \"renderorder\": \"right-down\",\n"
        "  \"width\": " +
        std::to_string(map.Side) +
        ",\n"
        "  \"height\": " +
        std::to_string(map.Side) +
        ",\n"
        "  \"tilewidth\": 16,\n"
        "  \"tileheight\": 16,\n"
        "  \"infinite\": false,\n"
        "  \"nextlayerid\": " +
        std::to_string(StartLayer + 1) +
        ",\n"
        "  \"nextobjectid\": " +
        std::to_string(Paint.size() + 2) +
        ",\n"
        "  \"layers\": [\n" +
        JsonLayer(1, "ground", map, map.Ground, "1") + ",\n";
    if (!Paint.empty()) Text += JsonPaint(Paint);
    Text +=
        "    {\n"
        "      \"id\": " +
        std::to_string(StartLayer) +
        ",\n"
        "      \"name\": \"start\",\n"
        "      \"type\": \"objectgroup\",\n"
        "      \"x\": 0,\n"
        "      \"y\": 0,\n"
        "      \"opacity\": 1,\n"
        "      \"visible\": true,\n"
        "      \"draworder\": \"topdown\",\n"
        "      \"objects\": [{\"id\": 1, \"name\": \"start\", \"type\": \"\", \"point\": true, \"x\": " +
        std::to_string(map.StartX) + ", \"y\": " + std::to_string(map.StartY) +
        ", \"width\": 0, \"height\": 0, \"rotation\": 0, \"visible\": true}]\n"
        "    }\n"
        "  ],\n"
        "  \"tilesets\": [\n"
        "    {\"columns\": " +
        std::to_string(map.Columns) + ", \"firstgid\": 1, \"image\": " + GWords::JsonQuoted(map.Image) +
        ", \"imageheight\": " + std::to_string(map.ImageHeight) + ", \"imagewidth\": " + std::to_string(map.ImageWidth) +
        ", \"margin\": 0, \"name\": " + GWords::JsonQuoted(map.TilesetName) + ", \"spacing\": 0, \"tilecount\": " +
        std::to_string(map.TileCount) + ", \"tileheight\": 16, \"tiles\": [" + Tiles +
        (Tiles.empty() ? "" : "\n    ") +
        "], \"tilewidth\": 16}\n"
        "  ]\n"
        "}\n";
    return Text;
}

std::string GTiledWriter::Tmx(const GTiledExport& map) {
    const std::vector<Rect> Paint = PaintRects(map.Blocks, map.Side);
    const int StartLayer = Paint.empty() ? 2 : 3;
    std::string Text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
        std::to_string(map.Side) + "\" height=\"" + std::to_string(map.Side) +
        "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"" +
        std::to_string(StartLayer + 1) +
        "\" nextobjectid=\"" +
        std::to_string(Paint.size() + 2) +
        "\">\n"
        " <tileset firstgid=\"1\" name=\"" +
        XmlText(map.TilesetName) +
        "\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"" + std::to_string(map.TileCount) +
        "\" columns=\"" + std::to_string(map.Columns) +
        "\">\n"
        "  <image source=\"" +
        XmlText(map.Image) + "\" width=\"" + std::to_string(map.ImageWidth) +
        "\" height=\"" + std::to_string(map.ImageHeight) + "\"/>\n";
    for (int Id : map.BlockingTiles) {
        Text += "  <tile id=\"" + std::to_string(Id) +
                "\">\n   <properties>\n    <property name=\"kind\" type=\"int\" value=\"2\"/>\n   </properties>\n"
                "   <objectgroup draworder=\"index\" id=\"2\">\n    <object id=\"1\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>\n"
                "   </objectgroup>\n  </tile>\n";
    }
    Text += " </tileset>\n" + TmxLayer(1, "ground", map, map.Ground, "1");
    if (!Paint.empty()) Text += TmxPaint(Paint);
    Text += " <objectgroup id=\"" + std::to_string(StartLayer) +
            "\" name=\"start\">\n"
            "  <object id=\"1\" name=\"start\" x=\"" +
            std::to_string(map.StartX) + "\" y=\"" + std::to_string(map.StartY) +
            "\">\n   <point/>\n  </object>\n"
            " </objectgroup>\n"
            "</map>\n";
    return Text;
}
