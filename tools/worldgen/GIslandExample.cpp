// GIslandExample.cpp -- the island's layers laid out by rule, written as Tiled's TMX and JSON with their tilesets, and its tileset image.
#include "tools/worldgen/GIslandExample.h"

#include <vector>

#include "support/GToolError.h"
#include "tools/worldgen/GCellSet.h"
#include "tools/worldgen/GPngFile.h"

namespace {

constexpr int Side = 40;  // tiles a side: one game map
constexpr int Columns = 4, Rows = 3;

// The example tileset's tiles, and the shipped tileset's cell each is cut from.
enum Tile { Sea,
            Shallows,
            Sand,
            Grass,
            Planks,
            RailNorth,
            RailSouth,
            Flowers,
            RockTopLeft,
            RockTopRight,
            RockBottomLeft,
            RockBottomRight };
constexpr int ShippedCell[Columns * Rows] = {
    GCellSet::DeepEdges,
    GCellSet::ShallowEdges,
    GCellSet::SandEdges,
    GCellSet::GrassPlain,
    GCellSet::BridgePlanks,
    GCellSet::BridgeRailNorth,
    GCellSet::BridgeRailSouth,
    GCellSet::FlowersRed,
    GCellSet::BoulderTopLeft,
    GCellSet::BoulderTopRight,
    GCellSet::BoulderBottomLeft,
    GCellSet::BoulderBottomRight,
};
// What each tile says in Tiled: a collision rectangle, collides = false, nothing.
bool HasShape(int tile) { return tile == Sea || tile == Shallows || tile >= RockTopLeft; }
bool IsPier(int tile) { return tile == Planks || tile == RailNorth || tile == RailSouth; }

// Inside the rectangle reaching rx and ry from the island's centre, its
// corners rounded with radius r: straight shores, where the player's box can
// walk along the water, and no pocket too small for it.
bool Within(int x, int y, int rx, int ry, int r) {
    constexpr int CentreX = 16, CentreY = 19;
    const int Dx = x > CentreX ? x - CentreX : CentreX - x, Dy = y > CentreY ? y - CentreY : CentreY - y;
    if (Dx > rx || Dy > ry) return false;
    const int Cx = Dx - (rx - r), Cy = Dy - (ry - r);  // past the corner circle's centre
    return Cx <= 0 || Cy <= 0 || Cx * Cx + Cy * Cy <= r * r;
}

// The layers, Side x Side global tile ids (tile + 1; 0 for none), bottom first.
struct Layers {
    std::vector<int> SeaLayer, Island, Piers, Rocks;
};

Layers Lay() {
    Layers L;
    L.SeaLayer.assign(Side * Side, 0);
    L.Island = L.Piers = L.Rocks = L.SeaLayer;
    for (int Y = 0; Y < Side; Y++) {
        for (int X = 0; X < Side; X++) {
            const int I = Y * Side + X;
            if (Within(X, Y, 8, 7, 4)) L.Island[I] = ((X * 7 + Y * 3) % 11 == 0 ? Flowers : Grass) + 1;
            else if (Within(X, Y, 12, 11, 6)) L.Island[I] = Sand + 1;
            else L.SeaLayer[I] = (Within(X, Y, 14, 13, 7) ? Shallows : Sea) + 1;
            // Two piers of 7 rows, rails along their sides: east from the
            // beach, where the player starts, and west on the other side.
            const bool East = X >= 24 && X <= 36 && Y >= 14 && Y <= 20;
            const bool West = X >= 1 && X <= 7 && Y >= 22 && Y <= 28;
            if (East || West) {
                const int Top = East ? 14 : 22;
                L.Piers[I] = (Y == Top ? RailNorth : Y == Top + 6 ? RailSouth
                                                                  : Planks) +
                             1;
            }
        }
    }
    // A rock of 2 x 2 tiles in the meadow, with room all round it.
    const int RockX = 15, RockY = 18;
    L.Rocks[RockY * Side + RockX] = RockTopLeft + 1;
    L.Rocks[RockY * Side + RockX + 1] = RockTopRight + 1;
    L.Rocks[(RockY + 1) * Side + RockX] = RockBottomLeft + 1;
    L.Rocks[(RockY + 1) * Side + RockX + 1] = RockBottomRight + 1;
    return L;
}

std::string Csv(const std::vector<int>& gids, const std::string& rowEnd, const std::string& indent) {
    std::string Text;
    for (int Y = 0; Y < Side; Y++) {
        Text += indent;
        for (int X = 0; X < Side; X++) Text += std::to_string(gids[Y * Side + X]) + (X + 1 < Side || Y + 1 < Side ? "," : "");
        Text += Y + 1 < Side ? rowEnd : "\n";
    }
    return Text;
}

std::string Tsx() {
    std::string Text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.10\" name=\"beach\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"" +
        std::to_string(Columns * Rows) + "\" columns=\"" + std::to_string(Columns) +
        "\">\n"
        " <image source=\"beach.png\" width=\"" +
        std::to_string(Columns * 16) + "\" height=\"" + std::to_string(Rows * 16) + "\"/>\n";
    for (int T = 0; T < Columns * Rows; T++) {
        if (HasShape(T)) {
            Text += " <tile id=\"" + std::to_string(T) +
                    "\">\n  <objectgroup draworder=\"index\" id=\"2\">\n   <object id=\"1\" x=\"0\" y=\"0\" width=\"16\" "
                    "height=\"16\"/>\n  </objectgroup>\n </tile>\n";
        } else if (IsPier(T)) {
            Text += " <tile id=\"" + std::to_string(T) +
                    "\">\n  <properties>\n   <property name=\"collides\" type=\"bool\" value=\"false\"/>\n  </properties>\n "
                    "</tile>\n";
        }
    }
    return Text + "</tileset>\n";
}

std::string Tsj() {
    std::string Tiles;
    for (int T = 0; T < Columns * Rows; T++) {
        std::string One;
        if (HasShape(T)) {
            One = "{\"id\": " + std::to_string(T) +
                  ", \"objectgroup\": {\"draworder\": \"index\", \"id\": 2, \"name\": \"\", \"objects\": [{\"id\": 1, \"name\": \"\", "
                  "\"type\": \"\", \"x\": 0, \"y\": 0, \"width\": 16, \"height\": 16, \"rotation\": 0, \"visible\": true}], "
                  "\"opacity\": 1, \"type\": \"objectgroup\", \"visible\": true, \"x\": 0, \"y\": 0}}";
        } else if (IsPier(T)) {
            One = "{\"id\": " + std::to_string(T) + ", \"properties\": [{\"name\": \"collides\", \"type\": \"bool\", \"value\": false}]}";
        }
        if (!One.empty()) Tiles += (Tiles.empty() ? "\n  " : ",\n  ") + One;
    }
    return "{\"type\": \"tileset\", \"version\": \"1.10\", \"name\": \"beach\", \"tilewidth\": 16, \"tileheight\": 16, \"tilecount\": " +
           std::to_string(Columns * Rows) + ", \"columns\": " + std::to_string(Columns) +
           ", \"margin\": 0, \"spacing\": 0,\n \"image\": \"beach.png\", \"imagewidth\": " + std::to_string(Columns * 16) +
           ", \"imageheight\": " + std::to_string(Rows * 16) + ",\n \"tiles\": [" + Tiles + "\n ]}\n";
}

const char* const LayerNames[] = {"sea", "island", "piers", "rocks"};
// The start object: a point where the player's box is to begin, on the beach
// by the east pier (where the game's own start box lies too, so that the map
// imports at its own scale as it would without it).
constexpr int StartX = 320, StartY = 240;  // map pixels

std::string Tmx(const Layers& l) {
    const std::vector<int>* Of[] = {&l.SeaLayer, &l.Island, &l.Piers, &l.Rocks};
    std::string Text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"40\" height=\"40\" "
        "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"6\" nextobjectid=\"2\">\n"
        " <tileset firstgid=\"1\" source=\"beach.tsx\"/>\n";
    for (int L = 0; L < 4; L++) {
        Text += " <layer id=\"" + std::to_string(L + 1) + "\" name=\"" + LayerNames[L] +
                "\" width=\"40\" height=\"40\">\n  <data encoding=\"csv\">\n" + Csv(*Of[L], "\n", "") + "</data>\n </layer>\n";
    }
    Text += " <objectgroup id=\"5\" name=\"objects\">\n  <object id=\"1\" name=\"start\" x=\"" + std::to_string(StartX) +
            "\" y=\"" + std::to_string(StartY) + "\">\n   <point/>\n  </object>\n </objectgroup>\n";
    return Text + "</map>\n";
}

std::string Tmj(const Layers& l) {
    const std::vector<int>* Of[] = {&l.SeaLayer, &l.Island, &l.Piers, &l.Rocks};
    std::string Text =
        "{\"type\": \"map\", \"version\": \"1.10\", \"orientation\": \"orthogonal\", \"renderorder\": \"right-down\",\n"
        " \"width\": 40, \"height\": 40, \"tilewidth\": 16, \"tileheight\": 16, \"infinite\": false, \"nextlayerid\": 6, "
        "\"nextobjectid\": 2,\n \"tilesets\": [{\"firstgid\": 1, \"source\": \"beach.tsj\"}],\n \"layers\": [\n";
    for (int L = 0; L < 4; L++) {
        Text += "  {\"id\": " + std::to_string(L + 1) + ", \"name\": \"" + LayerNames[L] +
                "\", \"type\": \"tilelayer\", \"x\": 0, \"y\": 0, \"width\": 40, \"height\": 40, \"opacity\": 1, \"visible\": true,\n"
                "   \"data\": [\n" +
                Csv(*Of[L], "\n", "    ") + "   ]},\n";
    }
    Text +=
        "  {\"id\": 5, \"name\": \"objects\", \"type\": \"objectgroup\", \"draworder\": \"topdown\", \"x\": 0, \"y\": 0, "
        "\"opacity\": 1, \"visible\": true,\n   \"objects\": [{\"id\": 1, \"name\": \"start\", \"type\": \"\", \"x\": " +
        std::to_string(StartX) + ", \"y\": " + std::to_string(StartY) +
        ", \"width\": 0, \"height\": 0, \"rotation\": 0, \"visible\": true, \"point\": true}]}\n";
    return Text + " ]}\n";
}

}  // namespace

void GIslandExample::Stage(const GCanvas& tileset, GStagedFolder& out) {
    std::vector<uint32_t> Image(static_cast<size_t>(Columns * 16 * Rows * 16));
    for (int T = 0; T < Columns * Rows; T++) {
        const int FromX = (ShippedCell[T] % GCellSet::Columns) * 16, FromY = (ShippedCell[T] / GCellSet::Columns) * 16;
        for (int Y = 0; Y < 16; Y++) {
            for (int X = 0; X < 16; X++) {
                Image[static_cast<size_t>(((T / Columns) * 16 + Y) * Columns * 16 + (T % Columns) * 16 + X)] =
                    0xFF000000u | tileset.Get(FromX + X, FromY + Y);
            }
        }
    }
    if (!GPngFile::Save(out.StageFile("beach.png"), Columns * 16, Rows * 16, Image)) {
        throw GToolError(out.PathOf("beach.png"), "cannot write");
    }
    const Layers L = Lay();
    out.StageText("beach.tsx", Tsx());
    out.StageText("beach.tsj", Tsj());
    out.StageText("island.tmx", Tmx(L));
    out.StageText("island.tmj", Tmj(L));
}
