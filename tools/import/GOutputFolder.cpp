// GOutputFolder.cpp -- the old world in an output folder, read with the game's area reader.
#include "tools/import/GOutputFolder.h"

#include <algorithm>
#include <filesystem>

#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "world/GArea.h"
#include "world/GAreaReader.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

bool IsRegular(const fs::path& path) {
    std::error_code Error;
    return fs::is_regular_file(fs::symlink_status(path, Error));
}

// `path` as the game would open it from the folder, if it is a map file
// directly in the folder's Maps/; "" otherwise.
std::string MapInMaps(const std::string& path) {
    const fs::path Normal = GFileSystem::Path(path).lexically_normal();
    if (Normal.is_absolute() || Normal.parent_path() != GWorldLayout::MapsFolder || !GFiles::HasExtension(path, ".map")) return "";
    return Normal.generic_u8string();  // as the importer names its maps, "Maps/0-0.map", on every system
}

}  // namespace

GOutputFolder::GOutputFolder(const std::string& folder) : Folder(folder) {
    const std::string Area = GWorldLayout::AreaName;
    const std::string Sprite = GWorldLayout::SpriteSheetName;
    std::error_code Error;
    HasArea = fs::exists(fs::symlink_status(GFileSystem::Path(Folder) / Area, Error));
    SpritePresent = fs::is_regular_file(fs::status(GFileSystem::Path(Folder) / Sprite, Error));
    if (!HasArea) return;

    GAreaReader Reader;
    if (!Reader.Open(GFileSystem::Text(GFileSystem::Path(Folder) / Area).c_str())) return;
    char Path[GAreaReader::MaxPathLength + 1] = "";
    long long Size = 0;
    if (Reader.ReadTilesetPath(Path) != GAreaReader::PathRead || !Reader.ReadSize(Size)) return;
    if (Size < 1 || Size > GArea::MaxSize) return;
    Reader.BeginMaps(static_cast<int>(Size));
    for (int Id = 0; Id < Reader.MapCount(); Id++) {
        if (Reader.ReadMapPath(Path) != GAreaReader::PathRead) break;
        const std::string Name = MapInMaps(Path);
        if (Name.empty() || !IsRegular(GFileSystem::Path(Folder) / GFileSystem::Path(Name))) continue;
        if (std::find(OldMaps.begin(), OldMaps.end(), Name) == OldMaps.end()) OldMaps.push_back(Name);
    }
}

std::string GOutputFolder::AreaName() const {
    return GFileSystem::Text((GFileSystem::Path(Folder) / GWorldLayout::AreaName).make_preferred());
}

std::vector<std::string> GOutputFolder::OldMapsBeyond(const std::vector<std::string>& names) const {
    std::vector<std::string> Stale;
    for (const std::string& Old : OldMaps) {
        if (std::find(names.begin(), names.end(), Old) == names.end()) Stale.push_back(Old);
    }
    return Stale;
}

std::vector<std::string> GOutputFolder::Replaced(const std::vector<std::string>& names) const {
    std::vector<std::string> Found;
    for (const std::string& Name : names) {
        std::error_code Error;
        if (fs::exists(fs::symlink_status(GFileSystem::Path(Folder) / GFileSystem::Path(Name), Error))) Found.push_back(Name);
    }
    return Found;
}

std::string GOutputFolder::Refusal(const std::vector<std::string>& replaced, const std::vector<std::string>& stale) const {
    if (replaced.empty() && stale.empty()) return "";
    std::vector<std::string> Others;
    const std::string Area = GWorldLayout::AreaName;
    for (const std::string& Name : replaced) {
        if (!HasArea || Name != Area) Others.push_back(Name);
    }
    std::string Text = HasArea ? "the folder holds a world: importing would replace this area file"
                               : "the folder holds files of a world: importing would replace";
    if (!Others.empty()) {
        Text += std::string(HasArea ? " and " : " ") + std::to_string(Others.size()) + (Others.size() == 1 ? " file" : " files") +
                " (" + Others[0];
        if (Others.size() > 1) Text += ", " + Others[1];
        if (Others.size() > 2) Text += ", ...";
        Text += ")";
    }
    if (!stale.empty()) {
        Text += ", and remove " + std::to_string(stale.size()) + " more map " + (stale.size() == 1 ? "file" : "files") +
                " of the old world (" + stale[0] + (stale.size() > 1 ? ", ..." : "") + ")";
    }
    return Text + ": give --force to replace " + (HasArea ? "it" : "them") + ", or -o another folder";
}
