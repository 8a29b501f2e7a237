// GTileProperties.cpp -- a tile's "kind" kept, its true or false blocking words read, its other properties counted.
#include "tools/import/tiled/GTileProperties.h"

#include <cctype>

#include "tools/import/tiled/GSkippedLines.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"

namespace {

std::string Lower(std::string text) {
    for (char& C : text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return text;
}

// Tiled writes a bool property as true or false; 1 and 0 (an int property) mean the same.
bool ReadTruth(const std::string& text, bool& truth) {
    const std::string Word = Lower(text);
    if (Word == "true" || Word == "1") {
        truth = true;
        return true;
    }
    if (Word == "false" || Word == "0") {
        truth = false;
        return true;
    }
    return false;
}

}  // namespace

bool GTileProperties::SaysBlocking(const std::string& name) {
    const std::string Word = Lower(name);
    return Word == "collides" || Word == "solid" || Word == "blocked" || Word == "collision";
}

void GTileProperties::Add(long long tile, const std::string& name, const std::string* value) {
    if (SaysBlocking(name)) {
        bool Truth = false;
        if (value == nullptr || !ReadTruth(*value, Truth)) {
            NotBoolean[name]++;
            return;
        }
        // Two of these words on one tile that disagree: it blocks.
        const auto Found = Tileset.Collides.find(tile);
        Tileset.Collides[tile] = Truth || (Found != Tileset.Collides.end() && Found->second);
        return;
    }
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
    for (const auto& [Name, Tiles] : NotBoolean) skipped.push_back(GSkippedLines::NotTrueOrFalse(Tileset.Name, Name, Tiles));
    for (const auto& [Name, Tiles] : Others) skipped.push_back(GSkippedLines::TileProperty(Tileset.Name, Name, Tiles));
}
