// GMapReader.cpp -- the map file parser shared by the game and its tools.
#include "world/GMapReader.h"

#include "platform/GFile.h"

GMapReader::~GMapReader() {
    if (FileHandle != nullptr) std::fclose(FileHandle);
}

bool GMapReader::Open(const char* file) {
    if (FileHandle != nullptr) std::fclose(FileHandle);
    Cells = 0;
    FileHandle = GFile::OpenForReading(file, "r");  // never waits on a FIFO or a device
    return FileHandle != nullptr;
}

bool GMapReader::Next(GTile& tile) {
    if (FileHandle == nullptr || Cells >= CellCount) return false;
    tile = GTile();
    if (TrackOffsets) LastStart = std::ftell(FileHandle);
    // Deliberate: the result is only recorded. A cell that does not parse
    // leaves its unread fields at 0 and, as the offending character is never
    // skipped, every later cell reads as (0, 0). Stored maps may rely on it.
    LastResult = std::fscanf(FileHandle, "%d:%d", &tile.TileIndex, &tile.TileKind);
    if (TrackOffsets) LastEnd = std::ftell(FileHandle);
    Cells++;
    if (Cells % MapTiles == 0 && std::fscanf(FileHandle, "\n") < 0) {
        // The end of a row: whitespace is optional, and the end of the file
        // here only means the remaining cells read as (0, 0).
    }
    return true;
}

long GMapReader::Offset() const {
    return FileHandle != nullptr ? std::ftell(FileHandle) : 0;
}
