// GStagedFolder.cpp -- all-or-nothing writing of a world's files, or a map's and its tileset image.
#include "support/GStagedFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/GToolError.h"
#include "support/GBitmapWriter.h"
#include "support/GFiles.h"

namespace fs = std::filesystem;

GStagedFolder::GStagedFolder(const std::string& folder) : Folder(folder) {}

GStagedFolder::GStagedFolder(const std::string& folder, const std::string& scratch) : Folder(folder), Scratch(scratch) {}

GStagedFolder::~GStagedFolder() {
    if (Committed) return;
    for (const Staged& File : Files) unlink(File.Temporary.c_str());
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) {
        std::error_code Ignored;
        fs::remove(*Made, Ignored);  // only removes it when empty
    }
}

std::string GStagedFolder::PathOf(const std::string& name) const { return (fs::path(Folder) / name).string(); }

// Make the folders on the way (remembering which, to undo them) and a unique
// hidden file beside the final name (or in the scratch folder), so the
// rename stays within one file system.
std::string GStagedFolder::MakeTemporary(const std::string& name) {
    const fs::path Final = PathOf(name);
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
            throw GToolError(P->string(), "cannot make the folder: " + Error.message());
        }
        MadeFolders.push_back(P->string());
    }
    std::error_code Error;
    if (!Parent.empty() && !fs::is_directory(Parent, Error)) {
        throw GToolError(Parent.string(), "cannot write into it: not a folder");
    }
    // The temporary ends in the final name's extension, for writers that
    // choose the format by it (".world-tiles.new-XXXXXX.png").
    const std::string Extension = Final.extension().string();
    const fs::path Where = Scratch.empty() ? Parent : fs::path(Scratch);
    std::string Template = (Where / ("." + Final.stem().string() + ".new-XXXXXX" + Extension)).string();
    const int Descriptor = mkstemps(Template.data(), static_cast<int>(Extension.size()));
    if (Descriptor < 0) throw GToolError(Final.string(), std::string("cannot write: ") + std::strerror(errno));
    // Like any file the user makes, not mkstemps' owner-only permissions.
    const mode_t Mask = umask(0);
    umask(Mask);
    if (fchmod(Descriptor, 0666 & ~Mask) != 0) {
        // Owner-only is still a usable file.
    }
    close(Descriptor);
    Files.push_back({Template, Final.string(), "", false});
    return Template;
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
std::string Beside(const fs::path& final, const std::string& scratch, const char* kind, bool mkfile) {
    const std::string Extension = final.extension().string();
    const fs::path Where = scratch.empty() ? final.parent_path() : fs::path(scratch);
    std::string Template = (Where / ("." + final.stem().string() + "." + kind + "-XXXXXX" + Extension)).string();
    const int Descriptor = mkstemps(Template.data(), static_cast<int>(Extension.size()));
    if (Descriptor < 0) throw GToolError(final.string(), std::string("cannot write: ") + std::strerror(errno));
    close(Descriptor);
    if (!mkfile) unlink(Template.c_str());
    return Template;
}

bool Exists(const std::string& path) {
    struct stat Info;
    return lstat(path.c_str(), &Info) == 0;
}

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
        if (fs::is_directory(fs::symlink_status(File.Final, Error))) throw GToolError(File.Final, "cannot write: it is a folder");
    }
    Committed = true;
    for (Staged& File : Files) {
        try {
            if (Exists(File.Final)) {
                // A second name for the file it replaces (a link itself, never
                // its target), so that it can be put back.
                File.Backup = Beside(File.Final, Scratch, "old", false);
                if (linkat(AT_FDCWD, File.Final.c_str(), AT_FDCWD, File.Backup.c_str(), 0) != 0) {
                    File.Backup.clear();
                    throw GToolError(File.Final, std::string("cannot keep the file it replaces: ") + std::strerror(errno));
                }
            }
            if (std::rename(File.Temporary.c_str(), File.Final.c_str()) != 0) {
                throw GToolError(File.Final, std::string("cannot write: ") + std::strerror(errno));
            }
            File.Applied = true;
        } catch (const GToolError&) {
            if (!File.Backup.empty()) unlink(File.Backup.c_str());
            File.Backup.clear();
            for (const Staged& Left : Files) {
                if (!Left.Applied) unlink(Left.Temporary.c_str());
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
            std::rename(File->Backup.c_str(), File->Final.c_str());
        } else {
            std::remove(File->Final.c_str());
        }
        File->Backup.clear();
        File->Applied = false;
    }
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) {
        std::error_code Ignored;
        fs::remove(*Made, Ignored);  // only removes it when empty
    }
}

void GStagedFolder::Finish() {
    for (Staged& File : Files) {
        if (!File.Backup.empty()) unlink(File.Backup.c_str());
        File.Backup.clear();
    }
    for (const std::string& Old : Removals) {
        if (std::remove(Old.c_str()) != 0 && errno != ENOENT) {
            throw GToolError(Old, std::string("cannot remove: ") + std::strerror(errno));
        }
    }
}
