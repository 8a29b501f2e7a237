// GMapReader.h -- reads a map file cell by cell, exactly as the game loads it, and says where each read began and ended.
#ifndef WENDRAKE_WORLD_GMAPREADER_H
#define WENDRAKE_WORLD_GMAPREADER_H

#include <cstdio>

#include "world/GMap.h"
#include "world/GTile.h"

// The one parser of map files: GMap::Load fills its tiles through it and the
// map tools watch it step by step. It reads 40 rows of 40 cells with
// fscanf("%d:%d") and skips whitespace ("\n") after each row; the scan results
// are reported, never acted on, so a cell that does not parse poisons the
// rest of its file just as it does in the game.
class GMapReader {
public:
    static constexpr int CellCount = MapTiles * MapTiles;  // cells read from every map file

    // Finding the file offsets costs a system call per read (five times the
    // time of a plain load), so only the tools ask for them.
    explicit GMapReader(bool trackOffsets = false) : TrackOffsets(trackOffsets) {}
    ~GMapReader();
    GMapReader(const GMapReader&) = delete;
    GMapReader& operator=(const GMapReader&) = delete;

    // Open a map file as text; false when it cannot be opened (a FIFO or a
    // device cannot: GFile).
    bool Open(const char* file);

    // Read the next cell into `tile`, which starts as a fresh (0, 0) tile so
    // that fields the scan does not reach stay 0. False, reading nothing, once
    // all 1600 cells have been read.
    bool Next(GTile& tile);

    // About the cell Next last read:
    int ScanResult() const { return LastResult; }  ///< fscanf's result: 2, 1, 0 or EOF
    // With trackOffsets only (else 0):
    long ScanStart() const { return LastStart; }  ///< file offset in bytes where the scan began (before any whitespace it skipped)
    long ScanEnd() const { return LastEnd; }      ///< file offset where it stopped (the first character it did not use)
    int CellsRead() const { return Cells; }       ///< cells read so far

    // Current file offset in bytes: after the 1600th cell, where the game stops reading.
    long Offset() const;

private:
    bool TrackOffsets;
    std::FILE* FileHandle = nullptr;
    int Cells = 0;
    int LastResult = 0;
    long LastStart = 0;
    long LastEnd = 0;
};

#endif
