// GTiledLimits.h -- the bounds that keep reading any Tiled map within the importer's memory and time: nesting, the parsed size of a file, the decoded cells, the tileset files.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLIMITS_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDLIMITS_H

#include <string>

#include "tools/import/tiled/GTiledMap.h"

// A file of a few megabytes can ask for gigabytes: thousands of layers of the
// largest size compress to almost nothing, a parsed JSON number takes 16
// bytes and an XML element over a hundred, an XML element's attributes are
// checked against each other one by one, and groups nest as deep as the text
// likes. Every such cost is bounded here, so that any map the importer
// accepts imports in well under 2 GB and a minute, and every other one is
// refused before the cost is paid. Each refusal is a GToolError naming the
// file and saying what to change.
class GTiledLimits {
public:
    // Groups within groups, in either format.
    static constexpr int MaxGroupDepth = 32;
    // JSON brackets within each other in one file; the deepest groups need
    // about 70.
    static constexpr int MaxNesting = 100;
    // XML elements within each other: as deep as tinyxml2 itself reads
    // elements that hold anything (its own count starts at the document, and
    // stops at 100), so that a file nested deeper is refused as such, not as
    // malformed.
    static constexpr int MaxXmlNesting = 98;
    // Attributes of one XML element (Tiled writes at most a dozen).
    static constexpr int MaxAttributes = 64;
    // Memory one file takes while it is parsed (its text, and the parsed
    // document as estimated from the text), bytes.
    static constexpr long long MaxParsedBytes = 1LL << 30;
    // Cells of all the map's decoded tile layers together: 20 layers of the
    // largest map (2560 x 2560), 4 bytes each while the map is built.
    static constexpr long long MaxDecodedCells = 1LL << 27;
    // Bytes of all the external tileset files one map names, together (one
    // file named many times counts each time).
    static constexpr long long MaxTilesetBytes = 256LL << 20;

    // What parsing `text` would cost, estimated from the text alone, and the
    // refusal of one nested deeper than MaxNesting (MaxXmlNesting), with an element of more
    // than MaxAttributes attributes, or costing more than MaxParsedBytes.
    static void CheckJson(const std::string& text, const std::string& file);
    static void CheckXml(const std::string& text, const std::string& file);

    // A group `depth` levels down (1 for a group at the top).
    static void CheckGroupDepth(int depth, const std::string& group, const std::string& file);

    // Refuses a map whose `layers` tile layers of its own size would hold
    // `cells` cells, more than MaxDecodedCells, before any is decoded.
    static void CheckCellsToDecode(const GTiledMap& map, long long layers, long long cells);

    // Counts `layer`'s decoded cells into `map`, and refuses the map once
    // its layers hold more than MaxDecodedCells (where the count beforehand
    // could not tell).
    static void CountCells(GTiledMap& map, const GTiledLayer& layer);

    // Counts an external tileset file of `bytes` into `map`, and refuses the
    // map once its tileset files hold more than MaxTilesetBytes.
    static void CountTilesetFile(GTiledMap& map, const std::string& file, unsigned long long bytes);

    // The estimated parsed size of one part of a document, bytes (measured
    // with nlohmann-json 3.11 and tinyxml2 9 on 64-bit Linux, rounded up).
    static constexpr long long JsonElementBytes = 16;  ///< a value in a list
    static constexpr long long JsonMemberBytes = 96;   ///< a key and its value in an object
    static constexpr long long JsonOpenBytes = 96;     ///< a list or an object of its own
    static constexpr long long XmlElementBytes = 128;
    static constexpr long long XmlAttributeBytes = 96;
};

#endif
