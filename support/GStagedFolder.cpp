// GStagedFolder.cpp -- all-or-nothing writing of a world's files, or a map's and its tileset image.
#include "support/GStagedFolder.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/GToolError.h"
#include "support/GBitmapWriter.h"
#include "support/GFileSystem.h"
#include "support/GFiles.h"

namespace fs = std::filesystem;

GStagedFolder::GStagedFolder(const std::string& folder) : Folder(folder) {}

GStagedFolder::GStagedFolder(const std::string& folder, const std::string& scratch) : Folder(folder), Scratch(scratch) {}

GStagedFolder::~GStagedFolder() {
    if (Committed) return;
    for (const Staged& File : Files) GFileSystem::RemoveFile(File.Temporary);
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) GFileSystem::RemoveFolder(*Made);  // only when empty
}

std::string GStagedFolder::PathOf(const std::string& name) const {
    return GFileSystem::Text((GFileSystem::Path(Folder) / GFileSystem::Path(name)).make_preferred());
}

// Make the folders on the way (remembering which, to undo them) and a unique
// hidden file beside the final name (or in the scratch folder), so the
// rename stays within one file system.
std::string GStagedFolder::MakeTemporary(const std::string& name) {
    const fs::path Final = GFileSystem::Path(PathOf(name));
    const fs::path Parent = Final.parent_path();
    std::vector<fs::path> Missing;
    for (fs::path P = Parent; !P.empty(); P = P.parent_path()) {
        std::error_code Error;
        if (fs::exists(P, Error)) break;
        Missing.push_back(P);
        if (P == P.parent_path()) break;
    }
    for (auto P = Missing.rbegin(); P != Missing.rend(); ++P) {
        std::error_code Error;
        if (!fs::create_directory(*P, Error) && Error) {
            throw GToolError(GFileSystem::Text(*P), "cannot make the folder: " + GFileSystem::Words(Error));
        }
        MadeFolders.push_back(GFileSystem::Text(*P));
    }
    std::error_code Error;
    if (!Parent.empty() && !fs::is_directory(Parent, Error)) {
        throw GToolError(GFileSystem::Text(Parent), "cannot write into it: not a folder");
    }
    // The temporary ends in the final name's extension, for writers that
    // choose the format by it (".world-tiles.new-XXXXXX.png").
    const std::string Extension = GFileSystem::Text(Final.extension());
    const fs::path Where = Scratch.empty() ? Parent : GFileSystem::Path(Scratch);
    const std::string Temporary = GFileSystem::MakeUniqueFile(
        GFileSystem::Text(Where / GFileSystem::Path("." + GFileSystem::Text(Final.stem()) + ".new-XXXXXX" + Extension)),
        Extension.size());
    if (Temporary.empty()) throw GToolError(GFileSystem::Text(Final), std::string("cannot write: ") + std::strerror(errno));
    Files.push_back({Temporary, GFileSystem::Text(Final), "", false});
    return Temporary;
}

void GStagedFolder::StageText(const std::string& name, const std::string& bytes) {
    const std::string Temporary = MakeTemporary(name);
    if (!GFiles::Write(Temporary, bytes)) throw GToolError(PathOf(name), std::string("cannot write: ") + std::strerror(errno));
}

void GStagedFolder::StageBitmap(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels) {
    const std::string Temporary = MakeTemporary(name);
    if (!GBitmapWriter::Save(Temporary, w, h, pixels)) {
        throw GToolError(PathOf(name), std::string("cannot write: ") + std::strerror(errno));
    }
}

std::string GStagedFolder::StageFile(const std::string& name) { return MakeTemporary(name); }

void GStagedFolder::StageRemoval(const std::string& name) { Removals.push_back(PathOf(name)); }

namespace {

// A name for `final` of one of this class's kinds ("new", "old"), beside it
// or in `scratch`, made unique on the disk; `mkfile` false removes the file
// again, for a name a link or a rename is to take.
std::string Beside(const std::string& final, const std::string& scratch, const char* kind, bool mkfile) {
    const fs::path Final = GFileSystem::Path(final);
    const std::string Extension = GFileSystem::Text(Final.extension());
    const fs::path Where = scratch.empty() ? Final.parent_path() : GFileSystem::Path(scratch);
    const std::string Name = GFileSystem::MakeUniqueFile(
        GFileSystem::Text(Where / GFileSystem::Path("." + GFileSystem::Text(Final.stem()) + "." + kind + "-XXXXXX" + Extension)),
        Extension.size());
    if (Name.empty()) throw GToolError(final, std::string("cannot write: ") + std::strerror(errno));
    if (!mkfile) GFileSystem::RemoveFile(Name);
    return Name;
}

bool Exists(const std::string& path) { return GFileSystem::KindAt(path) != GFileSystem::Missing; }

}  // namespace

bool GStagedFolder::IsOwnName(const std::string& name) {
    // "." STEM "." KIND "-" six letters or digits, then the extension if any.
    for (const char* Kind : {".new-", ".old-"}) {
        for (size_t At = name.find(Kind, 1); At != std::string::npos; At = name.find(Kind, At + 1)) {
            if (name[0] != '.' || At < 2) continue;
            size_t End = At + 5;
            size_t Letters = 0;
            while (End < name.size() && std::isalnum(static_cast<unsigned char>(name[End])) && Letters < 6) End++, Letters++;
            if (Letters != 6) continue;
            if (End == name.size()) return true;
            if (name[End] == '.' && name.find('.', End + 1) == std::string::npos) return true;
        }
    }
    return false;
}

void GStagedFolder::Commit() {
    Apply();
    Finish();
}

// Files go in in the order staged: staging the file that names the others
// (an area file) last means that renames stopping half-way never leave it
// naming a file that is not there yet; and a rename that fails puts back
// every file before it, so none stops half-way.
void GStagedFolder::Apply() {
    // A folder in the way would stop the renames half-way: refuse before the first.
    for (const Staged& File : Files) {
        std::error_code Error;
        if (GFileSystem::KindAt(File.Final) == GFileSystem::Folder) throw GToolError(File.Final, "cannot write: it is a folder");
    }
    Committed = true;
    for (Staged& File : Files) {
        try {
            if (Exists(File.Final)) {
                // The file it replaces is kept under a backup name (a link
                // itself, never its target), so that it can be put back.
                File.Backup = Beside(File.Final, Scratch, "old", false);
                const GFileSystem::Replacement Done = GFileSystem::ReplaceKeeping(File.Final, File.Temporary, File.Backup);
                if (Done != GFileSystem::Replaced) {
                    File.Backup.clear();
                    throw GToolError(File.Final, std::string(Done == GFileSystem::NotKept ? "cannot keep the file it replaces: "
                                                                                          : "cannot write: ") +
                                                     std::strerror(errno));
                }
            } else if (!GFileSystem::Rename(File.Temporary, File.Final)) {
                throw GToolError(File.Final, std::string("cannot write: ") + std::strerror(errno));
            }
            File.Applied = true;
        } catch (const GToolError&) {
            for (const Staged& Left : Files) {
                if (!Left.Applied) GFileSystem::RemoveFile(Left.Temporary);
            }
            Undo();
            throw;
        }
    }
}

void GStagedFolder::Undo() {
    for (auto File = Files.rbegin(); File != Files.rend(); ++File) {
        if (!File->Applied) continue;
        if (!File->Backup.empty()) {
            GFileSystem::Rename(File->Backup, File->Final);
        } else {
            GFileSystem::RemoveFile(File->Final);
        }
        File->Backup.clear();
        File->Applied = false;
    }
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) GFileSystem::RemoveFolder(*Made);  // only when empty
}

void GStagedFolder::Finish() {
    for (Staged& File : Files) {
        if (!File.Backup.empty()) GFileSystem::RemoveFile(File.Backup);
        File.Backup.clear();
    }
    for (const std::string& Old : Removals) {
        if (!GFileSystem::RemoveFile(Old) && errno != ENOENT) {
            throw GToolError(Old, std::string("cannot remove: ") + std::strerror(errno));
        }
    }
}
