// GWorldWriter.cpp -- a world's new Maps/ written beside the old one and exchanged with it in one rename; the sprite sheet through a staged folder.
#include "support/GWorldWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/GBitmapWriter.h"
#include "support/GFiles.h"
#include "support/GToolError.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"
#include "world/GWorldLayout.h"

namespace fs = std::filesystem;

namespace {

const std::string MapsPrefix = std::string(GWorldLayout::MapsFolder) + "/";

// What is at `path` itself (a link is a link): 0 when nothing is.
mode_t KindAt(const std::string& path) {
    struct stat Info;
    return lstat(path.c_str(), &Info) == 0 ? Info.st_mode : 0;
}

mode_t FolderMode(const std::string& like) {
    struct stat Info;
    if (stat(like.c_str(), &Info) == 0) return Info.st_mode & 07777;
    const mode_t Mask = umask(0);
    umask(Mask);
    return 0777 & ~Mask;
}

std::string Why() { return std::strerror(errno); }

}  // namespace

GWorldWriter::GWorldWriter(const std::string& folder) : Folder(folder), Sprite(new GStagedFolder(folder)) {}

GWorldWriter::~GWorldWriter() {
    if (Committed) return;
    std::error_code Ignored;
    if (!NewMaps.empty()) fs::remove_all(NewMaps, Ignored);
    Sprite.reset();  // its temporaries, and the folders it made
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) fs::remove(*Made, Ignored);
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
    const std::string Maps = (fs::path(folder) / GWorldLayout::MapsFolder).string();
    std::vector<fs::path> Old, New;
    std::error_code Error;
    for (fs::directory_iterator It(folder, Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Name = It->path().filename().string();
        std::error_code StatusError;
        if (!IsOwnFolderName(Name) || !fs::is_directory(It->symlink_status(StatusError))) continue;
        (Name.compare(Name.size() - 11, 5, ".old-") == 0 ? Old : New).push_back(It->path());
    }
    // A writer killed between moving the old Maps/ aside and moving the new
    // one in (where the two could not be exchanged in one rename): the old
    // world goes back.
    for (const fs::path& Aside : Old) {
        if (KindAt(Maps) == 0) std::rename(Aside.c_str(), Maps.c_str());
    }
    for (const std::vector<fs::path>* Leftovers : {&Old, &New}) {
        for (const fs::path& Leftover : *Leftovers) {
            std::error_code Ignored;
            if (KindAt(Leftover.string()) != 0) fs::remove_all(Leftover, Ignored);
        }
    }
    for (const char* Sub : {GWorldLayout::MapsFolder, GWorldLayout::ResourceFolder}) {
        const std::string Path = (fs::path(folder) / Sub).string();
        // A Resource/ that held nothing but a sheet being written was made
        // for it: it goes too (rmdir leaves a folder that holds anything).
        if (S_ISDIR(KindAt(Path)) && GStagedFolder::RemoveLeftovers(Path) && Sub == GWorldLayout::ResourceFolder) {
            rmdir(Path.c_str());
        }
    }
}

void GWorldWriter::CheckFolder(const std::string& folder, bool sprite) {
    const std::string Maps = (fs::path(folder) / GWorldLayout::MapsFolder).string();
    const mode_t MapsKind = KindAt(Maps);
    if (S_ISLNK(MapsKind)) {
        throw GToolError(Maps, "it is a link: a world is written only into its folder's own " + MapsPrefix +
                                   " (remove the link, or write the world into another folder)");
    }
    if (MapsKind != 0 && !S_ISDIR(MapsKind)) throw GToolError(Maps, "cannot write into it: not a folder");
    const std::string Resource = (fs::path(folder) / GWorldLayout::ResourceFolder).string();
    if (sprite && S_ISLNK(KindAt(Resource))) {
        throw GToolError(Resource, std::string("it is a link: the sprite sheet is written only into the world folder's own ") +
                                       GWorldLayout::ResourceFolder +
                                       "/ (remove the link, give the world no sprite sheet, or write it into another folder)");
    }
}

// The world folder (made where missing), its leftovers removed, Maps/
// checked, and the hidden folder for the new one.
void GWorldWriter::Prepare() {
    if (Prepared) return;
    const mode_t Kind = KindAt(Folder);
    if (Kind == 0) {
        std::vector<fs::path> Missing;
        for (fs::path P = Folder; !P.empty() && KindAt(P.string()) == 0; P = P.parent_path()) {
            Missing.push_back(P);
            if (P == P.parent_path()) break;
        }
        for (auto P = Missing.rbegin(); P != Missing.rend(); ++P) {
            if (mkdir(P->c_str(), 0777) != 0 && errno != EEXIST) throw GToolError(P->string(), "cannot make the folder: " + Why());
            MadeFolders.push_back(P->string());
        }
    } else if (!S_ISDIR(Kind) && !(S_ISLNK(Kind) && fs::is_directory(Folder))) {
        throw GToolError(Folder, "cannot write into it: not a folder");
    }
    RemoveLeftovers(Folder);
    CheckFolder(Folder, false);
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    const mode_t MapsKind = KindAt(Maps);
    std::string Template = PathOf(std::string(".") + GWorldLayout::MapsFolder + ".new-XXXXXX");
    if (mkdtemp(Template.data()) == nullptr) throw GToolError(Maps, "cannot write: " + Why());
    NewMaps = Template;
    // As the old Maps/ was, or as any folder the user makes.
    chmod(NewMaps.c_str(), FolderMode(MapsKind != 0 ? Maps : ""));
    Prepared = true;
}

std::string GWorldWriter::InNewMaps(const std::string& name) {
    Prepare();
    const std::string Inside = name.compare(0, MapsPrefix.size(), MapsPrefix) == 0 ? name.substr(MapsPrefix.size()) : name;
    const std::string Path = (fs::path(NewMaps) / Inside).string();
    if (!GFiles::MakeParents(Path)) throw GToolError(PathOf(name), "cannot write: " + Why());
    Written.insert(name);
    return Path;
}

std::string GWorldWriter::PathOf(const std::string& name) const { return (fs::path(Folder) / name).string(); }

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
    for (fs::directory_iterator It(from, Error), End; It != End; It.increment(Error)) {
        if (Error) break;
        const std::string Name = It->path().filename().string();
        const std::string Relative = relative + "/" + Name;
        const std::string Source = It->path().string();
        const std::string Target = (fs::path(to) / Name).string();
        const mode_t Kind = KindAt(Source);
        if (S_ISDIR(Kind)) {
            // A folder where the new world has a file: its contents are the
            // user's, and would go with the old folder.
            if (Written.count(Relative) != 0) throw GToolError(PathOf(Relative), "cannot write: it is a folder");
            if (mkdir(Target.c_str(), FolderMode(Source)) != 0 && errno != EEXIST) {
                throw GToolError(PathOf(Relative), "cannot keep it: " + Why());
            }
            CarryOver(Source, Target, Relative);
            continue;
        }
        if (Written.count(Relative) != 0 || Left.count(Relative) != 0) continue;
        if (linkat(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), 0) == 0) continue;
        // Where the system will not link (another user's file, say), a
        // regular file is copied; anything else stops the commit here.
        const int LinkError = errno;
        const bool MayCopy = LinkError == EPERM || LinkError == EACCES || LinkError == EMLINK || LinkError == EXDEV;
        if (!S_ISREG(Kind) || !MayCopy || !fs::copy_file(Source, Target, Error)) {
            errno = LinkError;
            throw GToolError(PathOf(Relative), "cannot keep it in the new " + MapsPrefix + ": " + Why());
        }
    }
    if (Error) throw GToolError(PathOf(relative), "cannot read the folder: " + Error.message());
}

// One rename that exchanges the two folders where the file system can;
// elsewhere two, the old folder moved aside first (and put back if the
// second fails; RemoveLeftovers puts it back after a crash between them).
void GWorldWriter::Exchange() {
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) == 0) {
        if (std::rename(NewMaps.c_str(), Maps.c_str()) != 0) throw GToolError(Maps, "cannot write: " + Why());
        NewMaps.clear();
        return;
    }
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, NewMaps.c_str(), AT_FDCWD, Maps.c_str(), RENAME_EXCHANGE) == 0) return;  // the old one is at NewMaps
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw GToolError(Maps, "cannot write: " + Why());
#endif
    // (A C library without renameat2, as the browser build's, goes this way.)
    std::string Aside = PathOf(std::string(".") + GWorldLayout::MapsFolder + ".old-XXXXXX");
    if (mkdtemp(Aside.data()) == nullptr) throw GToolError(Maps, "cannot write: " + Why());
    if (std::rename(Maps.c_str(), Aside.c_str()) != 0) {
        const std::string Reason = Why();
        rmdir(Aside.c_str());
        throw GToolError(Maps, "cannot write: " + Reason);
    }
    if (std::rename(NewMaps.c_str(), Maps.c_str()) != 0) {
        const std::string Reason = Why();
        std::rename(Aside.c_str(), Maps.c_str());
        throw GToolError(Maps, "cannot write: " + Reason);
    }
    NewMaps = Aside;
}

void GWorldWriter::Commit(int size) {
    const std::string Area = InNewMaps(GWorldLayout::AreaName);
    if (!GFiles::Write(Area, GWorldLayout::AreaText(size))) throw GToolError(PathOf(GWorldLayout::AreaName), "cannot write: " + Why());
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (S_ISDIR(KindAt(Maps))) CarryOver(Maps, NewMaps, GWorldLayout::MapsFolder);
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
    if (!NewMaps.empty()) fs::remove_all(NewMaps, Ignored);
    NewMaps.clear();
}
