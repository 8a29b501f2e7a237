// GOutputFolder.h -- what the folder a world is imported into holds already: a world to replace, files the import would replace, a sprite sheet to keep.
#ifndef WENDRAKE_TOOLS_IMPORT_GOUTPUTFOLDER_H
#define WENDRAKE_TOOLS_IMPORT_GOUTPUTFOLDER_H

#include <string>
#include <vector>

// Names are relative to the folder, as the game resolves the paths of an
// area file run there ("Maps/0-0.map"). The old world's area file is read with
// the game's own reader (which never waits on a FIFO). What is at a name is
// looked at itself, never through a link: a link, a FIFO or a folder at a name
// the import writes is a file it would replace.
class GOutputFolder {
public:
    explicit GOutputFolder(const std::string& folder);

    bool HoldsWorld() const { return HasArea; }       ///< something is at Maps/test.area
    bool HasSprite() const { return SpritePresent; }  ///< Resource/ninja.bmp is (or links to) a regular file, which the game loads
    std::string AreaName() const;                     ///< the area file's path, with the folder

    // The old world's map files that lie in the folder's Maps/ (regular
    // files named *.map; nothing the area names elsewhere, through "..", an
    // absolute path or a link) and are not among `names`: what replacing the
    // world should remove, so that no map of it is left beside the new ones.
    std::vector<std::string> OldMapsBeyond(const std::vector<std::string>& names) const;

    // Which of `names` something is at already: what the import would replace.
    std::vector<std::string> Replaced(const std::vector<std::string>& names) const;

    // Why the import does not go ahead without --force, naming what it would
    // replace (`replaced`, from Replaced) and remove (`stale`); "" when
    // nothing would be replaced or removed.
    std::string Refusal(const std::vector<std::string>& replaced, const std::vector<std::string>& stale) const;

private:
    std::string Folder;
    bool HasArea = false;
    bool SpritePresent = false;
    std::vector<std::string> OldMaps;  ///< the old area's map files in Maps/, once each
};

#endif
