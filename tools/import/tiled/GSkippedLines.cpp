// GSkippedLines.cpp -- the lines for objects, image layers, properties, offsets and tints the game has no use for.
#include "tools/import/tiled/GSkippedLines.h"

#include "tools/common/GWords.h"

// Builds one sentence of text per call from the names and counts it is given, and returns it
// without printing or storing anything. No state is shared, so calls may come in any order.
// Callers do the counting first: GTileProperties::Skipped, for example, turns its per-name totals
// into these strings and appends them to the importer's list.
std::string GSkippedLines::Objects(const std::string& layer, int objects) {
    return "object layer " + GWords::Quoted(layer) + " (" + GWords::Plural(objects, "object", "objects") +
           "): the game has no objects";
}

std::string GSkippedLines::HiddenTileObjects(const std::string& layer, int objects) {
    return "object layer " + GWords::Quoted(layer) + ": " + GWords::Plural(objects, "hidden tile object", "hidden tile objects") +
           ": the game draws only what Tiled shows";
}

std::string GSkippedLines::ImageLayer(const std::string& layer) {
    return "image layer " + GWords::Quoted(layer) + ": the game draws only tiles";
}

std::string GSkippedLines::LayerType(const std::string& layer, const std::string& type) {
    return "layer " + GWords::Quoted(layer) + " of type " + GWords::Quoted(type) + ": the game has no use for it";
}

// `owner` goes in unquoted because it arrives already worded: the JSON reader passes "tileset "
// plus the quoted name.
std::string GSkippedLines::Property(const std::string& owner, const std::string& name) {
    return owner + ": property " + GWords::Quoted(name) + ": the game has no use for it";
}

std::string GSkippedLines::TileProperty(const std::string& tileset, const std::string& name, int tiles) {
    return "tileset " + GWords::Quoted(tileset) + ": tile property " + GWords::Quoted(name) + " (on " +
           GWords::Plural(tiles, "tile", "tiles") + "): the game has no use for it";
}

// For a blocking word whose value is missing or is not true, false, 1 or 0. GTileProperties counts
// by the name as written, so "Solid" on 3 tiles and "solid" on 2 give two lines.
std::string GSkippedLines::NotTrueOrFalse(const std::string& tileset, const std::string& name, int tiles) {
    return "tileset " + GWords::Quoted(tileset) + ": tile property " + GWords::Quoted(name) + " (on " +
           GWords::Plural(tiles, "tile", "tiles") + ") is neither true nor false: the game has no use for it";
}

// At least one count must be above zero, or nothing stands after "its". A zero count is left out:
// 2 lines and 1 point are joined by " and ", while 0 lines and 3 points name the points alone.
std::string GSkippedLines::CollisionLines(const std::string& layer, int lines, int points) {
    std::string What;
    if (lines > 0) What = GWords::Plural(lines, "line", "lines");
    if (points > 0) What += (What.empty() ? "" : " and ") + GWords::Plural(points, "point", "points");
    return "collision layer " + GWords::Quoted(layer) + ": its " + What +
           ": only the cells whose centre lies inside a rectangle, ellipse or polygon block";
}

std::string GSkippedLines::PaintOthers(const std::string& layer, int objects) {
    return "paint layer " + GWords::Quoted(layer) + ": " + GWords::Plural(objects, "object", "objects") +
           " neither a rectangle, ellipse or polygon named \"blocks\" nor one named \"walkable\"";
}

std::string GSkippedLines::Offset(const std::string& layer) {
    return "layer " + GWords::Quoted(layer) + ": its offset: the game draws every layer on the same grid";
}

std::string GSkippedLines::Tint(const std::string& layer) {
    return "layer " + GWords::Quoted(layer) + ": its tint colour: the game draws tiles as they are";
}
