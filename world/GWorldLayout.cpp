// GWorldLayout.cpp -- the names of a world's map files, and the area file of a world the tools write.
#include "world/GWorldLayout.h"

#include "world/GAreaWriter.h"

namespace {
// Whether `path` is "./" followed by `name`: the game's paths and the
// folder's names are the same files.
constexpr bool OpensName(const char* path, const char* name) {
    if (path[0] != '.' || path[1] != '/') return false;
    for (int I = 0;; I++) {
        if (path[I + 2] != name[I]) return false;
        if (name[I] == '\0') return true;
    }
}
static_assert(OpensName(GWorldLayout::AreaFile, GWorldLayout::AreaName), "the game opens the folder's area file");
static_assert(OpensName(GWorldLayout::SpriteSheetFile, GWorldLayout::SpriteSheetName), "and its sprite sheet");
static_assert(OpensName(GWorldLayout::SourceFile, GWorldLayout::SourceName), "the tools, an imported world's record");
}  // namespace

std::string GWorldLayout::MapFileName(int row, int column) {
    return std::to_string(row) + "-" + std::to_string(column) + ".map";
}

std::string GWorldLayout::MapName(int row, int column) {
    return std::string(MapsFolder) + "/" + MapFileName(row, column);
}

std::vector<std::string> GWorldLayout::MapPaths(int size) {
    std::vector<std::string> Paths;
    for (int Row = 0; Row < size; Row++) {
        for (int Column = 0; Column < size; Column++) Paths.push_back("./" + MapName(Row, Column));
    }
    return Paths;
}

std::string GWorldLayout::TilesetPath() {
    return std::string("./") + TilesetName;
}

std::string GWorldLayout::AreaText(int size) {
    return GAreaWriter::Text(TilesetPath(), size, MapPaths(size));
}
