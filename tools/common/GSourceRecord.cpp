// GSourceRecord.cpp -- the record written as JSON by hand (one row of cells a line), read back with nlohmann-json where the build has it.
#include "tools/common/GSourceRecord.h"


#include "tools/common/GWords.h"
#include "world/GMap.h"

#ifdef WENDRAKE_HAVE_JSON
#include <nlohmann/json.hpp>
#endif

namespace {

const char* const Marks = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int MarkCount = 62;

}  // namespace

char GSourceRecord::Mark(int index) {
    if (index < 0) return '.';
    return index < MarkCount ? Marks[index] : '?';
}

std::string GSourceRecord::Text() const {
    std::string Out = "{\n  \"wendrake-source\": " + std::to_string(Version) + ",\n  \"map\": " + GWords::JsonQuoted(Map) +
                      ",\n  \"size\": " + std::to_string(Size) + ",\n  \"left\": " + std::to_string(Left) +
                      ",\n  \"top\": " + std::to_string(Top) + ",\n  \"width\": " + std::to_string(Width) +
                      ",\n  \"height\": " + std::to_string(Height);
    if (TileCells != 1) Out += ",\n  \"tile-cells\": " + std::to_string(TileCells);
    if (CropLeft != 0 || CropTop != 0) {
        Out += ",\n  \"crop-left\": " + std::to_string(CropLeft) + ",\n  \"crop-top\": " + std::to_string(CropTop);
    }
    Out += ",\n  \"layers\": [";
    for (size_t I = 0; I < Layers.size(); I++) Out += (I ? ", " : "") + GWords::JsonQuoted(Layers[I]);
    Out += "],\n  \"cells\": [\n";
    for (long long Row = 0; Row < Height; Row++) {
        Out += "    \"" + Cells.substr(static_cast<size_t>(Row * Width), static_cast<size_t>(Width)) + "\"";
        Out += Row + 1 < Height ? ",\n" : "\n";
    }
    return Out + "  ]\n}\n";
}

bool GSourceRecord::Place(long long x, long long y, long long& mapX, long long& mapY, std::string& layer) const {
    if (x < Left || y < Top || x >= Left + Width || y >= Top + Height) return false;
    const long long X = x - Left, Y = y - Top;
    mapX = X / TileCells + CropLeft;
    mapY = Y / TileCells + CropTop;
    layer.clear();
    const char M = Cells[static_cast<size_t>(Y * Width + X)];
    for (int I = 0; I < MarkCount && I < static_cast<int>(Layers.size()); I++) {
        if (Marks[I] == M) layer = Layers[static_cast<size_t>(I)];
    }
    return true;
}

#ifdef WENDRAKE_HAVE_JSON
bool GSourceRecord::Parse(const std::string& text, GSourceRecord& record, std::string& why) {
    using nlohmann::json;
    json Root;
    try {
        Root = json::parse(text);
    } catch (const std::exception&) {
        why = "it is not JSON";
        return false;
    }
    if (!Root.is_object() || !Root.contains("wendrake-source") || !Root.contains("map") || !Root["map"].is_string() ||
        !Root.contains("layers") || !Root["layers"].is_array() || !Root.contains("cells") || !Root["cells"].is_array()) {
        why = "it is not the importer's record";
        return false;
    }
    // Each number a whole one in its range, or the record is not read at
    // all: a record of another version (or edited past what the importer
    // writes) is no guide to this world.
    auto Whole = [&](const char* key, long long low, long long high, long long& value) {
        const json& Value = Root.contains(key) ? Root[key] : json();
        if (Value.is_number_integer() && Value.get<long long>() >= low && Value.get<long long>() <= high) {
            value = Value.get<long long>();
            return true;
        }
        why = std::string("its \"") + key + "\" is " + (Value.is_null() ? "missing" : GWords::Printable(Value.dump())) + ", not " +
              (low == high ? std::to_string(low) : "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return false;
    };
    long long Written = 0, MapsASide = 0;
    // The largest world: 64 maps of 40 tiles a side.
    constexpr long long Side = 64 * MapTiles;
    GSourceRecord R;
    if (!Whole("wendrake-source", Version, Version, Written)) {
        if (Root["wendrake-source"].is_number_integer()) {
            why = "it is version " + Root["wendrake-source"].dump() + " of the record; this checker reads version " + std::to_string(Version);
        }
        return false;
    }
    if (!Whole("size", 1, 64, MapsASide) || !Whole("width", 1, Side, R.Width) || !Whole("height", 1, Side, R.Height) ||
        !Whole("left", 0, Side - 1, R.Left) || !Whole("top", 0, Side - 1, R.Top)) {
        return false;
    }
    // The map lies inside the world it was written for.
    const long long WorldSide = MapsASide * MapTiles;
    if (R.Left + R.Width > WorldSide || R.Top + R.Height > WorldSide) {
        why = "its map of " + std::to_string(R.Width) + " x " + std::to_string(R.Height) + " tiles at world tile (" +
              std::to_string(R.Left) + ", " + std::to_string(R.Top) + ") does not fit its world of " +
              std::to_string(MapsASide) + " x " + std::to_string(MapsASide) + " maps";
        return false;
    }
    // Optional: a map of the game's own tiles, whole, has none of them.
    auto Optional = [&](const char* key, long long low, long long high, long long& value) {
        return !Root.contains(key) || Whole(key, low, high, value);
    };
    if (!Optional("tile-cells", 1, Side, R.TileCells) || !Optional("crop-left", 0, Side, R.CropLeft) ||
        !Optional("crop-top", 0, Side, R.CropTop)) {
        why = "it is not the importer's record";
        return false;
    }
    R.Size = static_cast<int>(MapsASide);
    R.Map = Root["map"].get<std::string>();
    for (const json& Layer : Root["layers"]) {
        if (!Layer.is_string()) {
            why = "a layer's name is not a string";
            return false;
        }
        R.Layers.push_back(Layer.get<std::string>());
    }
    const json& Rows = Root["cells"];
    if (static_cast<long long>(Rows.size()) != R.Height) {
        why = "it has " + std::to_string(Rows.size()) + " rows of cells, not " + std::to_string(R.Height);
        return false;
    }
    R.Cells.reserve(static_cast<size_t>(R.Width * R.Height));
    for (const json& Row : Rows) {
        if (!Row.is_string() || static_cast<long long>(Row.get_ref<const std::string&>().size()) != R.Width) {
            why = "row " + std::to_string(R.Cells.size() / static_cast<size_t>(R.Width) + 1) + " of its cells is not " +
                  std::to_string(R.Width) + " marks";
            return false;
        }
        R.Cells += Row.get_ref<const std::string&>();
    }
    record = std::move(R);
    return true;
}
#else
bool GSourceRecord::Parse(const std::string&, GSourceRecord&, std::string& why) {
    why = "the tools were built without nlohmann-json, which reads it";
    return false;
}
#endif
