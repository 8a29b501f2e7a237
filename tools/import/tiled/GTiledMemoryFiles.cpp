// GTiledMemoryFiles.cpp -- files by path, from memory.
#include "tools/import/tiled/GTiledMemoryFiles.h"

#include <algorithm>

#include "support/GToolError.h"

// Serves file reads from bytes held in a map keyed by resolved path. Add and the lookups put the
// path through the same Resolve with an empty base, so two spellings of one path meet at one key;
// adding a path again replaces its bytes.
void GTiledMemoryFiles::Add(const std::string& path, const std::string& bytes) {
    Files[Resolve("", path)] = bytes;
}

bool GTiledMemoryFiles::Readable(const std::string& file, std::string& why) const {
    if (Files.count(Resolve("", file)) != 0) return true;
    why = "not among the files given";
    return false;
}

std::string GTiledMemoryFiles::Read(const std::string& file) const {
    std::string Why;
    if (!Readable(file, Why)) throw GToolError(file, "cannot read: " + Why);
    const std::string& Bytes = Files.at(Resolve("", file));
    if (Bytes.size() > MaxFileBytes) {
        throw GToolError(file, TooLarge(Bytes.size()));
    }
    return Bytes;
}

std::string GTiledMemoryFiles::ReadStart(const std::string& file, unsigned long long bytes) const {
    std::string Why;
    if (!Readable(file, Why)) throw GToolError(file, "cannot read: " + Why);
    const std::string& Bytes = Files.at(Resolve("", file));
    // The count is clamped to what is stored, so a short file comes back whole.
    return Bytes.substr(0, static_cast<size_t>(std::min<unsigned long long>(bytes, Bytes.size())));
}
