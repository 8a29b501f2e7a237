// GLoadTrace.h -- one load of an area through the game's own loader, recorded step by step: where each path and cell lies in its file, and what the game read there.
#ifndef WENDRAKE_TOOLS_COMMON_GLOADTRACE_H
#define WENDRAKE_TOOLS_COMMON_GLOADTRACE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/common/GFinding.h"
#include "tools/common/GSourceText.h"
#include "world/GArea.h"
#include "world/GAreaLoadObserver.h"
#include "world/GAreaReader.h"
#include "world/GTile.h"

// The trace is GArea::Load's observer: every fact in it is a decision the
// game's loader made, recorded once, with the reader's offsets turned into
// places in the files. The checker and the exporter both read their facts
// from it; neither reads a world's files again. Offsets are bytes from the
// file's start (GSourceText gives lines and columns).
class GLoadTrace : private GAreaLoadObserver {
public:
    // The cells of one map file as the game's map reader read them.
    struct Cell {
        long At = 0;     ///< where the scan began, past any whitespace (the file's end for cells past it)
        long End = 0;    ///< the first character the scan did not use
        int Result = 0;  ///< fscanf's result: 2 for a whole cell, 1 or 0 when misread, EOF past the end
        GTile Tile;      ///< what the game made of it
    };
    // A map file's cells, each given as a Cell. They are kept in 8 bytes a
    // cell (the largest world has 6.5 million), their tiles left where the
    // game's loader keeps them: in the area loaded, which must be there,
    // unchanged, while they are read (a tile of an area since cleaned up is
    // an empty one).
    class CellList {
    public:
        size_t size() const { return Narrow.empty() ? Wide.size() : Narrow.size(); }
        Cell operator[](size_t i) const;

    private:
        friend class GLoadTrace;
        void Add(const Cell& cell);

        struct Packed {
            std::uint32_t At;
            std::uint16_t Length;  ///< End - At
            std::int8_t Result;
        };
        std::vector<Packed> Narrow;
        std::vector<Cell> Wide;  ///< all of them instead, where one does not pack (a file of 4 GB, a cell of 64 kB)
        const GArea* Area = nullptr;
        size_t Map = 0;  ///< the index in Area->Maps of the map loaded from the file
    };
    struct MapFile {
        std::string Path;  ///< as the area file names it
        GSourceText Text;  ///< its bytes
        CellList Cells;    ///< 1600, in reading order
        long End = 0;      ///< where the game stops reading: after the 1600th cell
        int FirstId = 0;   ///< the first map (id, row-major) loaded from it
    };
    // What the loader did with map `id`'s path.
    struct MapStep {
        GAreaReader::PathResult Result = GAreaReader::PathMissing;
        std::string Path;               ///< as read (a reused path is the last one read)
        long At = 0;                    ///< where that path stands in the area file; where the reader looked for a missing or too long one
        const MapFile* File = nullptr;  ///< the file it was loaded from; null when none was (the path failed or did not open)
    };

    // `readOn`: the loader reads on past a tileset or a map that fails the
    // load, as far as the area file can be read (every problem at once);
    // false loads exactly as the game does, stopping at the first failure.
    GLoadTrace(const std::string& areaFile, bool readOn);
    GLoadTrace(const GLoadTrace&) = delete;
    GLoadTrace& operator=(const GLoadTrace&) = delete;

    // Load `area` from the area file with GArea::Load, recording each step;
    // what Load returned. Call once.
    bool Load(GArea& area);

    const std::string& AreaFile() const { return Area; }
    const GSourceText& AreaText() const { return Text; }
    bool AreaOpened() const { return Opened; }

    // The tileset path and image, once the loader got to them.
    struct TilesetStep {
        bool PathReached = false;
        GAreaReader::PathResult PathResult = GAreaReader::PathMissing;
        std::string Path;       ///< as read (the start of a too long one)
        long At = 0;            ///< where it stands in the area file
        bool Reached = false;   ///< the loader tried to load the image
        bool Loaded = false;    ///< GSurface::LoadImage gave one
        bool Accepted = false;  ///< and it is at least a cell wide
        int Width = 0;          ///< pixels, once loaded
        int Height = 0;         ///< pixels, once loaded
        int Cells = 0;          ///< cells a tile index may name (GMap::TilesetCells); 0 unless accepted
    };
    TilesetStep Tileset;

    // Size, once the loader got to it.
    struct SizeStep {
        bool Reached = false;
        bool Read = false;    ///< a number stands there
        long long Value = 0;  ///< as read
        bool Accepted = false;
        long At = 0;  ///< where it stands (or the reader looked) in the area file
    };
    SizeStep Size;

    std::vector<MapStep> Maps;  ///< one per map path the loader read, by map id

    // The end: every map path read (the loader may stop before).
    bool Finished = false;
    long EndAt = 0;       ///< just after the last map path, past whitespace
    bool Loaded = false;  ///< what Load returned
    int AreaSize = 0;     ///< the area's Size after the load

    // The file and cell (row-major, 0 to 1599) of world tile (col, row);
    // false outside the world or where no map was loaded.
    bool Locate(int col, int row, const MapFile*& file, int& cell) const;

    // Findings placed in the files, for a tool to say what they are: at
    // `offset` of the area file; at `offset` of a map file (about its cell
    // `cell` when that is 0 or more: the world tile that cell is in the first
    // map loaded from the file); at the cell of world tile (col, row), false
    // where Locate finds none.
    GFinding InArea(long offset) const;
    GFinding InMap(const MapFile& file, long offset, int cell = -1) const;
    bool AtTile(int col, int row, GFinding& place) const;

private:
    void AreaFileMissing() override;
    void TilesetPathRead(const GAreaReader& reader, GAreaReader::PathResult result, const char* path) override;
    void TilesetLoaded(const char* path, const SDL_Surface* tileset, bool accepted) override;
    void SizeRead(const GAreaReader& reader, bool read, long long value, bool accepted) override;
    void MapPathRead(const GAreaReader& reader, int id, GAreaReader::PathResult result, const char* path) override;
    void MapLoaded(int id, const char* path, const GMap* map) override;
    void AreaRead(const GAreaReader& reader, bool loaded) override;
    bool ReadOn() const override { return Reading; }

    std::string Area;
    GSourceText Text;
    const GArea* Loading = nullptr;  ///< the area Load loads
    bool Reading;
    bool Opened = true;
    long LastPathAt = 0;                   ///< the last map path read whole
    std::map<std::string, MapFile> Files;  ///< each map file once, however often named
};

#endif
