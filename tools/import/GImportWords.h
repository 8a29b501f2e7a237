// GImportWords.h -- the game's facts as the importer's messages name them.
#ifndef WENDRAKE_TOOLS_IMPORT_GIMPORTWORDS_H
#define WENDRAKE_TOOLS_IMPORT_GIMPORTWORDS_H

#include <string>

class GImportWords {
public:
    // "16 x 16": the game's tile.
    static std::string GameTiles();
    // "64 x 64 maps (2560 tiles a side)": the game's largest world.
    static std::string LargestWorld();
    // "(3, 4)": a tile position.
    static std::string At(long long x, long long y);
};

#endif
