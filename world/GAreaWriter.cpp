// GAreaWriter.cpp -- area file text, and what keeps a path or a Size from being read back as written.
#include "world/GAreaWriter.h"

#include <cassert>
#include <cctype>

#include "world/GArea.h"

namespace {
// Why the reader would not give `path` back as one word, or "".
std::string PathProblem(const std::string& what, const std::string& path) {
    if (path.empty()) return what + " is empty";
    if (path.size() > static_cast<size_t>(GArea::MaxPathLength)) {
        return what + " \"" + path.substr(0, 24) + "...\" is longer than " + std::to_string(GArea::MaxPathLength) +
               " characters";
    }
    for (char C : path) {
        if (std::isspace(static_cast<unsigned char>(C))) return what + " \"" + path + "\" holds whitespace";
    }
    return "";
}
}  // namespace

std::string GAreaWriter::Problem(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths) {
    std::string Why = PathProblem("the tileset path", tilesetPath);
    if (!Why.empty()) return Why;
    if (size < 1 || size > GArea::MaxSize) {
        return "Size " + std::to_string(size) + " is not 1 to " + std::to_string(GArea::MaxSize);
    }
    if (mapPaths.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) {
        return std::to_string(mapPaths.size()) + " map paths where Size " + std::to_string(size) + " needs " +
               std::to_string(size * size);
    }
    for (const std::string& Path : mapPaths) {
        Why = PathProblem("a map path", Path);
        if (!Why.empty()) return Why;
    }
    return "";
}

std::string GAreaWriter::Text(const std::string& tilesetPath, int size, const std::vector<std::string>& mapPaths) {
    assert(Problem(tilesetPath, size, mapPaths).empty());
    std::string Out = tilesetPath + "\n" + std::to_string(size) + "\n";
    for (size_t I = 0; I < mapPaths.size(); I++) {
        Out += mapPaths[I];
        Out += (I % static_cast<size_t>(size) == static_cast<size_t>(size) - 1) ? '\n' : ' ';
    }
    return Out;
}
