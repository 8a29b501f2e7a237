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
class GPlayFolder {
public:
    // The sprite sheet inside a world folder, as the game names it.
    static constexpr const char* SheetInWorld = GWorldLayout::SpriteSheetName;

    // `world` and `installedSheet` are absolute paths. False, with Error() set,
    // when the temporary folder cannot be made.
    bool Prepare(const std::string& world, const std::string& installedSheet);
    // Removes the temporary folder and its links (never what they point at).
    void Cleanup();

    // Where the game runs.
    const std::string& Path() const { return BorrowsSheet() ? Temp : World; }
    bool BorrowsSheet() const { return !Temp.empty(); }
    const std::string& WorldFolder() const { return World; }
    // The file a player knows for `path` as the game names it (relative to
    // Path(), "./" or not): in the world folder, or the installed sheet.
    std::string RealName(const std::string& path) const;
    const std::string& Error() const { return Why; }

private:
    std::string World;                     ///< the world folder
    std::string Sheet;                     ///< the installed sprite sheet
    std::string Temp;                      ///< the temporary folder; empty when the game runs in World
    std::unique_ptr<GTempDir> TempFolder;  ///< owns Temp
    std::string Why;
};

#endif
