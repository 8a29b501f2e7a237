// BenchWorld.cpp -- the generated benchmark worlds: a 24-bit BMP writer and the map text.
#include "BenchWorld.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "world/GMap.h"

namespace fs = std::filesystem;

namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int I = 0; I < bytes; I++) out.push_back(static_cast<std::uint8_t>(value >> (8 * I)));
}

// Tileset cell n: a colour of its own with a lighter diagonal, so that every
// cell holds real, varied pixels.
unsigned TilesetColour(int x, int y) {
    const int Cell = (y / TileSize) * BenchWorld::TilesetColumns + x / TileSize;
    const unsigned Base = 0x203040u + static_cast<unsigned>(Cell) * 0x0B1725u;
    return ((x % TileSize) == (y % TileSize)) ? (Base | 0x808080u) : (Base & 0x7F7F7Fu);
}

// Sprite sheet: a filled figure in each 64 x 75 frame, black (transparent) around it.
unsigned SpriteColour(int x, int y) {
    const int FrameX = x % 64;
    const int FrameY = y % 75;
    const bool Inside = FrameX >= 16 && FrameX < 48 && FrameY >= 8 && FrameY < 70;
    return Inside ? 0xC03020u + static_cast<unsigned>((x / 64) * 0x001810) : 0u;
}

}  // namespace

bool BenchWorld::WriteBitmap(const std::string& file, int w, int h, unsigned (*colour)(int x, int y)) {
    const int RowBytes = (w * 3 + 3) & ~3;  // rows are padded to 4 bytes
    std::vector<std::uint8_t> Out;
    Out.reserve(54 + static_cast<size_t>(RowBytes) * h);
    Out.push_back('B');
    Out.push_back('M');
    PutLE(Out, 54u + static_cast<std::uint32_t>(RowBytes * h), 4);
    PutLE(Out, 0, 4);
    PutLE(Out, 54, 4);  // pixel data offset
    PutLE(Out, 40, 4);  // info header size
    PutLE(Out, static_cast<std::uint32_t>(w), 4);
    PutLE(Out, static_cast<std::uint32_t>(h), 4);
    PutLE(Out, 1, 2);   // planes
    PutLE(Out, 24, 2);  // bits per pixel
    PutLE(Out, 0, 4);   // no compression
    PutLE(Out, static_cast<std::uint32_t>(RowBytes * h), 4);
    PutLE(Out, 2835, 4);
    PutLE(Out, 2835, 4);
    PutLE(Out, 0, 4);
    PutLE(Out, 0, 4);
    for (int Y = h - 1; Y >= 0; Y--) {  // bottom row first
        for (int X = 0; X < w; X++) {
            const unsigned Rgb = colour(X, Y);
            Out.push_back(static_cast<std::uint8_t>(Rgb));
            Out.push_back(static_cast<std::uint8_t>(Rgb >> 8));
            Out.push_back(static_cast<std::uint8_t>(Rgb >> 16));
        }
        for (int P = w * 3; P < RowBytes; P++) Out.push_back(0);
    }
    std::ofstream F(file, std::ios::binary);
    F.write(reinterpret_cast<const char*>(Out.data()), static_cast<std::streamsize>(Out.size()));
    return static_cast<bool>(F);
}

std::string BenchWorld::MapText(int mapRow, int mapCol) {
    std::string Text;
    Text.reserve(MapTiles * MapTiles * 5);
    const int Cells = TilesetColumns * TilesetRows;
    for (int Row = 0; Row < MapTiles; Row++) {
        for (int Col = 0; Col < MapTiles; Col++) {
            const bool Ring = Row == 0 || Col == 0 || Row == MapTiles - 1 || Col == MapTiles - 1;
            const int Index = (Row * 7 + Col * 3 + mapRow * 5 + mapCol) % Cells;
            Text += std::to_string(Index);
            Text += Ring ? ":2" : ":1";
            Text += Col == MapTiles - 1 ? '\n' : ' ';
        }
    }
    return Text;
}

bool BenchWorld::Write(const std::string& dir, int size) {
    std::error_code Ec;
    fs::create_directories(dir + "/Maps", Ec);
    fs::create_directories(dir + "/Resource", Ec);
    if (!WriteBitmap(dir + "/Maps/tiles.bmp", TilesetColumns * TileSize, TilesetRows * TileSize,
                     TilesetColour)) {
        return false;
    }
    if (!WriteBitmap(dir + "/Resource/ninja.bmp", 8 * 64, 4 * 75, SpriteColour)) return false;

    std::ofstream Area(dir + "/Maps/test.area");
    Area << "./Maps/tiles.bmp\n"
         << size << "\n";
    for (int Row = 0; Row < size; Row++) {
        for (int Col = 0; Col < size; Col++) {
            const std::string Name = "Maps/m" + std::to_string(Row) + "_" + std::to_string(Col) + ".map";
            std::ofstream Map(dir + "/" + Name);
            Map << MapText(Row, Col);
            if (!Map) return false;
            Area << "./" << Name << (Col == size - 1 ? "\n" : " ");
        }
    }
    return static_cast<bool>(Area);
}

std::string BenchWorld::MakeTempDir() {
    const char* Tmp = std::getenv("TMPDIR");
    std::string Pattern = std::string(Tmp != nullptr && *Tmp != '\0' ? Tmp : "/tmp") + "/wendrake-bench-XXXXXX";
    std::vector<char> Buffer(Pattern.begin(), Pattern.end());
    Buffer.push_back('\0');
    if (mkdtemp(Buffer.data()) == nullptr) return "";
    return Buffer.data();
}

void BenchWorld::RemoveTree(const std::string& dir) {
    std::error_code Ec;
    if (!dir.empty()) fs::remove_all(dir, Ec);
}
