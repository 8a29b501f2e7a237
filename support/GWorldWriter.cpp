// GWorldWriter.cpp -- a world's new Maps/ written in a marked work folder beside the old one and exchanged with it in one rename, one writer of a world at a time.
#include "support/GWorldWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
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
const std::string WorkPrefix = std::string(".") + GWorldLayout::MapsFolder + ".new-";
// In a work folder: the new Maps/, and the old one once moved aside (where
// the two cannot be exchanged in one rename).
const char* const NewMapsName = "Maps";
const char* const OldMapsName = "old-Maps";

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

// ---- the locks: every call of the system's locking in these three ----

// An exclusive lock on the folder or file `path` (never through a link when
// `noFollow`), held by the open descriptor returned; -1 with errno when it
// cannot be opened or another descriptor holds it (EWOULDBLOCK).
int Lock(const std::string& path, bool noFollow) {
    const int Fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (Fd < 0) return -1;
    if (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        const int Error = errno;
        close(Fd);
        errno = Error;
        return -1;
    }
    return Fd;
}

// The marker at `path`, made new and locked; -1 with errno when it cannot be made.
int MakeMarker(const std::string& path) {
    const int Fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd < 0) return -1;
    // Nobody else has it open yet. Its being there is what marks the folder:
    // the text is for whoever looks.
    flock(Fd, LOCK_EX | LOCK_NB);
    static const char Note[] = "wendrake's world writer works in this folder; the next writer of the world removes it once this file is not locked\n";
    if (write(Fd, Note, sizeof Note - 1) < 0) {
        // The marker is made; the note is a courtesy.
    }
    return Fd;
}

void Unlock(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// ---- work folders ----

// The work folders a writer killed in the middle left in `folder`: of the
// writer's naming, folders themselves (not links), each empty or holding a
// marker (a regular file) that no live writer holds. Nothing else is
// provably the writer's.
std::vector<std::string> DeadWork(const std::string& folder) {
    std::vector<std::string> Dead;
    std::error_code Error;
    for (fs::directory_iterator It(folder, Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Path = It->path().string();
        if (!GWorldWriter::IsOwnFolderName(It->path().filename().string()) || !S_ISDIR(KindAt(Path))) continue;
        const std::string Marker = Path + "/" + GWorldWriter::MarkerName;
        if (S_ISREG(KindAt(Marker))) {
            int Held = Lock(Marker, true);
            if (Held < 0) continue;  // a live writer's (or one that cannot be told)
            Unlock(Held);
            Dead.push_back(Path);
            continue;
        }
        std::error_code Inside;
        if (fs::directory_iterator(Path, Inside) == fs::directory_iterator() && !Inside) Dead.push_back(Path);
    }
    return Dead;
}

// The work folder `work` removed: all it holds but the marker first, then the
// marker, then the folder, so that a kill part-way leaves it marked still.
// False when anything of it is left.
bool RemoveWork(const std::string& work) {
    std::vector<fs::path> Entries;
    std::error_code Error;
    for (fs::directory_iterator It(work, Error), End; !Error && It != End; It.increment(Error)) {
        if (It->path().filename() != GWorldWriter::MarkerName) Entries.push_back(It->path());
    }
    if (Error) return false;
    for (const fs::path& Entry : Entries) {
        std::error_code Failed;
        fs::remove_all(Entry, Failed);  // links themselves, never what they point at
        if (Failed) return false;
    }
    unlink((work + "/" + GWorldWriter::MarkerName).c_str());
    return rmdir(work.c_str()) == 0;
}

}  // namespace

GWorldWriter::GWorldWriter(const std::string& folder) : Folder(folder) {}

GWorldWriter::~GWorldWriter() {
    if (!Committed) Sprite.reset();  // its temporaries (in the work folder), the Resource/ it made
    // Before a commit, all it wrote; after one, what is left of the old
    // Maps/ if removing it failed then.
    if (!Work.empty()) RemoveWork(Work);
    Unlock(MarkerLock);
    if (!Committed) {
        std::error_code Ignored;
        for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) fs::remove(*Made, Ignored);  // only when empty
    }
    Unlock(FolderLock);
}

bool GWorldWriter::IsOwnFolderName(const std::string& name) {
    if (name.size() != WorkPrefix.size() + 6 || name.compare(0, WorkPrefix.size(), WorkPrefix) != 0) return false;
    for (size_t I = WorkPrefix.size(); I < name.size(); I++) {
        if (!std::isalnum(static_cast<unsigned char>(name[I]))) return false;
    }
    return true;
}

void GWorldWriter::Claim() {
    if (FolderLock >= 0) return;
    const mode_t Kind = KindAt(Folder);
    if (Kind == 0) return;  // locked by Prepare, once it has made the folder
    if (!S_ISDIR(Kind) && !(S_ISLNK(Kind) && fs::is_directory(Folder))) {
        throw GToolError(Folder, "cannot write into it: not a folder");
    }
    FolderLock = Lock(Folder, false);
    if (FolderLock < 0) {
        if (errno == EWOULDBLOCK) {
            throw GToolError(Folder, "another program is writing a world into this folder: try again once it has finished");
        }
        throw GToolError(Folder, "cannot lock the folder for writing: " + Why());
    }
    // A writer killed between moving the old Maps/ into its work folder and
    // moving the new one out: the old world goes back, from the one place a
    // writer ever moves it to.
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) != 0) return;
    for (const std::string& Dead : DeadWork(Folder)) {
        const std::string Aside = Dead + "/" + OldMapsName;
        if (KindAt(Maps) == 0 && S_ISDIR(KindAt(Aside))) std::rename(Aside.c_str(), Maps.c_str());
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

// The world folder (made where missing) claimed, what killed writers left
// removed, Maps/ checked, and the work folder with its marker and the new
// Maps/ made.
void GWorldWriter::Prepare() {
    if (Prepared) return;
    if (KindAt(Folder) == 0) {
        std::vector<fs::path> Missing;
        for (fs::path P = Folder; !P.empty() && KindAt(P.string()) == 0; P = P.parent_path()) {
            Missing.push_back(P);
            if (P == P.parent_path()) break;
        }
        for (auto P = Missing.rbegin(); P != Missing.rend(); ++P) {
            if (mkdir(P->c_str(), 0777) != 0 && errno != EEXIST) throw GToolError(P->string(), "cannot make the folder: " + Why());
            MadeFolders.push_back(P->string());
        }
    }
    try {
        Claim();
    } catch (const GToolError&) {
        // Another writer that made the same folder meanwhile holds it now.
        MadeFolders.clear();
        throw;
    }
    for (const std::string& Dead : DeadWork(Folder)) RemoveWork(Dead);
    CheckFolder(Folder, false);
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    const mode_t MapsKind = KindAt(Maps);
    std::string Template = PathOf(WorkPrefix + "XXXXXX");
    if (mkdtemp(Template.data()) == nullptr) throw GToolError(Maps, "cannot write: " + Why());
    Work = Template;
    MarkerLock = MakeMarker(Work + "/" + MarkerName);
    if (MarkerLock < 0) throw GToolError(Maps, "cannot write: " + Why());
    NewMaps = Work + "/" + NewMapsName;
    // As the old Maps/ was, or as any folder the user makes (the umask's).
    if (mkdir(NewMaps.c_str(), 0777) != 0) throw GToolError(Maps, "cannot write: " + Why());
    if (MapsKind != 0) chmod(NewMaps.c_str(), FolderMode(Maps));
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
    Sprite.reset(new GStagedFolder(Folder, Work));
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
// elsewhere two, the old folder moved into the work folder first (and put
// back if the second fails; Claim puts it back after a crash between them).
void GWorldWriter::Exchange() {
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) == 0) {
        if (std::rename(NewMaps.c_str(), Maps.c_str()) != 0) throw GToolError(Maps, "cannot write: " + Why());
        return;
    }
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, NewMaps.c_str(), AT_FDCWD, Maps.c_str(), RENAME_EXCHANGE) == 0) return;  // the old one is at NewMaps
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw GToolError(Maps, "cannot write: " + Why());
#endif
    // (A C library without renameat2, as the browser build's, goes this way.)
    const std::string Aside = Work + "/" + OldMapsName;
    if (std::rename(Maps.c_str(), Aside.c_str()) != 0) throw GToolError(Maps, "cannot write: " + Why());
    if (std::rename(NewMaps.c_str(), Maps.c_str()) != 0) {
        const std::string Reason = Why();
        std::rename(Aside.c_str(), Maps.c_str());
        throw GToolError(Maps, "cannot write: " + Reason);
    }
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
    // The old Maps/, now in the work folder, goes with it; if that fails,
    // the marked folder is the next writer's to remove.
    if (RemoveWork(Work)) Work.clear();
}
