// GTiledMemoryFiles.cpp -- files by path, from memory.
#include "tools/import/GTiledMemoryFiles.h"

#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "support/GToolError.h"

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

std::string GTiledMemoryFiles::Head(const std::string& file, size_t bytes) const {
    const auto Found = Files.find(Resolve("", file));
    return Found == Files.end() ? "" : Found->second.substr(0, bytes);
}

// As IMG_Load does with a file: its extension (after the path's last dot)
// names the format where the contents do not tell.
SDL_Surface* GTiledMemoryFiles::LoadImage(const std::string& file) const {
    const auto Found = Files.find(Resolve("", file));
    if (Found == Files.end()) {
        IMG_SetError("not among the files given");
        return nullptr;
    }
    if (Found->second.size() > static_cast<size_t>(INT_MAX)) {
        IMG_SetError("too large to decode");
        return nullptr;
    }
    const char* Extension = std::strrchr(file.c_str(), '.');
    SDL_RWops* Bytes = SDL_RWFromConstMem(Found->second.data(), static_cast<int>(Found->second.size()));
    return IMG_LoadTyped_RW(Bytes, 1, const_cast<char*>(Extension != nullptr ? Extension + 1 : nullptr));
}
