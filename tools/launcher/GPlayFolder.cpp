// GPlayFolder.cpp -- choosing the game's working folder, and the locked temporary folder of links for a world without a sprite sheet.
#include "tools/launcher/GPlayFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/common/GWords.h"
#include "world/GArea.h"
#include "world/GAreaReader.h"

namespace fs = std::filesystem;

namespace {

bool Link(const fs::path& target, const fs::path& link, std::string& why) {
    if (symlink(target.c_str(), link.c_str()) == 0) return true;
    why = "cannot link " + link.string() + " to " + target.string() + ": " + std::strerror(errno);
    return false;
}

// Links in `into` to every entry of `from` but the one named `skip`.
bool LinkEntries(const fs::path& from, const fs::path& into, const std::string& skip, std::string& why) {
    std::error_code Error;
    for (fs::directory_iterator It(from, Error), End; !Error && It != End; It.increment(Error)) {
        if (It->path().filename() == skip) continue;
        if (!Link(It->path(), into / It->path().filename(), why)) return false;
    }
    if (Error) why = "cannot list " + from.string() + ": " + Error.message();
    return !Error;
}

// A name mkdtemp gives for TempPrefix: the prefix, a dash, six letters or digits.
bool IsTempName(const std::string& name) {
    const std::string Prefix = std::string(GPlayFolder::TempPrefix) + "-";
    if (name.size() != Prefix.size() + 6 || name.compare(0, Prefix.size(), Prefix) != 0) return false;
    for (size_t I = Prefix.size(); I < name.size(); I++) {
        if (!std::isalnum(static_cast<unsigned char>(name[I]))) return false;
    }
    return true;
}

}  // namespace

GPlayFolder::~GPlayFolder() {
    Cleanup();
}

bool GPlayFolder::Prepare(const std::string& world, const std::string& installedSheet) {
    Cleanup();
    World = world;
    Sheet = installedSheet;
    Why.clear();
    RemoveStale();
    std::error_code Error;
    // A sheet the world has, even a broken one, is the world's: the game and
    // the checker say what is wrong with it.
    if (fs::exists(fs::path(world) / SheetInWorld, Error) || fs::is_symlink(fs::path(world) / SheetInWorld, Error))
        return true;

    if (!AreaPathsStayInside() || !MakeTemp()) return false;

    const fs::path SheetName(SheetInWorld);
    const fs::path Resource = fs::path(world) / GWorldLayout::ResourceFolder;
    const fs::path TempResource = fs::path(Temp) / GWorldLayout::ResourceFolder;
    bool Ok = LinkEntries(world, Temp, GWorldLayout::ResourceFolder, Why) && fs::create_directory(TempResource, Error);
    if (Ok && fs::is_directory(Resource, Error)) Ok = LinkEntries(Resource, TempResource, SheetName.filename().string(), Why);
    if (Ok) Ok = Link(Sheet, fs::path(Temp) / SheetInWorld, Why);
    if (!Ok) {
        if (Why.empty()) Why = "cannot make " + TempResource.string();
        Cleanup();
    }
    return Ok;
}

// The paths the game would open, read with its own reader: the tileset and,
// for a Size it takes, each map path the file holds. A file the reader cannot
// open or read is not refused here: the game and the checker say what is
// wrong with it.
bool GPlayFolder::AreaPathsStayInside() {
    const std::string Area = (fs::path(World) / "Maps" / "test.area").string();
    GAreaReader Reader;
    if (!Reader.Open(Area.c_str())) return true;
    std::vector<std::string> Paths;
    char Path[GAreaReader::MaxPathLength + 1] = "";
    if (Reader.ReadTilesetPath(Path) != GAreaReader::PathRead) return true;
    Paths.push_back(Path);
    long long Size = 0;
    if (Reader.ReadSize(Size) && Size >= 1 && Size <= GArea::MaxSize) {
        Reader.BeginMaps(static_cast<int>(Size));
        // Past the last path in the file the reader hands out that one again.
        for (int Id = 0; Id < Reader.MapCount() && Reader.ReadMapPath(Path) == GAreaReader::PathRead; Id++) {
            Paths.push_back(Path);
        }
    }
    std::error_code Error;
    const bool ResourceIsLink = fs::is_symlink(fs::path(World) / GWorldLayout::ResourceFolder, Error);
    for (const std::string& P : Paths) {
        if (!LeadsElsewhere(P, ResourceIsLink)) continue;
        Why = Area + " names " + GWords::Quoted(P) + ", which leads out of " + World +
              ": a world without a " + SheetInWorld +
              " of its own is played from a temporary folder that lends it "
              "the installed one, and from there that path would lead somewhere else; give the world its own " +
              SheetInWorld + ", or keep the files it names inside it";
        return false;
    }
    return true;
}

bool GPlayFolder::LeadsElsewhere(const std::string& path, bool resourceIsLink) {
    if (path.empty() || path[0] == '/') return false;  // absolute: the same from anywhere
    bool InResource = false;                           // in the temporary folder's own Resource/, not a link
    size_t Start = 0;
    while (Start <= path.size()) {
        size_t End = path.find('/', Start);
        if (End == std::string::npos) End = path.size();
        const std::string Part = path.substr(Start, End - Start);
        Start = End + 1;
        if (Part.empty() || Part == ".") continue;
        if (Part == "..") {
            if (!InResource || resourceIsLink) return true;
            InResource = false;
            continue;
        }
        if (InResource || Part != GWorldLayout::ResourceFolder) return false;  // a link to one of the world's entries
        InResource = true;
    }
    return false;
}

// Locked as soon as it is made. Another launcher's RemoveStale can take a
// folder in the moment between its making and its locking: then the folder
// is gone (no links left to it) or locked by that launcher, and another is made.
bool GPlayFolder::MakeTemp() {
    for (int Try = 0; Try < 10; Try++) {
        auto Folder = std::make_unique<GTempDir>(TempPrefix);
        if (Folder->Path().empty()) {
            Why = "cannot make a temporary folder in " + GTempDir::Base() + ": " + std::strerror(errno);
            return false;
        }
        const int Fd = open(Folder->Path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat Info;
        if (Fd >= 0 && flock(Fd, LOCK_SH | LOCK_NB) == 0 && fstat(Fd, &Info) == 0 && Info.st_nlink > 0) {
            TempFolder = std::move(Folder);
            Temp = TempFolder->Path();
            LockFd = Fd;
            return true;
        }
        if (Fd >= 0) close(Fd);
    }
    Why = "cannot make a temporary folder in " + GTempDir::Base() + " that stays";
    return false;
}

void GPlayFolder::Cleanup() {
    // GTempDir removes links themselves; it never follows them. The lock
    // goes only once the folder has.
    TempFolder.reset();
    Temp.clear();
    if (LockFd >= 0) close(LockFd);
    LockFd = -1;
}

int GPlayFolder::RemoveStale() {
    const fs::path Base = GTempDir::Base();
    std::vector<fs::path> Candidates;
    std::error_code Error;
    for (fs::directory_iterator It(Base, Error), End; !Error && It != End; It.increment(Error)) {
        if (IsTempName(It->path().filename().string())) Candidates.push_back(It->path());
    }
    int Removed = 0;
    for (const fs::path& Folder : Candidates) {
        // Not through a link, only this user's, only when no launcher holds it.
        const int Fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (Fd < 0) continue;
        struct stat Info;
        if (fstat(Fd, &Info) == 0 && Info.st_uid == geteuid() && flock(Fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code Ignored;
            fs::remove_all(Folder, Ignored);
            if (!fs::exists(fs::symlink_status(Folder, Ignored))) Removed++;
        }
        close(Fd);
    }
    return Removed;
}

std::string GPlayFolder::RealName(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    const std::string Relative = path.rfind("./", 0) == 0 ? path.substr(2) : path;
    if (BorrowsSheet() && fs::path(Relative).lexically_normal() == SheetInWorld) return Sheet;
    return (fs::path(World) / Relative).lexically_normal().string();
}
