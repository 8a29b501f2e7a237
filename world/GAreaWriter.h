// GAreaWriter.h -- the writing side of area files: paths and a Size to the text that GAreaReader (and so the game) reads back as given.
#ifndef WENDRAKE_WORLD_GAREAWRITER_H
#define WENDRAKE_WORLD_GAREAWRITER_H

#include <string>
#include <vector>

// Area files as every tool writes them: the tileset path on the first line,
// Size on the second, then Size lines of Size map paths (row by row from the
// top, left to right) joined by single spaces, every line ending in "\n".
// Paths are written as given; the game resolves them against its working
// folder. The bytes are the whole file; write them as they are (binary mode).
// The names of a world the tools write are GWorldLayout's.
class GAreaWriter {
public:
    // Why these cannot make an area file that the game reads back as given,
    // or "" when they can. Every path must be 1 to GArea::MaxPathLength
    // characters with no whitespace; Size 1 to GArea::MaxSize, with exactly
    // Size x Size map paths.
    static std::string Problem(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths);

    // The area file's text. Precondition: Problem() of the same is "".
    static std::string Text(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths);
};

#endif
