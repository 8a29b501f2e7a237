// GIcoFile.cpp -- the icon directory's little-endian fields and the pictures after it.
#include "tools/worldgen/GIcoFile.h"

#include <cstdint>

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int I = 0; I < bytes; I++) out += static_cast<char>((value >> (8 * I)) & 255);
}

}  // namespace

std::string GIcoFile::Encode(const std::vector<std::pair<int, std::string>>& pictures) {
    constexpr uint32_t DirectoryBytes = 6, EntryBytes = 16;
    std::string Out;
    PutLittleEndian(Out, 0, 2);  // reserved
    PutLittleEndian(Out, 1, 2);  // an icon (2 would be a cursor)
    PutLittleEndian(Out, static_cast<uint32_t>(pictures.size()), 2);
    uint32_t Offset = DirectoryBytes + EntryBytes * static_cast<uint32_t>(pictures.size());
    for (const auto& Picture : pictures) {
        if (Picture.first < 1 || Picture.first > 255) return "";
        const uint32_t Side = static_cast<uint32_t>(Picture.first);
        PutLittleEndian(Out, Side, 1);  // width
        PutLittleEndian(Out, Side, 1);  // height
        PutLittleEndian(Out, 0, 1);     // no palette
        PutLittleEndian(Out, 0, 1);     // reserved
        PutLittleEndian(Out, 1, 2);     // colour planes
        PutLittleEndian(Out, 32, 2);    // bits a pixel
        PutLittleEndian(Out, static_cast<uint32_t>(Picture.second.size()), 4);
        PutLittleEndian(Out, Offset, 4);
        Offset += static_cast<uint32_t>(Picture.second.size());
    }
    for (const auto& Picture : pictures) Out += Picture.second;
    return Out;
}
