// GTiledExtension.cpp -- copying the extension into a fresh folder beside the old one, then swapping the two.
#include "tools/launcher/GTiledExtension.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/GFiles.h"
#include "support/GTempDir.h"
#include "tools/common/GWords.h"

namespace fs = std::filesystem;

namespace {

// The hidden folders of an install under way, beside FolderName.
const std::string NewPrefix = std::string(".") + GTiledExtension::FolderName + ".new";
const std::string OldPrefix = std::string(".") + GTiledExtension::FolderName + ".old";

bool Named(const std::string& name, const std::string& prefix) { return name.rfind(prefix + "-", 0) == 0; }

// Removes the folders earlier installs left behind (killed half-way); links
// and anything that is not a folder are left alone.
void RemoveLeftovers(const std::string& extensions) {
    std::error_code Error;
    for (fs::directory_iterator It(extensions, Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Name = It->path().filename().string();
        if (!Named(Name, NewPrefix) && !Named(Name, OldPrefix)) continue;
        std::error_code Ignored;
        if (It->is_directory(Ignored) && !It->is_symlink(Ignored)) fs::remove_all(It->path(), Ignored);
    }
}

// Copies the tree under `from` into the existing folder `to`: folders and
// regular files only, since the extension is nothing else.
bool CopyTree(const fs::path& from, const fs::path& to, std::string& why) {
    std::error_code Error;
    for (fs::directory_iterator It(from, Error), End; It != End; It.increment(Error)) {
        if (Error) break;
        const fs::path Target = to / It->path().filename();
        const fs::file_status Status = It->symlink_status(Error);
        if (Error) break;
        if (fs::is_directory(Status)) {
            if (!fs::create_directory(Target, Error) || !CopyTree(It->path(), Target, why)) {
                if (why.empty()) why = "cannot make " + Target.string() + ": " + Error.message();
                return false;
            }
        } else if (fs::is_regular_file(Status)) {
            const std::string Bytes = GFiles::Read(It->path().string());
            if (Bytes.size() != fs::file_size(It->path(), Error) || !GFiles::Write(Target.string(), Bytes)) {
                why = "cannot copy " + It->path().string() + " to " + Target.string();
                return false;
            }
        } else {
            why = It->path().string() + " is neither a file nor a folder";
            return false;
        }
    }
    if (Error) {
        why = "cannot read " + from.string() + ": " + Error.message();
        return false;
    }
    return true;
}

}  // namespace

std::string GTiledExtension::UserFolder(const char* xdgConfigHome, const char* home, std::string& why) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return (fs::path(xdgConfigHome) / "tiled" / "extensions").string();
    if (home != nullptr && home[0] != '\0') return (fs::path(home) / ".config" / "tiled" / "extensions").string();
    why = "neither XDG_CONFIG_HOME nor HOME is set, so there is no Tiled configuration folder to install into";
    return "";
}

bool GTiledExtension::Install(const std::string& source, const std::string& extensions, const std::string& tools,
                              std::string& why) {
    struct stat Info;
    const bool Missing = stat(source.c_str(), &Info) != 0;
    if (Missing || !S_ISDIR(Info.st_mode)) {
        why = "the extension is not where the game's files are: " + source + " is " +
              (Missing ? std::string(std::strerror(errno)) : "not a folder");
        return false;
    }
    const fs::path Installed = fs::path(extensions) / FolderName;
    if (lstat(Installed.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode)) {
        why = Installed.string() + " is " + (S_ISLNK(Info.st_mode) ? "a link" : "not a folder") +
              ": it is left as it is (remove it to install the extension there)";
        return false;
    }
    std::error_code Error;
    fs::create_directories(extensions, Error);
    if (Error) {
        why = "cannot make " + extensions + ": " + Error.message();
        return false;
    }
    RemoveLeftovers(extensions);

    GTempDir New(NewPrefix, extensions);
    if (New.Path().empty()) {
        why = "cannot make a folder in " + extensions + ": " + std::strerror(errno);
        return false;
    }
    if (!CopyTree(source, New.Path(), why)) return false;
    if (!GFiles::Write(New.File(SettingsName), "{\"tools\": " + GWords::JsonQuoted(tools) + "}\n")) {
        why = "cannot write " + New.File(SettingsName);
        return false;
    }

    // The old copy goes aside (into an empty folder of its own, which rename
    // replaces), the new one takes its name, and only then is the old removed.
    GTempDir Old(OldPrefix, extensions);
    const bool HadOne = lstat(Installed.c_str(), &Info) == 0;
    if (HadOne && (Old.Path().empty() || std::rename(Installed.c_str(), Old.Path().c_str()) != 0)) {
        why = "cannot move the installed copy " + Installed.string() + " aside: " + std::strerror(errno);
        return false;
    }
    if (std::rename(New.Path().c_str(), Installed.c_str()) != 0) {
        why = "cannot put the new copy in " + Installed.string() + ": " + std::strerror(errno);
        if (HadOne) std::rename(Old.Path().c_str(), Installed.c_str());
        return false;
    }
    return true;
}
