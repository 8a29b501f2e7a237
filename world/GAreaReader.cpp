// GAreaReader.cpp -- the area file parser shared by the game and its tools.
#include "world/GAreaReader.h"

#include <cctype>

#include "platform/GFile.h"

GAreaReader::~GAreaReader() {
    if (FileHandle != nullptr) std::fclose(FileHandle);
}

bool GAreaReader::Open(const char* file) {
    if (FileHandle != nullptr) std::fclose(FileHandle);
    Size = 0;
    PathsInRow = 0;
    HaveMapPath = false;
    FileHandle = GFile::OpenForReading(file, "r");  // never waits on a FIFO or a device
    return FileHandle != nullptr;
}

// One whitespace-free word of at most MaxPathLength characters. A longer word
// is refused rather than cut short: a cut path could name some other file.
GAreaReader::PathResult GAreaReader::ReadPath(char* path) {
    static_assert(MaxPathLength == 254, "the scan width below must match MaxPathLength");
    LastStart = std::ftell(FileHandle);
    const int Scanned = std::fscanf(FileHandle, "%254s", path);
    LastEnd = std::ftell(FileHandle);
    if (Scanned != 1) return PathMissing;
    const int Next = std::fgetc(FileHandle);
    if (Next != EOF && !std::isspace(Next)) return PathTooLong;
    if (Next != EOF) std::ungetc(Next, FileHandle);
    return PathRead;
}

void GAreaReader::SkipWhitespace() {
    if (std::fscanf(FileHandle, "\n") < 0) {
        // End of file here is fine: the next read reports it.
    }
}

GAreaReader::PathResult GAreaReader::ReadTilesetPath(char* path) {
    if (FileHandle == nullptr) return PathMissing;
    const PathResult Result = ReadPath(path);
    if (Result == PathRead) SkipWhitespace();
    return Result;
}

bool GAreaReader::ReadSize(long long& size) {
    if (FileHandle == nullptr) return false;
    LastStart = std::ftell(FileHandle);
    const bool Read = std::fscanf(FileHandle, "%lld", &size) == 1;
    LastEnd = std::ftell(FileHandle);
    if (Read) SkipWhitespace();  // the "\n" of "%lld\n": only reached after a number
    return Read;
}

void GAreaReader::BeginMaps(int size) {
    Size = size;
    PathsInRow = 0;
}

GAreaReader::PathResult GAreaReader::ReadMapPath(char* path) {
    if (FileHandle == nullptr) return PathMissing;
    PathResult Result = ReadPath(path);
    if (Result == PathTooLong) return Result;
    if (Result == PathMissing) {
        // Deliberate: when the file runs out of paths, the last map path read
        // is used again for every remaining map.
        if (!HaveMapPath) return PathMissing;
        Result = PathReused;
    }
    HaveMapPath = true;
    SkipWhitespace();
    if (++PathsInRow == Size) {
        SkipWhitespace();
        PathsInRow = 0;
    }
    return Result;
}
