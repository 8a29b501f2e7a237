// GWorldFolder.cpp -- a tool's operand sorted into a world folder and its area file, and the plain refusals of what is no world.
#include "tools/common/GWorldFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/GFileSystem.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

// The first folder on the way to `path` that is not one ("a" of "a/Maps/x"),
// or empty when every one is.
std::string FirstNotAFolder(const std::string& path) {
    fs::path Way;
    const fs::path Whole = GFileSystem::Path(path);
    for (auto Part = Whole.begin(); Part != Whole.end(); ++Part) {
        Way /= *Part;
        if (std::next(Part) == Whole.end()) break;
        const GFileSystem::Kind Kind = GFileSystem::KindAt(GFileSystem::Text(Way), true);
        if (Kind != GFileSystem::Missing && Kind != GFileSystem::Folder) return GFileSystem::Text(Way);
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
    const GFileSystem::Kind Kind = GFileSystem::KindAt(operand, true);
    if (Kind == GFileSystem::Missing) {
        const int Error = errno;
        if (Error == ENOTDIR) {
            const std::string Blocker = FirstNotAFolder(operand);
            Why = operand + ": " + (Blocker.empty() ? operand : Blocker) + " is not a folder";
            return;
        }
        // A missing area file (one named so, or in a world's Maps/ folder) is
        // reported by the checker as the game would fail; anything else that
        // is not there was meant as a world folder.
        const fs::path Missing = GFileSystem::Path(operand);
        const bool AreaFile = Missing.extension() == fs::path(AreaName).extension() ||
                              GFileSystem::Text(Missing.parent_path().filename()) == GWorldLayout::MapsFolder;
        if (!AreaFile && (Error == ENOENT)) {
            Why = operand + ": no such folder";
            return;
        }
    } else if (Kind == GFileSystem::Folder) {
        const std::string Area = GFileSystem::Text((GFileSystem::Path(operand) / AreaName).make_preferred());
        const GFileSystem::Kind AreaKind = GFileSystem::KindAt(Area, true);
        if (AreaKind == GFileSystem::Missing) {
            // The folder's name as given ("Maps", "Maps/", a link named
            // Maps), or, given as "." or "..", its own.
            const fs::path AsGiven = GFileSystem::Path(operand).lexically_normal();
            std::string Name = GFileSystem::Text((AsGiven.has_filename() ? AsGiven : AsGiven.parent_path()).filename());
            if (Name == "." || Name == ".." || Name.empty()) {
                std::error_code NoName;
                const fs::path Own = fs::weakly_canonical(fs::absolute(GFileSystem::Path(operand), NoName), NoName);
                Name = NoName ? "" : GFileSystem::Text(Own.filename());
            }
            if (Name == GWorldLayout::MapsFolder &&
                GFileSystem::KindAt(GFileSystem::Text(GFileSystem::Path(operand) / fs::path(AreaName).filename()), true) !=
                    GFileSystem::Missing) {
                Why = operand + ": no " + AreaName + " here: it is a world's " + GWorldLayout::MapsFolder +
                      " folder; give the folder that holds it";
            } else {
                Why = operand + ": no " + AreaName + " here: give a world folder (one that holds " + AreaName +
                      ") or an area file";
            }
            return;
        }
        if (AreaKind == GFileSystem::Folder) {
            Why = operand + ": the area file " + Area + " is a folder";
            return;
        }
        World = operand;
        AreaPath = GWorldLayout::AreaFile;
        AreaShown = Area;
        return;
    } else if (operand.back() == '/' || operand.back() == static_cast<char>(fs::path::preferred_separator)) {
        Why = operand + ": " + operand.substr(0, operand.size() - 1) + " is not a folder";
        return;
    }
    // An area file: in a world's Maps/, of that world; elsewhere, of the working folder's.
    const fs::path File = GFileSystem::Path(operand);
    const fs::path Parent = File.parent_path();
    AreaShown = operand;
    if (Parent.filename() == GWorldLayout::MapsFolder) {
        const fs::path Above = Parent.parent_path();
        World = Above.empty() ? "." : GFileSystem::Text(Above);
        AreaPath = World == "." ? operand : GFileSystem::Text(fs::path(GWorldLayout::MapsFolder) / File.filename());
    } else {
        World = ".";
        AreaPath = operand;
    }
}

bool GWorldFolder::Enter(std::string& why) const {
    if (World == ".") return true;
    if (!GFileSystem::EnterFolder(World)) {
        why = "cannot enter " + World + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string GWorldFolder::Shown(const std::string& path) const {
    if (path == AreaPath) return AreaShown;
    if (World == "." || path.empty() || GFileSystem::Path(path).is_absolute()) return path;
    std::string Inside = path;
    while (Inside.compare(0, 2, "./") == 0) Inside.erase(0, 2);
    return GFileSystem::Text((GFileSystem::Path(World) / GFileSystem::Path(Inside)).lexically_normal());
}

std::string GWorldFolder::FromHere(const std::string& path) const {
    if (World == ".") return path;
    std::error_code Ignored;
    const fs::path Absolute = fs::absolute(GFileSystem::Path(path), Ignored);
    return Absolute.empty() ? path : GFileSystem::Text(Absolute.lexically_normal());
}
