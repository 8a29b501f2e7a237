// GAreaReader.h -- reads an area file word by word, exactly as the game loads it, and says where each read began and ended.
#ifndef WENDRAKE_WORLD_GAREAREADER_H
#define WENDRAKE_WORLD_GAREAREADER_H

#include <cstdio>

// The one parser of area files: GArea::Load reads through it and the map tools
// watch it step by step. In order: the tileset path, Size, then Size x Size
// map paths, row by row. What to do with what was read (load the tileset,
// refuse a Size, load each map) is the caller's.
class GAreaReader {
public:
    // Longest path a word may be (characters); path buffers hold one more.
    static constexpr int MaxPathLength = 254;

    enum PathResult {
        PathRead,     ///< a path was read into the buffer
        PathReused,   ///< the file has no more words: the buffer keeps the last map path, which is used again
        PathMissing,  ///< the file has no more words and there is no earlier map path to reuse
        PathTooLong,  ///< the word is longer than MaxPathLength; the buffer holds only its start
    };

    GAreaReader() = default;
    ~GAreaReader();
    GAreaReader(const GAreaReader&) = delete;
    GAreaReader& operator=(const GAreaReader&) = delete;

    // Open an area file as text; false when it cannot be opened (a FIFO or a
    // device cannot: GFile).
    bool Open(const char* file);

    // The first word. PathReused never happens here.
    PathResult ReadTilesetPath(char* path);

    // "%lld\n" into `size`, read wide so that the caller can refuse a number
    // outside an int; true when a number was read. When none is, `size` is
    // left as it was.
    bool ReadSize(long long& size);

    // The Size the caller settled on (what was read, or the area's previous
    // one): the map paths that follow are Size x Size, Size to a row.
    void BeginMaps(int size);

    // Size x Size when Size is positive, else 0.
    int MapCount() const { return Size > 0 ? Size * Size : 0; }

    // The next map path; call it MapCount() times. Skips whitespace after each
    // row of Size paths.
    PathResult ReadMapPath(char* path);

    // About the last read:
    long ScanStart() const { return LastStart; }  ///< file offset in bytes where it began (before any whitespace it skipped)
    long ScanEnd() const { return LastEnd; }      ///< file offset where its word or number ended

private:
    PathResult ReadPath(char* path);
    void SkipWhitespace();

    std::FILE* FileHandle = nullptr;
    int Size = 0;              ///< maps per side, as ReadSize left it
    int PathsInRow = 0;        ///< map paths read in the current row
    bool HaveMapPath = false;  ///< a map path has been read, so one can be reused
    long LastStart = 0;
    long LastEnd = 0;
};

#endif
