// GTiledLimits.cpp -- one pass over a file's text for its nesting and its parsed size, and the running counts of a map's cells and tileset files.
#include "tools/import/tiled/GTiledLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/GToolError.h"
#include "tools/common/GWords.h"

namespace {

// Decides whether a file or map is cheap enough to read: a check that returns has accepted it, and
// one that refuses throws a GToolError. The JSON and XML checks scan the raw text once without
// building a document, following just enough syntax to throw at once on deep nesting and to weigh
// the estimated bytes at the end. Cells are tested twice around the layer walk, as a forecast
// before the first layer is decoded and as a running total after each one. The running totals live
// in the GTiledMap, so one map object has to carry them throughout. A count equal to its limit
// passes.
constexpr long long Megabyte = 1LL << 20;

[[noreturn]] void TooCostly(const std::string& file, long long bytes) {
    // Rounded up, so a file one byte over the limit reads as 1025 MB against 1024 rather than as
    // equal to it.
    throw GToolError(file, "reading it would take about " + std::to_string((bytes + Megabyte - 1) / Megabyte) +
                               " MB of memory, more than the " +
                               std::to_string(GTiledLimits::MaxParsedBytes / Megabyte) +
                               " MB the importer gives one file: save the tile layers as Base64 (zlib or zstd "
                               "compressed) in Map Properties");
}

}  // namespace

// The text is held while it is parsed, and so is every string copied out of
// it; each value and each container costs as JsonElementBytes and friends say.
void GTiledLimits::CheckJson(const std::string& text, const std::string& file) {
    std::vector<char> Open;  // '[' or '{' of every container the scan is in
    long long Bytes = static_cast<long long>(text.size());
    const char* P = text.data();
    const char* const End = P + text.size();
    while (P < End) {
        const char C = *P++;
        switch (C) {
        case '"': {
            // A string, copied whole into the document: to its unescaped end.
            const char* Start = P;
            while (P < End && *P != '"') P += *P == '\\' && End - P > 1 ? 2 : 1;
            // The raw length, escapes included, is never less than the unescaped string. Brackets
            // and commas inside the string are passed over here, so they never reach the cases
            // below.
            Bytes += P - Start;
            if (P < End) P++;
            break;
        }
        case '[':
        case '{':
            // Tested before the push, so 100 open containers pass and the 101st is refused.
            if (static_cast<int>(Open.size()) >= MaxNesting) {
                throw GToolError(file, "the JSON nests lists and objects more than " + std::to_string(MaxNesting) +
                                           " deep, more than the importer reads");
            }
            Open.push_back(C);
            Bytes += JsonOpenBytes;
            break;
        case ']':
        case '}':
            // A stray closing bracket is ignored, because this scan weighs the text and does not
            // validate it.
            if (!Open.empty()) Open.pop_back();
            break;
        case ',':
            // A comma announces one more value, priced by the innermost open container. For
            // example, [1,2,3] costs 7 bytes of text, 96 for the list and 2 x 16 for its commas,
            // 135 in all.
            Bytes += !Open.empty() && Open.back() == '{' ? JsonMemberBytes : JsonElementBytes;
            break;
        default: break;
        }
    }
    if (Bytes > MaxParsedBytes) TooCostly(file, Bytes);
}

// tinyxml2 copies the text, then keeps every element and attribute as a
// node of its own; an element's attributes are compared with each other as
// they are read, so a thousand on one element take a million comparisons.
void GTiledLimits::CheckXml(const std::string& text, const std::string& file) {
    long long Bytes = 2 * static_cast<long long>(text.size());
    long long Elements = 0;
    long long Attributes = 0;
    int Depth = 0;
    int Line = 1;
    const size_t Size = text.size();
    // Returns the index just past `end`, or Size when it is missing, which ends the scan. It
    // counts the newlines it jumps over so that Line stays right for the messages.
    auto SkipTo = [&](size_t from, const char* end) {
        const size_t Found = text.find(end, from);
        const size_t To = Found == std::string::npos ? Size : Found + std::strlen(end);
        for (size_t I = from; I < To; I++) Line += text[I] == '\n';
        return To;
    };
    for (size_t I = 0; I < Size;) {
        const char C = text[I];
        if (C == '\n') Line++;
        if (C != '<') {
            I++;
            continue;
        }
        // Comments and CDATA come before the general '!' case because they may hold a '>' or whole
        // tags, which must neither end the skip early nor count as elements.
        if (text.compare(I, 4, "<!--") == 0) {
            I = SkipTo(I + 4, "-->");
            continue;
        }
        if (text.compare(I, 9, "<![CDATA[") == 0) {
            I = SkipTo(I + 9, "]]>");
            continue;
        }
        if (I + 1 < Size && (text[I + 1] == '?' || text[I + 1] == '!' || text[I + 1] == '/')) {
            // Kept from going below zero, or a stray closing tag would let later elements nest
            // deeper than the limit.
            if (text[I + 1] == '/' && Depth > 0) Depth--;
            I = SkipTo(I + 1, ">");
            continue;
        }
        // An element's start tag: its attributes to the closing '>'.
        const int TagLine = Line;
        if (++Depth > MaxXmlNesting) {
            throw GToolError(file, "the XML nests elements more than " + std::to_string(MaxXmlNesting) +
                                       " deep (line " + std::to_string(TagLine) + "), more than the importer reads");
        }
        Elements++;
        int Own = 0;
        char Quote = 0;
        size_t J = I + 1;
        // Inside quotes only the matching quote counts, so b="x=y>z" is one attribute and does not
        // end the tag.
        for (; J < Size; J++) {
            const char T = text[J];
            if (T == '\n') Line++;
            if (Quote != 0) {
                if (T == Quote) Quote = 0;
            } else if (T == '"' || T == '\'') {
                Quote = T;
            } else if (T == '=') {
                if (++Own > MaxAttributes) {
                    throw GToolError(file, "the XML element at line " + std::to_string(TagLine) + " has more than " +
                                               std::to_string(MaxAttributes) + " attributes, more than the importer reads");
                }
            } else if (T == '>') {
                // A self-closing element has no closing tag to lower Depth later, so its level is
                // given back here.
                if (text[J - 1] == '/') Depth--;
                break;
            }
        }
        Attributes += Own;
        I = J + 1;
    }
    // For example, <a b="1"/> is 10 characters and costs 20 + 128 + 96 = 244 bytes.
    Bytes += Elements * XmlElementBytes + Attributes * XmlAttributeBytes;
    if (Bytes > MaxParsedBytes) TooCostly(file, Bytes);
}

void GTiledLimits::CheckGroupDepth(int depth, const std::string& group, const std::string& file) {
    if (depth <= MaxGroupDepth) return;
    throw GToolError(file, "group " + GWords::Quoted(group) + ": groups nested more than " + std::to_string(MaxGroupDepth) +
                               " deep; the importer reads at most " + std::to_string(MaxGroupDepth));
}

namespace {

// `maxSide`: the largest map's side, in tiles.
std::string MostCells(long long maxSide) {
    // At least 1, since the square of the side is a divisor below. A side of 2560 gives 134217728
    // / 6553600, cut to 20 layers.
    const long long Side = std::max(1LL, maxSide);
    return std::to_string(GTiledLimits::MaxDecodedCells) + " the importer reads (" +
           std::to_string(GTiledLimits::MaxDecodedCells / (Side * Side)) + " layers of the largest map, " +
           std::to_string(Side) + " x " + std::to_string(Side) +
           " tiles): merge layers, or remove the ones not drawn";
}

}  // namespace

// `layers` only words the message; `cells` decides. At 2560 x 2560, 20 layers (131072000 cells)
// pass and 21 (137625600) are refused.
void GTiledLimits::CheckCellsToDecode(const GTiledMap& map, long long layers, long long cells) {
    if (cells <= MaxDecodedCells) return;
    throw GToolError(map.File, "the map's " + GWords::Plural(layers, "tile layer", "tile layers") + " of " +
                                   std::to_string(map.Width) + " x " + std::to_string(map.Height) + " tiles hold " +
                                   std::to_string(cells) + " cells in all, more than the " + MostCells(map.MaxSide));
}

// The walk calls this after reading a layer's cells and before keeping the layer, so the total
// passes the limit by one layer at most.
void GTiledLimits::CountCells(GTiledMap& map, const GTiledLayer& layer) {
    map.DecodedCells += layer.Cells;
    if (map.DecodedCells <= MaxDecodedCells) return;
    throw GToolError(map.File, "layer " + GWords::Quoted(layer.Name) + ": the map's tile layers hold more cells than the " +
                                   MostCells(map.MaxSide));
}

// The error names the tileset file that tipped the total over, not the map.
void GTiledLimits::CountTilesetFile(GTiledMap& map, const std::string& file, unsigned long long bytes) {
    map.TilesetBytes += static_cast<long long>(bytes);
    if (map.TilesetBytes <= MaxTilesetBytes) return;
    throw GToolError(file, "the map's external tileset files hold more than " + std::to_string(MaxTilesetBytes / Megabyte) +
                               " MB in all (a file named again counts again), more than the importer reads");
}
