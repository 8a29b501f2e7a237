// GWorldFolder.cpp -- a tool's operand sorted into a world folder and its area file, and the plain refusals of what is no world.
#include "tools/common/GWorldFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

// The first folder on the way to `path` that is not one ("a" of "a/Maps/x"),
// or empty when every one is.
std::string FirstNotAFolder(const std::string& path) {
    fs::path Way;
    const fs::path Whole(path);
    for (auto Part = Whole.begin(); Part != Whole.end(); ++Part) {
        Way /= *Part;
        if (std::next(Part) == Whole.end()) break;
        struct stat Info;
        if (stat(Way.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode)) return Way.string();
    }
    return "";
}

}  // namespace

GWorldFolder::GWorldFolder(const std::string& operand) : Given(operand) {
    const std::string AreaName = GWorldLayout::AreaName;
    if (operand.empty()) {
        World = ".";
        AreaPath = GWorldLayout::AreaFile;
        AreaShown = AreaPath;
        return;
    }
    struct stat Info;
    if (stat(operand.c_str(), &Info) != 0) {
        const int Error = errno;
        if (Error == ENOTDIR) {
            const std::string Blocker = FirstNotAFolder(operand);
            Why = operand + ": " + (Blocker.empty() ? operand : Blocker) + " is not a folder";
            return;
        }
        // A missing area file, reported by the checker as the game would fail.
    } else if (S_ISDIR(Info.st_mode)) {
        const std::string Area = (fs::path(operand) / AreaName).string();
        struct stat AreaInfo;
        if (stat(Area.c_str(), &AreaInfo) != 0) {
            // The folder's name as given ("Maps", "Maps/", a link named
            // Maps), or, given as "." or "..", its own.
            const fs::path AsGiven = fs::path(operand).lexically_normal();
            std::string Name = (AsGiven.has_filename() ? AsGiven : AsGiven.parent_path()).filename().string();
            if (Name == "." || Name == ".." || Name.empty()) {
                std::error_code NoName;
                const fs::path Own = fs::weakly_canonical(fs::absolute(operand, NoName), NoName);
                Name = NoName ? "" : Own.filename().string();
            }
            struct stat Inside;
            if (Name == GWorldLayout::MapsFolder && stat((fs::path(operand) / fs::path(AreaName).filename()).c_str(), &Inside) == 0) {
                Why = operand + ": no " + AreaName + " here: it is a world's " + GWorldLayout::MapsFolder +
                      " folder; give the folder that holds it";
            } else {
                Why = operand + ": no " + AreaName + " here: give a world folder (one that holds " + AreaName +
                      ") or an area file";
            }
            return;
        }
        if (S_ISDIR(AreaInfo.st_mode)) {
            Why = operand + ": the area file " + Area + " is a folder";
            return;
        }
        World = operand;
        AreaPath = GWorldLayout::AreaFile;
        AreaShown = Area;
        return;
    } else if (operand.back() == '/') {
        Why = operand + ": " + operand.substr(0, operand.size() - 1) + " is not a folder";
        return;
    }
    // An area file: in a world's Maps/, of that world; elsewhere, of the working folder's.
    const fs::path File(operand);
    const fs::path Parent = File.parent_path();
    AreaShown = operand;
    if (Parent.filename() == GWorldLayout::MapsFolder) {
        const fs::path Above = Parent.parent_path();
        World = Above.empty() ? "." : Above.string();
        AreaPath = World == "." ? operand : (fs::path(GWorldLayout::MapsFolder) / File.filename()).string();
    } else {
        World = ".";
        AreaPath = operand;
    }
}

bool GWorldFolder::Enter(std::string& why) const {
    if (World == ".") return true;
    if (chdir(World.c_str()) != 0) {
        why = "cannot enter " + World + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string GWorldFolder::Shown(const std::string& path) const {
    if (path == AreaPath) return AreaShown;
    if (World == "." || path.empty() || path[0] == '/') return path;
    std::string Inside = path;
    while (Inside.compare(0, 2, "./") == 0) Inside.erase(0, 2);
    return (fs::path(World) / Inside).lexically_normal().string();
}

std::string GWorldFolder::FromHere(const std::string& path) const {
    if (World == ".") return path;
    std::error_code Ignored;
    const fs::path Absolute = fs::absolute(path, Ignored);
    return Absolute.empty() ? path : Absolute.lexically_normal().string();
}
