// GPngFile.cpp -- a PNG file's chunks, its zlib stream of stored blocks, and their checksums.
#include "tools/worldgen/GPngFile.h"

#include <cstdio>

namespace {

uint32_t Crc32(const std::string& bytes) {
    uint32_t Crc = 0xFFFFFFFFu;
    for (unsigned char Byte : bytes) {
        Crc ^= Byte;
        for (int Bit = 0; Bit < 8; Bit++) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return Crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    uint32_t A = 1, B = 0;
    for (unsigned char Byte : bytes) {
        A = (A + Byte) % 65521u;
        B = (B + A) % 65521u;
    }
    return (B << 16) | A;
}

void PutBigEndian(std::string& out, uint32_t value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8) out += static_cast<char>((value >> Shift) & 255);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string Body = std::string(type, 4) + data;
    out += Body;
    PutBigEndian(out, Crc32(Body));
}

}  // namespace

bool GPngFile::Save(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;

    // Each row: filter type 0 (none), then R, G, B, A bytes.
    std::string Raw;
    for (int Y = 0; Y < height; Y++) {
        Raw += '\0';
        for (int X = 0; X < width; X++) {
            const uint32_t C = pixels[static_cast<size_t>(Y) * static_cast<size_t>(width) + static_cast<size_t>(X)];
            for (int Shift : {16, 8, 0, 24}) Raw += static_cast<char>((C >> Shift) & 255);
        }
    }

    // zlib header (deflate, 32 KB window, no preset dictionary), stored blocks
    // of at most 65535 bytes, the Adler-32 of the raw data.
    std::string Zlib = "\x78\x01";
    size_t At = 0;
    do {
        const size_t Length = Raw.size() - At < 65535 ? Raw.size() - At : 65535;
        const bool Last = At + Length == Raw.size();
        Zlib += static_cast<char>(Last ? 1 : 0);
        Zlib += static_cast<char>(Length & 255);
        Zlib += static_cast<char>(Length >> 8);
        Zlib += static_cast<char>(~Length & 255);
        Zlib += static_cast<char>((~Length >> 8) & 255);
        Zlib.append(Raw, At, Length);
        At += Length;
    } while (At < Raw.size());
    PutBigEndian(Zlib, Adler32(Raw));

    std::string Header;
    PutBigEndian(Header, static_cast<uint32_t>(width));
    PutBigEndian(Header, static_cast<uint32_t>(height));
    Header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits a channel, RGBA, no interlace

    std::string File = "\x89PNG\r\n\x1a\n";
    PutChunk(File, "IHDR", Header);
    PutChunk(File, "IDAT", Zlib);
    PutChunk(File, "IEND", "");

    std::FILE* Out = std::fopen(path.c_str(), "wb");
    if (Out == nullptr) return false;
    const bool Written = std::fwrite(File.data(), 1, File.size(), Out) == File.size();
    return std::fclose(Out) == 0 && Written;
}
