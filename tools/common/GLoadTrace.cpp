// GLoadTrace.cpp -- recording GArea::Load's steps, and reading each map file's cells once with the game's map reader.
#include "tools/common/GLoadTrace.h"

#include "world/GMap.h"
#include "world/GMapReader.h"

// Records what GArea::Load reads and where, then turns those records into places for findings.
// Load passes this object to the area, whose calls fill Tileset, Size, Maps and Files as loading
// goes on. A map's path must be reported before its MapLoaded, which attaches the file to the
// newest step. Locate, AtTile and the tile part of InMap need AreaSize, which is set once Load is
// over.
GLoadTrace::GLoadTrace(const std::string& areaFile, bool readOn) : Area(areaFile), Text(areaFile), Reading(readOn) {}

bool GLoadTrace::Load(GArea& area) {
    Loading = &area;
    Loaded = area.Load(Area.c_str(), this);
    Loading = nullptr;
    AreaSize = area.GetSize();
    return Loaded;
}

GLoadTrace::Cell GLoadTrace::CellList::operator[](size_t i) const {
    Cell C;
    if (Narrow.empty()) {
        C = Wide[i];
        // Both storage forms thus start from a default tile, which remains when the area holds
        // none for this cell.
        C.Tile = GTile();
    } else {
        const Packed& P = Narrow[i];
        C.At = static_cast<long>(P.At);
        C.End = C.At + P.Length;
        C.Result = P.Result;
    }
    // The tiles are the game's own, as its loader kept them.
    if (Area != nullptr && Map < Area->Maps.size() && i < Area->Maps[Map].Tiles.size()) C.Tile = Area->Maps[Map].Tiles[i];
    return C;
}

void GLoadTrace::CellList::Add(const Cell& cell) {
    const long Length = cell.End - cell.At;
    // The packed form has 32 bits for the offset, 16 for the length and a signed 8 for the result.
    // A cell from 100 to 104 is kept as At 100 and Length 4, from which operator[] gets End 104
    // back.
    const bool Packs = cell.At >= 0 && static_cast<unsigned long long>(cell.At) <= 0xFFFFFFFFULL && Length >= 0 && Length <= 0xFFFF && cell.Result >= -128 && cell.Result <= 127;
    if (Wide.empty() && Packs) {
        Narrow.push_back(Packed{static_cast<std::uint32_t>(cell.At), static_cast<std::uint16_t>(Length), static_cast<std::int8_t>(cell.Result)});
        return;
    }
    if (!Narrow.empty()) {  // one that does not pack: all of them kept wide from here
        // operator[] reads Narrow as long as it is not empty, so Narrow may be cleared only after
        // this loop.
        for (size_t I = 0; I < Narrow.size(); I++) Wide.push_back((*this)[I]);
        Narrow.clear();
        Narrow.shrink_to_fit();
    }
    Wide.push_back(cell);
}

bool GLoadTrace::Locate(int col, int row, const MapFile*& file, int& cell) const {
    const int Side = AreaSize * MapTiles;
    if (AreaSize <= 0 || col < 0 || row < 0 || col >= Side || row >= Side) return false;
    // Maps lie row by row. With MapTiles 40 and AreaSize 2, tile (45, 3) gives Id 0 * 2 + 1 = 1
    // and cell 3 * 40 + 5 = 125.
    const size_t Id = static_cast<size_t>(row / MapTiles) * static_cast<size_t>(AreaSize) + static_cast<size_t>(col / MapTiles);
    if (Id >= Maps.size() || Maps[Id].File == nullptr) return false;
    file = Maps[Id].File;
    cell = (row % MapTiles) * MapTiles + col % MapTiles;
    // file and cell are already set when this returns false, so callers must go by the result.
    return cell < static_cast<int>(file->Cells.size());
}

namespace {
GFinding Place(const std::string& file, const GSourceText& text, long offset) {
    GFinding F;
    F.File = file;
    F.Line = text.Line(offset);
    F.Column = text.Column(offset);
    return F;
}
}  // namespace

GFinding GLoadTrace::InArea(long offset) const {
    return Place(Area, Text, offset);
}

GFinding GLoadTrace::InMap(const MapFile& file, long offset, int cell) const {
    GFinding F = Place(file.Path, file.Text, offset);
    // The reverse of Locate, but from FirstId: a file named for several maps gets the tile in the
    // first of them. A negative cell leaves the finding without a tile.
    if (cell >= 0 && AreaSize > 0) {
        F.HasTile = true;
        F.TileX = (file.FirstId % AreaSize) * MapTiles + cell % MapTiles;
        F.TileY = (file.FirstId / AreaSize) * MapTiles + cell / MapTiles;
    }
    return F;
}

bool GLoadTrace::AtTile(int col, int row, GFinding& place) const {
    const MapFile* File = nullptr;
    int At = 0;
    if (!Locate(col, row, File, At)) return false;
    // The text place is that of the shared file, while the tile stays the one asked for, whichever
    // map it falls in.
    place = Place(File->Path, File->Text, File->Cells[static_cast<size_t>(At)].At);
    place.HasTile = true;
    place.TileX = col;
    place.TileY = row;
    return true;
}

void GLoadTrace::AreaFileMissing() {
    Opened = false;
}

void GLoadTrace::TilesetPathRead(const GAreaReader& reader, GAreaReader::PathResult result, const char* path) {
    Tileset.PathReached = true;
    Tileset.PathResult = result;
    Tileset.Path = path;
    Tileset.At = Text.SkipSpace(reader.ScanStart());
}

void GLoadTrace::TilesetLoaded(const char*, const SDL_Surface* tileset, bool accepted) {
    Tileset.Reached = true;
    Tileset.Loaded = tileset != nullptr;
    Tileset.Accepted = accepted;
    // The size is kept for a refused tileset too; Cells is set only for an accepted one.
    if (tileset != nullptr) {
        Tileset.Width = tileset->w;
        Tileset.Height = tileset->h;
    }
    if (accepted) Tileset.Cells = GMap::TilesetCells(tileset);
}

void GLoadTrace::SizeRead(const GAreaReader& reader, bool read, long long value, bool accepted) {
    Size.Reached = true;
    Size.Read = read;
    Size.Value = value;
    Size.Accepted = accepted;
    Size.At = Text.SkipSpace(reader.ScanStart());
    // Until a map path is read, a reused path is placed at the Size.
    LastPathAt = Size.At;
}

void GLoadTrace::MapPathRead(const GAreaReader& reader, int, GAreaReader::PathResult result, const char* path) {
    MapStep Step;
    Step.Result = result;
    Step.Path = path;
    if (result == GAreaReader::PathRead) LastPathAt = Text.SkipSpace(reader.ScanStart());
    // A reused path has no word of its own in the area file, so it points at the last one read.
    Step.At = result == GAreaReader::PathReused ? LastPathAt : Text.SkipSpace(reader.ScanStart());
    Maps.push_back(Step);
}

// Each map file's cells are read once, however many times the area names it,
// with the game's own reader watching its offsets.
void GLoadTrace::MapLoaded(int id, const char* path, const GMap* map) {
    if (map == nullptr || Maps.empty()) return;
    auto Found = Files.find(path);
    if (Found == Files.end()) {
        Found = Files.emplace(path, MapFile{path, GSourceText(path), {}, 0, id}).first;
        MapFile& File = Found->second;
        GMapReader Reader(true);
        Reader.Open(path);
        File.Cells.Narrow.reserve(GMapReader::CellCount);
        GLoadTrace::Cell Read;
        while (Reader.Next(Read.Tile)) {
            Read.At = File.Text.SkipSpace(Reader.ScanStart());
            Read.End = Reader.ScanEnd();
            Read.Result = Reader.ScanResult();
            File.Cells.Add(Read);
        }
        File.End = Reader.Offset();
        // The loader keeps `map` next, where the tiles are then read from.
        File.Cells.Area = Loading;
        // Taken before the loader adds this map, so the count is the index it will get: 2 when two
        // are kept. The cells go on reading tiles through this area, so it must outlive their use.
        File.Cells.Map = Loading != nullptr ? Loading->Maps.size() : 0;
    }
    // Steps with the same path share one MapFile, so this relies on the elements of Files staying
    // put as more are added.
    Maps.back().File = &Found->second;
}

void GLoadTrace::AreaRead(const GAreaReader& reader, bool) {
    Finished = true;
    EndAt = Text.SkipSpace(reader.ScanEnd());
}
