// GPlayFolder.h -- the folder the game runs in for a world: the world's own, or a private one that borrows the installed sprite sheet.
#ifndef WENDRAKE_TOOLS_LAUNCHER_GPLAYFOLDER_H
#define WENDRAKE_TOOLS_LAUNCHER_GPLAYFOLDER_H

#include <memory>
#include <string>

#include "support/GTempDir.h"
#include "world/GWorldLayout.h"

// The game reads its area file and sprite sheet (GWorldLayout) from its
// working folder. A world folder with its own sprite sheet is used as it is. One
// without gets a temporary folder holding a symbolic link to each entry of
// the world folder and, in Resource/, to the installed sheet: the area's
// relative paths resolve as before, and nothing is written into the world.
// Only a path that climbs out of the world's top folder with ".." would lead
// elsewhere from there (into the temporary directory, where anyone may put
// files), so such a world is refused instead of played.
//
// The temporary folder is locked (flock) for as long as its launcher lives:
// one left behind by a launcher that was killed is unlocked, and the next
// launcher removes it.
class GPlayFolder {
public:
    // The sprite sheet inside a world folder, as the game names it.
    static constexpr const char* SheetInWorld = GWorldLayout::SpriteSheetName;
    // The temporary folders are named TempPrefix-XXXXXX, in GTempDir::Base().
    static constexpr const char* TempPrefix = "wendrake-play";

    GPlayFolder() = default;
    ~GPlayFolder();
    GPlayFolder(const GPlayFolder&) = delete;
    GPlayFolder& operator=(const GPlayFolder&) = delete;

    // `world` and `installedSheet` are absolute paths. False, with Error() set,
    // when the temporary folder cannot be made, or when the world's area file
    // names a path that would lead elsewhere from it (LeadsElsewhere). First
    // removes what killed launchers left behind (RemoveStale).
    bool Prepare(const std::string& world, const std::string& installedSheet);
    // Removes the temporary folder and its links (never what they point at).
    void Cleanup();

    // Removes every temporary folder of this naming in GTempDir::Base() that
    // this user owns and no running launcher holds; returns how many. Links
    // and other users' folders are left alone.
    static int RemoveStale();

    // Whether `path`, as an area file names it, resolves differently from a
    // temporary folder than from the world's own: a relative path that
    // climbs above the world's top folder with "..", or out of Resource/
    // where the world's Resource is a link (`resourceIsLink`). Anything that
    // first enters one of the world's own entries resolves the same, since
    // the temporary folder's entries link to them.
    static bool LeadsElsewhere(const std::string& path, bool resourceIsLink);

    // Where the game runs.
    const std::string& Path() const { return BorrowsSheet() ? Temp : World; }
    bool BorrowsSheet() const { return !Temp.empty(); }
    const std::string& WorldFolder() const { return World; }
    // The file a player knows for `path` as the game names it (relative to
    // Path(), "./" or not): in the world folder, or the installed sheet.
    std::string RealName(const std::string& path) const;
    const std::string& Error() const { return Why; }

private:
    bool AreaPathsStayInside();
    bool MakeTemp();

    std::string World;                     ///< the world folder
    std::string Sheet;                     ///< the installed sprite sheet
    std::string Temp;                      ///< the temporary folder; empty when the game runs in World
    std::unique_ptr<GTempDir> TempFolder;  ///< owns Temp
    int LockFd = -1;                       ///< Temp, open and locked while it is in use
    std::string Why;
};

#endif
