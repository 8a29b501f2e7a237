// GWorldWriter.cpp -- a world's new Maps/ written beside the old one and exchanged with it in one rename; the sprite sheet through a staged folder.
#include "support/GWorldWriter.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/GBitmapWriter.h"
#include "support/GFileSystem.h"
#include "support/GFiles.h"
#include "support/GToolError.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const std::string MapsPrefix = std::string(GWorldLayout::MapsFolder) + "/";

// What is at `path` itself (a link is a link).
GFileSystem::Kind KindAt(const std::string& path) { return GFileSystem::KindAt(path); }

std::string Why() { return std::strerror(errno); }

// `name` ("Maps/0-0.map") in `folder`, in the system's own way of writing
// paths (on Windows, with backslashes throughout).
std::string Joined(const std::string& folder, const std::string& name) {
    return GFileSystem::Text((GFileSystem::Path(folder) / GFileSystem::Path(name)).make_preferred());
}

}  // namespace

GWorldWriter::GWorldWriter(const std::string& folder) : Folder(folder), Sprite(new GStagedFolder(folder)) {}

GWorldWriter::~GWorldWriter() {
    if (Committed) return;
    std::error_code Ignored;
    if (!NewMaps.empty()) fs::remove_all(GFileSystem::Path(NewMaps), Ignored);
    Sprite.reset();  // its temporaries, and the folders it made
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) GFileSystem::RemoveFolder(*Made);
}

bool GWorldWriter::IsOwnFolderName(const std::string& name) {
    const std::string Base = std::string(".") + GWorldLayout::MapsFolder;
    if (name.size() != Base.size() + 11 || name.compare(0, Base.size(), Base) != 0) return false;
    const std::string Kind = name.substr(Base.size(), 5);
    if (Kind != ".new-" && Kind != ".old-") return false;
    for (size_t I = Base.size() + 5; I < name.size(); I++) {
        if (!std::isalnum(static_cast<unsigned char>(name[I]))) return false;
    }
    return true;
}

void GWorldWriter::RemoveLeftovers(const std::string& folder) {
    const std::string Maps = Joined(folder, GWorldLayout::MapsFolder);
    std::vector<fs::path> Old, New;
    std::error_code Error;
    for (fs::directory_iterator It(GFileSystem::Path(folder), Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Name = GFileSystem::Text(It->path().filename());
        std::error_code StatusError;
        if (!IsOwnFolderName(Name) || !fs::is_directory(It->symlink_status(StatusError))) continue;
        (Name.compare(Name.size() - 11, 5, ".old-") == 0 ? Old : New).push_back(It->path());
    }
    // A writer killed between moving the old Maps/ aside and moving the new
    // one in (where the two could not be exchanged in one rename): the old
    // world goes back.
    for (const fs::path& Aside : Old) {
        if (KindAt(Maps) == GFileSystem::Missing) GFileSystem::Rename(GFileSystem::Text(Aside), Maps);
    }
    for (const std::vector<fs::path>* Leftovers : {&Old, &New}) {
        for (const fs::path& Leftover : *Leftovers) {
            std::error_code Ignored;
            if (KindAt(GFileSystem::Text(Leftover)) != GFileSystem::Missing) fs::remove_all(Leftover, Ignored);
        }
    }
    for (const char* Sub : {GWorldLayout::MapsFolder, GWorldLayout::ResourceFolder}) {
        const std::string Path = Joined(folder, Sub);
        // A Resource/ that held nothing but a sheet being written was made
        // for it: it goes too (rmdir leaves a folder that holds anything).
        if (KindAt(Path) == GFileSystem::Folder && GStagedFolder::RemoveLeftovers(Path) && Sub == GWorldLayout::ResourceFolder) {
            GFileSystem::RemoveFolder(Path);
        }
    }
}

void GWorldWriter::CheckFolder(const std::string& folder, bool sprite) {
    const std::string Maps = Joined(folder, GWorldLayout::MapsFolder);
    const GFileSystem::Kind MapsKind = KindAt(Maps);
    if (MapsKind == GFileSystem::Link) {
        throw GToolError(Maps, "it is a link: a world is written only into its folder's own " + MapsPrefix +
                                   " (remove the link, or write the world into another folder)");
    }
    if (MapsKind != GFileSystem::Missing && MapsKind != GFileSystem::Folder) throw GToolError(Maps, "cannot write into it: not a folder");
    const std::string Resource = Joined(folder, GWorldLayout::ResourceFolder);
    if (sprite && KindAt(Resource) == GFileSystem::Link) {
        throw GToolError(Resource, std::string("it is a link: the sprite sheet is written only into the world folder's own ") +
                                       GWorldLayout::ResourceFolder +
                                       "/ (remove the link, give the world no sprite sheet, or write it into another folder)");
    }
}

// The world folder (made where missing), its leftovers removed, Maps/
// checked, and the hidden folder for the new one.
void GWorldWriter::Prepare() {
    if (Prepared) return;
    const GFileSystem::Kind Kind = KindAt(Folder);
    if (Kind == GFileSystem::Missing) {
        std::vector<fs::path> Missing;
        for (fs::path P = GFileSystem::Path(Folder); !P.empty() && KindAt(GFileSystem::Text(P)) == GFileSystem::Missing;
             P = P.parent_path()) {
            Missing.push_back(P);
            if (P == P.parent_path()) break;
        }
        for (auto P = Missing.rbegin(); P != Missing.rend(); ++P) {
            const std::string Made = GFileSystem::Text(*P);
            if (!GFileSystem::MakeFolder(Made) && errno != EEXIST) throw GToolError(Made, "cannot make the folder: " + Why());
            MadeFolders.push_back(Made);
        }
    } else if (Kind != GFileSystem::Folder && !(Kind == GFileSystem::Link && GFileSystem::KindAt(Folder, true) == GFileSystem::Folder)) {
        throw GToolError(Folder, "cannot write into it: not a folder");
    }
    RemoveLeftovers(Folder);
    CheckFolder(Folder, false);
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    const GFileSystem::Kind MapsKind = KindAt(Maps);
    NewMaps = GFileSystem::MakeUniqueFolder(PathOf(std::string(".") + GWorldLayout::MapsFolder + ".new-XXXXXX"));
    if (NewMaps.empty()) throw GToolError(Maps, "cannot write: " + Why());
    // As the old Maps/ was, or as any folder the user makes.
    GFileSystem::LikeFolder(NewMaps, MapsKind != GFileSystem::Missing ? Maps : "");
    Prepared = true;
}

std::string GWorldWriter::InNewMaps(const std::string& name) {
    Prepare();
    const std::string Inside = name.compare(0, MapsPrefix.size(), MapsPrefix) == 0 ? name.substr(MapsPrefix.size()) : name;
    const std::string Path = Joined(NewMaps, Inside);
    if (!GFiles::MakeParents(Path)) throw GToolError(PathOf(name), "cannot write: " + Why());
    Written.insert(name);
    return Path;
}

std::string GWorldWriter::PathOf(const std::string& name) const { return Joined(Folder, name); }

void GWorldWriter::StageMap(int row, int column, const std::vector<GTile>& tiles) {
    StageMapText(row, column, GMapWriter::Text(tiles));
}

void GWorldWriter::StageMapText(int row, int column, const std::string& text) {
    const std::string Name = GWorldLayout::MapName(row, column);
    if (!GFiles::Write(InNewMaps(Name), text)) throw GToolError(PathOf(Name), "cannot write: " + Why());
}

void GWorldWriter::StageMaps(const std::vector<GTile>& world, int size) {
    for (int Row = 0; Row < size; Row++) {
        for (int Column = 0; Column < size; Column++) {
            StageMap(Row, Column, GMapWriter::Cut(world, size * MapTiles, Row, Column));
        }
    }
}

void GWorldWriter::StageTileset(int w, int h, const std::vector<std::uint32_t>& rgb) {
    if (!GBitmapWriter::Save(InNewMaps(GWorldLayout::TilesetName), w, h, rgb)) {
        throw GToolError(PathOf(GWorldLayout::TilesetName), "cannot write: " + Why());
    }
}

// A new staged folder for each sheet staged, so that the last one counts.
GStagedFolder& GWorldWriter::SpriteFolder() {
    Prepare();
    CheckFolder(Folder, true);
    Sprite.reset(new GStagedFolder(Folder));
    SpriteStaged = true;
    return *Sprite;
}

void GWorldWriter::StageSpriteSheet(int w, int h, const std::vector<std::uint32_t>& rgb) {
    SpriteFolder().StageBitmap(GWorldLayout::SpriteSheetName, w, h, rgb);
}

void GWorldWriter::StageSpriteSheetBytes(const std::string& bytes) {
    SpriteFolder().StageText(GWorldLayout::SpriteSheetName, bytes);
}

void GWorldWriter::StageSourceRecord(const std::string& text) {
    const std::string Name = GWorldLayout::SourceName;
    if (!GFiles::Write(InNewMaps(Name), text)) throw GToolError(PathOf(Name), "cannot write: " + Why());
}

void GWorldWriter::StageRemoval(const std::string& name) { Left.insert(name); }

// The old Maps/ entries the new world neither replaces nor leaves out, into
// the new folder: files (and links, FIFOs, ...) as second names of the same
// file, so nothing is copied and nothing of the user's is lost when the old
// folder goes; folders made anew. `relative` is the entry's name in the
// world folder ("Maps/notes/a.txt").
void GWorldWriter::CarryOver(const std::string& from, const std::string& to, const std::string& relative) {
    std::error_code Error;
    for (fs::directory_iterator It(GFileSystem::Path(from), Error), End; It != End; It.increment(Error)) {
        if (Error) break;
        const std::string Name = GFileSystem::Text(It->path().filename());
        const std::string Relative = relative + "/" + Name;
        const std::string Source = GFileSystem::Text(It->path());
        const std::string Target = Joined(to, Name);
        const GFileSystem::Kind Kind = KindAt(Source);
        if (Kind == GFileSystem::Folder) {
            // A folder where the new world has a file: its contents are the
            // user's, and would go with the old folder.
            if (Written.count(Relative) != 0) throw GToolError(PathOf(Relative), "cannot write: it is a folder");
            if (!GFileSystem::MakeFolder(Target, Source) && errno != EEXIST) {
                throw GToolError(PathOf(Relative), "cannot keep it: " + Why());
            }
            CarryOver(Source, Target, Relative);
            continue;
        }
        if (Written.count(Relative) != 0 || Left.count(Relative) != 0) continue;
        if (GFileSystem::HardLink(Source, Target)) continue;
        // Where the system will not link (another user's file, say), a
        // regular file is copied; anything else stops the commit here.
        const int LinkError = errno;
        const bool MayCopy = LinkError == EPERM || LinkError == EACCES || LinkError == EMLINK || LinkError == EXDEV;
        if (Kind != GFileSystem::File || !MayCopy || !fs::copy_file(GFileSystem::Path(Source), GFileSystem::Path(Target), Error)) {
            errno = LinkError;
            throw GToolError(PathOf(Relative), "cannot keep it in the new " + MapsPrefix + ": " + Why());
        }
    }
    if (Error) throw GToolError(PathOf(relative), "cannot read the folder: " + GFileSystem::Words(Error));
}

// One rename that exchanges the two folders where the file system can;
// elsewhere two, the old folder moved aside first (and put back if the
// second fails; RemoveLeftovers puts it back after a crash between them).
void GWorldWriter::Exchange() {
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) == GFileSystem::Missing) {
        if (!GFileSystem::Rename(NewMaps, Maps)) throw GToolError(Maps, "cannot write: " + Why());
        NewMaps.clear();
        return;
    }
    if (GFileSystem::Exchange(NewMaps, Maps)) return;  // the old one is at NewMaps
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw GToolError(Maps, "cannot write: " + Why());
    const std::string Aside = GFileSystem::MakeUniqueFolder(PathOf(std::string(".") + GWorldLayout::MapsFolder + ".old-XXXXXX"));
    if (Aside.empty()) throw GToolError(Maps, "cannot write: " + Why());
    if (!GFileSystem::Rename(Maps, Aside)) {
        const std::string Reason = Why();
        GFileSystem::RemoveFolder(Aside);
        throw GToolError(Maps, "cannot write: " + Reason);
    }
    if (!GFileSystem::Rename(NewMaps, Maps)) {
        const std::string Reason = Why();
        GFileSystem::Rename(Aside, Maps);
        throw GToolError(Maps, "cannot write: " + Reason);
    }
    NewMaps = Aside;
}

void GWorldWriter::Commit(int size) {
    const std::string Area = InNewMaps(GWorldLayout::AreaName);
    if (!GFiles::Write(Area, GWorldLayout::AreaText(size))) throw GToolError(PathOf(GWorldLayout::AreaName), "cannot write: " + Why());
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) == GFileSystem::Folder) CarryOver(Maps, NewMaps, GWorldLayout::MapsFolder);
    if (SpriteStaged) Sprite->Apply();
    try {
        Exchange();
    } catch (const GToolError&) {
        if (SpriteStaged) Sprite->Undo();
        throw;
    }
    Committed = true;
    if (SpriteStaged) Sprite->Finish();
    // The old Maps/, now under the hidden name; what is left of it if this
    // fails goes with the next writer's leftovers.
    std::error_code Ignored;
    if (!NewMaps.empty()) fs::remove_all(GFileSystem::Path(NewMaps), Ignored);
    NewMaps.clear();
}
