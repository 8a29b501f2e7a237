// GTiledReader.cpp -- file reading shared by the JSON and TMX readers, and the choice between them.
#include "GTiledReader.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GImportError.h"
#include "GTiledJsonReader.h"
#include "GTiledTmxReader.h"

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

std::string GTiledReader::ReadFile(const std::string& file) {
    std::error_code Error;
    if (std::filesystem::is_directory(file, Error)) throw GImportError(file, "cannot read: it is a folder");
    std::ifstream In(file, std::ios::binary);
    if (!In) throw GImportError(file, std::string("cannot read: ") + std::strerror(errno));
    std::ostringstream Text;
    Text << In.rdbuf();
    if (In.bad()) throw GImportError(file, "cannot read: input error");
    return Text.str();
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

std::string GTiledReader::EncodingRefusal(const std::string& layer, const std::string& encoding,
                                          const std::string& compression) {
    std::string What = encoding;
    if (!compression.empty()) What += " with " + compression + " compression";
    return "layer \"" + layer + "\": " + What +
           " is not read; save the map with Tile Layer Format CSV (Map Properties)";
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
    throw GImportError(file, "not a Tiled map: neither JSON (.tmj) nor TMX (.tmx)");
}

GTiledTileset GTiledReader::ReadTilesetFile(const std::string& file, long long firstGid) {
    const std::string Text = ReadFile(file);
    switch (Sniff(Text)) {
    case FileFormat::Json: return GTiledJsonReader::ReadTilesetFile(Text, file, firstGid);
    case FileFormat::Xml: return GTiledTmxReader::ReadTilesetFile(Text, file, firstGid);
    default: break;
    }
    throw GImportError(file, "not a Tiled tileset: neither JSON (.tsj) nor TSX (.tsx)");
}
