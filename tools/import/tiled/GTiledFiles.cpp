// GTiledFiles.cpp -- reading the files a Tiled map names from the disk, as regular files of a bounded size, never waiting to open one.
#include "tools/import/tiled/GTiledFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/GFile.h"
#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "support/GToolError.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Why GFile refused, in the importer's words.
std::string WhyNot(int error) {
    if (error == EISDIR) return "it is a folder";
    if (error == ENXIO) return "not a regular file";
    return std::strerror(error);
}

FilePtr Open(const std::string& file, std::string& why) {
    FilePtr In(GFile::OpenForReading(file.c_str(), "rb", false));
    if (!In) why = WhyNot(errno);
    return In;
}

}  // namespace

const GTiledFiles& GTiledFiles::Disk() {
    static const GTiledFiles Files;
    return Files;
}

bool GTiledFiles::Readable(const std::string& file, std::string& why) const {
    return Open(file, why) != nullptr;
}

std::string GTiledFiles::Read(const std::string& file) const {
    std::string Why;
    const FilePtr In = Open(file, Why);
    if (!In) throw GToolError(file, "cannot read: " + Why);
    struct stat Info;
    if (fstat(fileno(In.get()), &Info) != 0) throw GToolError(file, std::string("cannot read: ") + std::strerror(errno));
    const auto Size = static_cast<unsigned long long>(Info.st_size);
    if (Size > MaxFileBytes) throw GToolError(file, TooLarge(Size));
    // A file that says how large it is is read in one go, into as much
    // memory as it needs; one that reports no size, a piece at a time up to
    // its own, smaller limit.
    const size_t Limit = Size == 0 ? GFiles::SizeZeroLimit : static_cast<size_t>(MaxFileBytes);
    std::string Bytes(Size == 0 ? 65536 : static_cast<size_t>(Size) + 1, '\0');
    size_t Held = 0;
    while (true) {
        if (Held == Bytes.size()) {
            if (Held > Limit) break;
            Bytes.resize(std::min(Bytes.size() * 2, Limit + 1));
        }
        const size_t Got = std::fread(&Bytes[Held], 1, Bytes.size() - Held, In.get());
        Held += Got;
        if (Got == 0) break;
    }
    if (std::ferror(In.get())) throw GToolError(file, std::string("cannot read: ") + std::strerror(errno));
    if (Held > Limit) {
        if (Size != 0) throw GToolError(file, TooLarge(Held));
        throw GToolError(file, "cannot read: it reports no size and holds more than " + std::to_string(Limit) +
                                   " bytes, more than the importer reads of such a file");
    }
    Bytes.resize(Held);
    return Bytes;
}

std::string GTiledFiles::ReadStart(const std::string& file, unsigned long long bytes) const {
    std::string Why;
    const FilePtr In = Open(file, Why);
    if (!In) throw GToolError(file, "cannot read: " + Why);
    // A piece at a time, so that a file that reports less than it holds (or
    // nothing, as the kernel's own files do) takes no more than it gives.
    std::string Bytes;
    while (Bytes.size() < bytes) {
        const size_t Held = Bytes.size();
        Bytes.resize(static_cast<size_t>(std::min<unsigned long long>(bytes, std::max<unsigned long long>(Held * 2, 65536))));
        const size_t Got = std::fread(&Bytes[Held], 1, Bytes.size() - Held, In.get());
        Bytes.resize(Held + Got);
        if (Got == 0) break;
    }
    if (std::ferror(In.get())) throw GToolError(file, std::string("cannot read: ") + std::strerror(errno));
    return Bytes;
}

std::string GTiledFiles::TooLarge(unsigned long long bytes) {
    return "cannot read: " + std::to_string(bytes) + " bytes, more than the " + std::to_string(MaxFileBytes) +
           " a map or tileset may have";
}

std::string GTiledFiles::Names(const std::string& namer, const std::string& written, const std::string& file,
                               const std::string& why) {
    return namer + " names " + written + ": " + why + (file != written ? " (looked for " + file + ")" : "");
}

std::string GTiledFiles::Resolve(const std::string& fromFile, const std::string& path) {
    const std::filesystem::path Path = GFileSystem::Path(path);
    if (Path.is_absolute()) return path;
    return GFileSystem::Text((GFileSystem::Path(fromFile).parent_path() / Path).lexically_normal());
}
