// GTiledFiles.cpp -- reading the files a Tiled map names from the disk, as regular files of a bounded size.
#include "tools/import/GTiledFiles.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GToolError.h"

const GTiledFiles& GTiledFiles::Disk() {
    static const GTiledFiles Files;
    return Files;
}

bool GTiledFiles::Readable(const std::string& file, std::string& why) const {
    std::error_code Error;
    const auto Status = std::filesystem::status(file, Error);
    if (std::filesystem::is_directory(Status)) {
        why = "it is a folder";
        return false;
    }
    if (std::filesystem::exists(Status) && !std::filesystem::is_regular_file(Status)) {
        why = "not a regular file";
        return false;
    }
    std::ifstream Probe(file, std::ios::binary);
    if (!Probe) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

std::string GTiledFiles::Read(const std::string& file) const {
    std::string Why;
    if (!Readable(file, Why)) throw GToolError(file, "cannot read: " + Why);
    std::ifstream In(file, std::ios::binary);
    if (!In) throw GToolError(file, std::string("cannot read: ") + std::strerror(errno));
    std::error_code SizeError;
    const auto Bytes = std::filesystem::file_size(file, SizeError);
    if (!SizeError && Bytes > MaxFileBytes) {
        throw GToolError(file, TooLarge(Bytes));
    }
    std::ostringstream Text;
    Text << In.rdbuf();
    if (In.bad()) throw GToolError(file, "cannot read: input error");
    return Text.str();
}

std::string GTiledFiles::Head(const std::string& file, size_t bytes) const {
    std::ifstream In(file, std::ios::binary);
    std::string Bytes(bytes, '\0');
    In.read(Bytes.data(), static_cast<std::streamsize>(bytes));
    Bytes.resize(static_cast<size_t>(std::max<std::streamsize>(In.gcount(), 0)));
    return Bytes;
}

SDL_Surface* GTiledFiles::LoadImage(const std::string& file) const {
    return IMG_Load(file.c_str());
}

std::string GTiledFiles::TooLarge(unsigned long long bytes) {
    return "cannot read: " + std::to_string(bytes) + " bytes, more than the " + std::to_string(MaxFileBytes) +
           " a map or tileset may have";
}

std::string GTiledFiles::Resolve(const std::string& fromFile, const std::string& path) {
    const std::filesystem::path Path(path);
    if (Path.is_absolute()) return path;
    return (std::filesystem::path(fromFile).parent_path() / Path).lexically_normal().string();
}
