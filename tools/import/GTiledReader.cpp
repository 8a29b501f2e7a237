// GTiledReader.cpp -- file reading shared by the JSON and TMX readers, and the choice between them.
#include "GTiledReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GTiledJsonReader.h"
#include "GTiledTmxReader.h"
#include "support/GToolError.h"

namespace {

enum class FileFormat { Json,
                        Xml,
                        Unknown };

// Tiled writes JSON starting with '{' and XML starting with '<'; a byte-order
// mark or leading whitespace is allowed before either.
FileFormat Sniff(const std::string& text) {
    size_t At = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) At = 3;
    while (At < text.size() && std::isspace(static_cast<unsigned char>(text[At]))) At++;
    if (At == text.size()) return FileFormat::Unknown;
    if (text[At] == '{') return FileFormat::Json;
    if (text[At] == '<') return FileFormat::Xml;
    return FileFormat::Unknown;
}

}  // namespace

// Maps and tilesets name other files; only regular files are read, and only
// so much of them, so that a path such as /dev/zero or a named pipe can
// neither hang the importer nor fill its memory.
std::string GTiledReader::ReadFile(const std::string& file) {
    std::string Why;
    if (!IsReadable(file, Why)) throw GToolError(file, "cannot read: " + Why);
    std::ifstream In(file, std::ios::binary);
    if (!In) throw GToolError(file, std::string("cannot read: ") + std::strerror(errno));
    std::error_code SizeError;
    const auto Bytes = std::filesystem::file_size(file, SizeError);
    if (!SizeError && Bytes > MaxFileBytes) {
        throw GToolError(file, "cannot read: " + std::to_string(Bytes) + " bytes, more than the " +
                                   std::to_string(MaxFileBytes) + " a map or tileset may have");
    }
    std::ostringstream Text;
    Text << In.rdbuf();
    if (In.bad()) throw GToolError(file, "cannot read: input error");
    return Text.str();
}

bool GTiledReader::IsReadable(const std::string& file, std::string& why) {
    std::error_code Error;
    const auto Status = std::filesystem::status(file, Error);
    if (std::filesystem::is_directory(Status)) {
        why = "it is a folder";
        return false;
    }
    if (std::filesystem::exists(Status) && !std::filesystem::is_regular_file(Status)) {
        why = "not a regular file";
        return false;
    }
    std::ifstream Probe(file, std::ios::binary);
    if (!Probe) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

std::string GTiledReader::Resolve(const std::string& fromFile, const std::string& path) {
    const std::filesystem::path Path(path);
    if (Path.is_absolute()) return path;
    return (std::filesystem::path(fromFile).parent_path() / Path).lexically_normal().string();
}

bool GTiledReader::ParseWhole(const std::string& text, long long& value) {
    size_t Start = 0;
    size_t End = text.size();
    while (Start < End && std::isspace(static_cast<unsigned char>(text[Start]))) Start++;
    while (End > Start && std::isspace(static_cast<unsigned char>(text[End - 1]))) End--;
    size_t At = Start;
    bool Negative = false;
    if (At < End && (text[At] == '-' || text[At] == '+')) {
        Negative = text[At] == '-';
        At++;
    }
    if (At == End) return false;
    long long Value = 0;
    for (; At < End; At++) {
        const char C = text[At];
        if (C < '0' || C > '9') return false;
        if (Value > (1LL << 40)) return false;  // far beyond any size or tile id
        Value = Value * 10 + (C - '0');
    }
    value = Negative ? -Value : Value;
    return true;
}

bool GTiledReader::ParseFraction(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* End = nullptr;
    const double Value = std::strtod(text.c_str(), &End);
    if (End == text.c_str() || *End != '\0' || !(Value >= 0.0 && Value <= 1.0)) return false;
    value = Value;
    return true;
}

bool GTiledReader::ParseColour(std::string text, std::uint32_t& rgb) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    // #AARRGGBB: the alpha is of no use here.
    if (text.size() == 8) text.erase(0, 2);
    if (text.size() != 6) return false;
    std::uint32_t Value = 0;
    for (char C : text) {
        const int Digit = std::isdigit(static_cast<unsigned char>(C)) ? C - '0'
                          : (C >= 'a' && C <= 'f')                    ? C - 'a' + 10
                          : (C >= 'A' && C <= 'F')                    ? C - 'A' + 10
                                                                      : -1;
        if (Digit < 0) return false;
        Value = Value * 16 + static_cast<std::uint32_t>(Digit);
    }
    rgb = Value;
    return true;
}

GTiledMap GTiledReader::ReadMap(const std::string& file) {
    const std::string Text = ReadFile(file);
    switch (Sniff(Text)) {
    case FileFormat::Json: return GTiledJsonReader::ReadMap(Text, file);
    case FileFormat::Xml: return GTiledTmxReader::ReadMap(Text, file);
    default: break;
    }
    throw GToolError(file, "not a Tiled map: neither JSON (.tmj) nor TMX (.tmx)");
}

GTiledTileset GTiledReader::ReadTilesetFile(const std::string& file, long long firstGid,
                                            std::vector<std::string>& skipped) {
    const std::string Text = ReadFile(file);
    switch (Sniff(Text)) {
    case FileFormat::Json: return GTiledJsonReader::ReadTilesetFile(Text, file, firstGid, skipped);
    case FileFormat::Xml: return GTiledTmxReader::ReadTilesetFile(Text, file, firstGid, skipped);
    default: break;
    }
    throw GToolError(file, "not a Tiled tileset: neither JSON (.tsj) nor TSX (.tsx)");
}

bool GTiledReader::IsStart(const std::string& name, const std::string& type) {
    auto Is = [](const std::string& text) {
        if (text.size() != 5) return false;
        for (size_t I = 0; I < 5; I++) {
            if (std::tolower(static_cast<unsigned char>(text[I])) != "start"[I]) return false;
        }
        return true;
    };
    return Is(name) || Is(type);
}

void GTiledReader::AddObjectLayer(GTiledMap& map, const std::string& layer, const std::vector<Object>& objects) {
    int Others = 0;
    for (const Object& O : objects) {
        if (!IsStart(O.Name, O.Type)) {
            Others++;
            continue;
        }
        GTiledStart Start;
        Start.Layer = layer;
        Start.X = O.X;
        Start.Y = O.Y;
        map.Starts.push_back(Start);
    }
    if (Others > 0) map.Skipped.push_back(SkippedObjects(layer, Others));
}

std::string GTiledReader::SkippedObjects(const std::string& layer, int objects) {
    return "object layer \"" + layer + "\" (" + std::to_string(objects) + (objects == 1 ? " object" : " objects") +
           "): the game has no objects";
}

std::string GTiledReader::SkippedImageLayer(const std::string& layer) {
    return "image layer \"" + layer + "\": the game draws only tiles";
}

std::string GTiledReader::SkippedProperty(const std::string& owner, const std::string& name) {
    return owner + ": property \"" + name + "\": the game has no use for it";
}

std::string GTiledReader::SkippedTileProperty(const std::string& tileset, const std::string& name, int tiles) {
    return "tileset \"" + tileset + "\": tile property \"" + name + "\" (on " + std::to_string(tiles) +
           (tiles == 1 ? " tile" : " tiles") + "): the game has no use for it";
}

std::string GTiledReader::SkippedOffset(const std::string& layer) {
    return "layer \"" + layer + "\": its offset: the game draws every layer on the same grid";
}

std::string GTiledReader::SkippedTint(const std::string& layer) {
    return "layer \"" + layer + "\": its tint colour: the game draws tiles as they are";
}

bool GTiledReader::SizeReadable(const GTiledMap& map) {
    return map.Width >= 1 && map.Height >= 1 && map.Width <= TiledMaxSide && map.Height <= TiledMaxSide;
}
