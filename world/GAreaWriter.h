// GAreaWriter.h -- the writing side of area files, and the one naming scheme of the map files the tools generate.
#ifndef WENDRAKE_WORLD_GAREAWRITER_H
#define WENDRAKE_WORLD_GAREAWRITER_H

#include <string>
#include <vector>

// Area files as every tool writes them: the tileset path on the first line,
// Size on the second, then Size lines of Size map paths (row by row from the
// top, left to right) joined by single spaces, every line ending in "\n".
// Paths are written as given; the game resolves them against its working
// folder. The bytes are the whole file; write them as they are (binary mode).
class GAreaWriter {
public:
    // The file name of the map at (row, column) of a world the tools write:
    // "ROW-COLUMN.map", rows and columns counted from 0 ("0-0.map", "2-11.map").
    static std::string MapFileName(int row, int column);

    // The Size x Size map paths of such a world, row-major: `folder` (as the
    // area file should name it, with its trailing "/") followed by
    // MapFileName(row, column). MapPaths("./Maps/", 2) gives "./Maps/0-0.map",
    // "./Maps/0-1.map", "./Maps/1-0.map", "./Maps/1-1.map".
    static std::vector<std::string> MapPaths(const std::string& folder, int size);

    // Why these cannot make an area file that the game reads back as given,
    // or "" when they can. Every path must be 1 to GArea::MaxPathLength
    // characters with no whitespace; Size 1 to GArea::MaxSize, with exactly
    // Size x Size map paths.
    static std::string Problem(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths);

    // The area file's text. Precondition: Problem() of the same is "".
    static std::string Text(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths);
};

#endif
