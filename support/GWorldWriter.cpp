// GWorldWriter.cpp -- a world's new Maps/ written in a marked work folder beside the old one and exchanged with it in one rename, one writer of a world at a time.
#include "support/GWorldWriter.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/GFile.h"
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
const std::string WorkPrefix = std::string(".") + GWorldLayout::MapsFolder + ".new-";
// In a work folder: the new Maps/, and the old one once moved aside (where
// the two cannot be exchanged in one rename).
const char* const NewMapsName = "Maps";
const char* const OldMapsName = "old-Maps";

// What is at `path` itself (a link is a link).
GFileSystem::Kind KindAt(const std::string& path) { return GFileSystem::KindAt(path); }

std::string Why() { return std::strerror(errno); }

// `name` ("Maps/0-0.map") in `folder`, in the system's own way of writing
// paths (on Windows, with backslashes throughout).
std::string Joined(const std::string& folder, const std::string& name) {
    return GFileSystem::Text((GFileSystem::Path(folder) / GFileSystem::Path(name)).make_preferred());
}

// ---- the locks: every call of the system's locking in these three ----
//
// A lock is held by a handle (GWorldWriter's FolderLock, MarkerLock; -1 for
// none) and ends with it, a killed writer's too.

#ifdef _WIN32

// Windows locks no folder: a folder's lock is a mutex named for its full
// path (in any case: Windows names are), which the system releases with the
// process that holds it. A marker is held by being open, shared for nothing
// but its removal.
std::intptr_t Lock(const std::string& path, bool noFollow) {
    const std::wstring Wide = GFile::Widen(path);
    if (noFollow) {
        const HANDLE File = CreateFileW(Wide.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (File == INVALID_HANDLE_VALUE) {
            errno = GetLastError() == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : GFile::ErrnoOf(GetLastError());
            return -1;
        }
        return reinterpret_cast<std::intptr_t>(File);
    }
    wchar_t Full[32768];
    const DWORD Length = GetFullPathNameW(Wide.c_str(), 32768, Full, nullptr);
    if (Length == 0 || Length >= 32768) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::wstring Name(Full, Length);
    while (Name.size() > 3 && (Name.back() == L'\\' || Name.back() == L'/')) Name.pop_back();
    CharUpperBuffW(&Name[0], static_cast<DWORD>(Name.size()));
    // Mutex names may not hold a backslash, and are short: a hash of the path.
    std::uint64_t Hash = 1469598103934665603ULL;
    for (const wchar_t C : Name) Hash = (Hash ^ static_cast<std::uint64_t>(C == L'/' ? L'\\' : C)) * 1099511628211ULL;
    wchar_t MutexName[64];
    swprintf(MutexName, 64, L"Local\\wendrake-world-writer-%016llx", static_cast<unsigned long long>(Hash));
    const HANDLE Mutex = CreateMutexW(nullptr, FALSE, MutexName);
    if (Mutex == nullptr) {
        errno = GFile::ErrnoOf(GetLastError());
        return -1;
    }
    const DWORD Waited = WaitForSingleObject(Mutex, 0);
    if (Waited != WAIT_OBJECT_0 && Waited != WAIT_ABANDONED) {  // abandoned: its writer was killed
        CloseHandle(Mutex);
        errno = EWOULDBLOCK;
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(Mutex);
}

// The marker at `path`, made new and held; -1 with errno when it cannot be made.
std::intptr_t MakeMarker(const std::string& path) {
    const HANDLE File = CreateFileW(GFile::Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE) {
        errno = GFile::ErrnoOf(GetLastError());
        return -1;
    }
    static const char Note[] = "wendrake's world writer works in this folder; the next writer of the world removes it once this file is not held open\n";
    DWORD Wrote = 0;
    WriteFile(File, Note, sizeof Note - 1, &Wrote, nullptr);  // the marker is made; the note is a courtesy
    return reinterpret_cast<std::intptr_t>(File);
}

void Unlock(std::intptr_t& handle) {
    if (handle >= 0) {
        const HANDLE Held = reinterpret_cast<HANDLE>(handle);
        ReleaseMutex(Held);  // fails harmlessly for a marker, which is a file
        CloseHandle(Held);
    }
    handle = -1;
}

#else

// An exclusive lock on the folder or file `path` (never through a link when
// `noFollow`), held by the open descriptor returned; -1 with errno when it
// cannot be opened or another descriptor holds it (EWOULDBLOCK).
std::intptr_t Lock(const std::string& path, bool noFollow) {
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
std::intptr_t MakeMarker(const std::string& path) {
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

void Unlock(std::intptr_t& fd) {
    if (fd >= 0) close(static_cast<int>(fd));
    fd = -1;
}

#endif

// ---- work folders ----

// The work folders a writer killed in the middle left in `folder`: of the
// writer's naming, folders themselves (not links), each empty or holding a
// marker (a regular file) that no live writer holds. Nothing else is
// provably the writer's.
std::vector<std::string> DeadWork(const std::string& folder) {
    std::vector<std::string> Dead;
    std::error_code Error;
    for (fs::directory_iterator It(GFileSystem::Path(folder), Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Path = GFileSystem::Text(It->path());
        if (!GWorldWriter::IsOwnFolderName(GFileSystem::Text(It->path().filename())) || KindAt(Path) != GFileSystem::Folder) continue;
        const std::string Marker = Joined(Path, GWorldWriter::MarkerName);
        if (KindAt(Marker) == GFileSystem::File) {
            std::intptr_t Held = Lock(Marker, true);
            if (Held < 0) continue;  // a live writer's (or one that cannot be told)
            Unlock(Held);
            Dead.push_back(Path);
            continue;
        }
        std::error_code Inside;
        if (fs::directory_iterator(GFileSystem::Path(Path), Inside) == fs::directory_iterator() && !Inside) Dead.push_back(Path);
    }
    return Dead;
}

// The work folder `work` removed: all it holds but the marker first, then the
// marker (`held`, this writer's hold on it, let go just before; the world
// folder's lock keeps every other writer out meanwhile), then the folder, so
// that a kill part-way leaves it marked still. False when anything of it is
// left.
bool RemoveWork(const std::string& work, std::intptr_t& held) {
    std::vector<fs::path> Entries;
    std::error_code Error;
    for (fs::directory_iterator It(GFileSystem::Path(work), Error), End; !Error && It != End; It.increment(Error)) {
        if (It->path().filename() != GWorldWriter::MarkerName) Entries.push_back(It->path());
    }
    if (Error) return false;
    for (const fs::path& Entry : Entries) {
        std::error_code Failed;
        fs::remove_all(Entry, Failed);  // links themselves, never what they point at
        if (Failed) return false;
    }
    Unlock(held);
    GFileSystem::RemoveFile(Joined(work, GWorldWriter::MarkerName));
    return GFileSystem::RemoveFolder(work);
}

}  // namespace

GWorldWriter::GWorldWriter(const std::string& folder) : Folder(folder) {}

GWorldWriter::~GWorldWriter() {
    if (!Committed) Sprite.reset();  // its temporaries (in the work folder), the Resource/ it made
    // Before a commit, all it wrote; after one, what is left of the old
    // Maps/ if removing it failed then.
    if (!Work.empty()) RemoveWork(Work, MarkerLock);
    Unlock(MarkerLock);
    if (!Committed) {
        for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) GFileSystem::RemoveFolder(*Made);  // only when empty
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
    const GFileSystem::Kind Kind = KindAt(Folder);
    if (Kind == GFileSystem::Missing) return;  // locked by Prepare, once it has made the folder
    if (Kind != GFileSystem::Folder && !(Kind == GFileSystem::Link && GFileSystem::KindAt(Folder, true) == GFileSystem::Folder)) {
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
    if (KindAt(Maps) != GFileSystem::Missing) return;
    for (const std::string& Dead : DeadWork(Folder)) {
        const std::string Aside = Joined(Dead, OldMapsName);
        if (KindAt(Maps) == GFileSystem::Missing && KindAt(Aside) == GFileSystem::Folder) GFileSystem::Rename(Aside, Maps);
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

// The world folder (made where missing) claimed, what killed writers left
// removed, Maps/ checked, and the work folder with its marker and the new
// Maps/ made.
void GWorldWriter::Prepare() {
    if (Prepared) return;
    if (KindAt(Folder) == GFileSystem::Missing) {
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
    }
    try {
        Claim();
    } catch (const GToolError&) {
        // Another writer that made the same folder meanwhile holds it now.
        MadeFolders.clear();
        throw;
    }
    for (const std::string& Dead : DeadWork(Folder)) {
        std::intptr_t NotHeld = -1;  // nobody's, as DeadWork found
        RemoveWork(Dead, NotHeld);
    }
    CheckFolder(Folder, false);
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    const GFileSystem::Kind MapsKind = KindAt(Maps);
    Work = GFileSystem::MakeUniqueFolder(PathOf(WorkPrefix + "XXXXXX"));
    if (Work.empty()) throw GToolError(Maps, "cannot write: " + Why());
    MarkerLock = MakeMarker(Joined(Work, MarkerName));
    if (MarkerLock < 0) throw GToolError(Maps, "cannot write: " + Why());
    NewMaps = Joined(Work, NewMapsName);
    // As the old Maps/ was, or as any folder the user makes (the umask's).
    if (!GFileSystem::MakeFolder(NewMaps)) throw GToolError(Maps, "cannot write: " + Why());
    if (MapsKind != GFileSystem::Missing) GFileSystem::LikeFolder(NewMaps, Maps);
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
// elsewhere two, the old folder moved into the work folder first (and put
// back if the second fails; Claim puts it back after a crash between them).
void GWorldWriter::Exchange() {
    const std::string Maps = PathOf(GWorldLayout::MapsFolder);
    if (KindAt(Maps) == GFileSystem::Missing) {
        if (!GFileSystem::Rename(NewMaps, Maps)) throw GToolError(Maps, "cannot write: " + Why());
        return;
    }
    if (GFileSystem::Exchange(NewMaps, Maps)) return;  // the old one is at NewMaps
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw GToolError(Maps, "cannot write: " + Why());
    // (A C library without renameat2, as the browser build's, and Windows go this way.)
    const std::string Aside = Joined(Work, OldMapsName);
    if (!GFileSystem::Rename(Maps, Aside)) throw GToolError(Maps, "cannot write: " + Why());
    if (!GFileSystem::Rename(NewMaps, Maps)) {
        const std::string Reason = Why();
        GFileSystem::Rename(Aside, Maps);
        throw GToolError(Maps, "cannot write: " + Reason);
    }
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
    // The old Maps/, now in the work folder, goes with it; if that fails,
    // the marked folder is the next writer's to remove.
    if (RemoveWork(Work, MarkerLock)) Work.clear();
}
