// GStagedFolder.cpp -- all-or-nothing writing of a world's files, or a map's and its tileset image.
#include "support/GStagedFolder.h"

#include <sys/stat.h>
#include <unistd.h>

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

GStagedFolder::~GStagedFolder() {
    if (Committed) return;
    for (const Staged& File : Files) std::remove(File.Temporary.c_str());
    for (auto Made = MadeFolders.rbegin(); Made != MadeFolders.rend(); ++Made) {
        std::error_code Ignored;
        fs::remove(*Made, Ignored);  // only removes it when empty
    }
}

std::string GStagedFolder::PathOf(const std::string& name) const { return (fs::path(Folder) / name).string(); }

// Make the folders on the way (remembering which, to undo them) and a unique
// hidden file beside the final name, so the rename stays within one file system.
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
    std::string Template = (Parent / ("." + Final.stem().string() + ".new-XXXXXX" + Extension)).string();
    const int Descriptor = mkstemps(Template.data(), static_cast<int>(Extension.size()));
    if (Descriptor < 0) throw GToolError(Final.string(), std::string("cannot write: ") + std::strerror(errno));
    // Like any file the user makes, not mkstemps' owner-only permissions.
    const mode_t Mask = umask(0);
    umask(Mask);
    if (fchmod(Descriptor, 0666 & ~Mask) != 0) {
        // Owner-only is still a usable file.
    }
    close(Descriptor);
    Files.push_back({Template, Final.string()});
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

// Files go in in the order staged: staging the file that names the others
// (an area file) last means that renames stopping half-way never leave it
// naming a file that is not there yet.
void GStagedFolder::Commit() {
    // A folder in the way would stop the renames half-way: refuse before the first.
    for (const Staged& File : Files) {
        std::error_code Error;
        if (fs::is_directory(File.Final, Error)) throw GToolError(File.Final, "cannot write: it is a folder");
    }
    for (size_t I = 0; I < Files.size(); I++) {
        if (std::rename(Files[I].Temporary.c_str(), Files[I].Final.c_str()) != 0) {
            const std::string Reason = std::strerror(errno);
            for (size_t J = I; J < Files.size(); J++) std::remove(Files[J].Temporary.c_str());
            Committed = true;
            throw GToolError(Files[I].Final, "cannot write: " + Reason);
        }
    }
    Committed = true;
    for (const std::string& Old : Removals) {
        if (std::remove(Old.c_str()) != 0 && errno != ENOENT) {
            throw GToolError(Old, std::string("cannot remove: ") + std::strerror(errno));
        }
    }
}
