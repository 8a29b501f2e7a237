// GPlayFolder.cpp -- choosing the game's working folder, and the temporary folder of links for a world without a sprite sheet.
#include "tools/launcher/GPlayFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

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

}  // namespace

bool GPlayFolder::Prepare(const std::string& world, const std::string& installedSheet) {
    World = world;
    Sheet = installedSheet;
    Temp.clear();
    std::error_code Error;
    // A sheet the world has, even a broken one, is the world's: the game and
    // the checker say what is wrong with it.
    if (fs::exists(fs::path(world) / SheetInWorld, Error) || fs::is_symlink(fs::path(world) / SheetInWorld, Error))
        return true;

    TempFolder = std::make_unique<GTempDir>("wendrake");
    if (TempFolder->Path().empty()) {
        Why = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        TempFolder.reset();
        return false;
    }
    Temp = TempFolder->Path();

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

void GPlayFolder::Cleanup() {
    // GTempDir removes links themselves; it never follows them.
    TempFolder.reset();
    Temp.clear();
}

std::string GPlayFolder::RealName(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    const std::string Relative = path.rfind("./", 0) == 0 ? path.substr(2) : path;
    if (BorrowsSheet() && fs::path(Relative).lexically_normal() == SheetInWorld) return Sheet;
    return (fs::path(World) / Relative).lexically_normal().string();
}
