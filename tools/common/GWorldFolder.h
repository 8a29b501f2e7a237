// GWorldFolder.h -- what a map tool was given on its command line, a world folder or an area file, and the folder the area's paths are read from.
#ifndef WENDRAKE_TOOLS_COMMON_GWORLDFOLDER_H
#define WENDRAKE_TOOLS_COMMON_GWORLDFOLDER_H

#include <string>

// The game reads an area's paths against the folder it is started in, its
// world folder (GWorldLayout). A tool given:
//   - nothing: the working folder's world, ./Maps/test.area;
//   - a folder: the world in it, FOLDER/Maps/test.area;
//   - an area file in a world's Maps/ folder (FOLDER/Maps/NAME): that world;
//   - any other area file: the working folder is its world, as before.
// Enter() makes the world folder the working folder, so that the game's own
// loader reads the area exactly as the game started there would; Shown()
// turns a path as the game names it back into one the user can open from
// where the tool was started. What is plainly no world is refused before
// anything is read: a path through a file ("not a folder"), a folder that
// is not there ("no such folder": any missing path but an area file, one named
// .area or in a world's Maps/ folder), a folder with no area file, an area
// file that is a folder.
class GWorldFolder {
public:
    // `operand` as given; empty for none.
    explicit GWorldFolder(const std::string& operand);

    bool Refused() const { return !Why.empty(); }
    // Why, in one line without the tool's name ("my-world: no Maps/test.area here ...").
    const std::string& Refusal() const { return Why; }

    const std::string& Folder() const { return World; }   ///< "." for the working folder
    const std::string& Area() const { return AreaPath; }  ///< the area file, from the world folder

    // Make the world folder the working folder; false, with `why`, when it cannot be entered.
    bool Enter(std::string& why) const;

    // `path` as the game names it from the world folder ("./Maps/0-0.map"),
    // as the user names it from where the tool started ("my-world/Maps/0-0.map");
    // the area file as the user gave it.
    std::string Shown(const std::string& path) const;

    // A path the user gave (an output file), as it is to be opened once the
    // world folder is entered: as given where that is the working folder,
    // else made absolute from here (call it before Enter).
    std::string FromHere(const std::string& path) const;

private:
    std::string Given;     ///< the operand
    std::string World;     ///< the world folder
    std::string AreaPath;  ///< the area file, from World
    std::string AreaShown;
    std::string Why;
};

#endif
