// WorldPicture.cpp -- reading the area, its maps and its tileset for the screenshot checks.
#include "WorldPicture.h"

#include <fstream>

namespace {

std::string Under(const std::string& dir, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : dir + "/" + path;
}

}  // namespace

bool WorldPicture::Load(const std::string& dataDir) {
    const std::string AreaFile = dataDir + "/Maps/test.area";
    std::ifstream In(AreaFile);
    std::string TilesetFile;
    if (!(In >> TilesetFile >> Size) || Size < 1) {
        Error = AreaFile + ": no tileset path and map count";
        return false;
    }
    if (!Tileset.Load(Under(dataDir, TilesetFile))) {
        Error = Tileset.Error;
        return false;
    }
    Maps.assign(static_cast<size_t>(Size) * Size, {});
    for (auto& Map : Maps) {
        std::string MapFile;
        if (!(In >> MapFile)) {
            Error = AreaFile + ": fewer map paths than " + std::to_string(Size * Size);
            return false;
        }
        if (!LoadMap(Under(dataDir, MapFile), Map)) return false;
    }
    return true;
}

// The shipped maps are well formed: 1600 cells "index:kind" split by whitespace.
bool WorldPicture::LoadMap(const std::string& file, std::vector<Cell>& cells) {
    std::ifstream In(file);
    if (!In) {
        Error = file + ": cannot open";
        return false;
    }
    cells.assign(MapTiles * MapTiles, Cell());
    for (auto& C : cells) {
        char Colon = 0;
        if (!(In >> C.Index >> Colon >> C.Kind) || Colon != ':') {
            Error = file + ": not 1600 cells of index:kind";
            return false;
        }
    }
    return true;
}

bool WorldPicture::GroundAt(int x, int y, Uint32& rgb) const {
    if (x < 0 || y < 0 || x >= GetWorldPixels() || y >= GetWorldPixels()) return false;
    const std::vector<Cell>& Map = Maps[static_cast<size_t>(y / MapPixels) * Size + x / MapPixels];
    const Cell& C = Map[static_cast<size_t>(y % MapPixels / TilePixels) * MapTiles + x % MapPixels / TilePixels];
    const int Columns = Tileset.GetWidth() / TilePixels;
    const int Rows = Tileset.GetHeight() / TilePixels;
    if (C.Kind == 0 || C.Index < 0 || C.Index >= Columns * Rows) return false;
    rgb = Tileset.At(C.Index % Columns * TilePixels + x % TilePixels, C.Index / Columns * TilePixels + y % TilePixels);
    return true;
}
