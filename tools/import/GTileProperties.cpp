// GTileProperties.cpp -- a tile's "kind" kept, its other properties counted.
#include "tools/import/GTileProperties.h"

#include "tools/import/GSkippedLines.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

void GTileProperties::Add(long long tile, const std::string& name, const std::string* value) {
    if (name != "kind") {
        Others[name]++;
        return;
    }
    if (value == nullptr) {
        throw GToolError(Tileset.File, "tileset " + GWords::Quoted(Tileset.Name) + ": tile " + std::to_string(tile) +
                                           ": property \"kind\" has no value");
    }
    Tileset.Kinds[tile] = *value;
}

void GTileProperties::Skipped(std::vector<std::string>& skipped) const {
    for (const auto& [Name, Tiles] : Others) skipped.push_back(GSkippedLines::TileProperty(Tileset.Name, Name, Tiles));
}
