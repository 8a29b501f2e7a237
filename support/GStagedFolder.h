// GStagedFolder.h -- write files into a folder all or nothing: temporaries first, renamed only when all are written.
#ifndef WENDRAKE_SUPPORT_GSTAGEDFOLDER_H
#define WENDRAKE_SUPPORT_GSTAGEDFOLDER_H

#include <cstdint>
#include <string>
#include <vector>

// Names are relative to the folder ("Maps/test.area"). Until Commit, every file
// lives under a hidden temporary name beside its final one; destroying the
// object without a Commit removes the temporaries and any folder it made.
// Failures are GToolErrors naming the file.
class GStagedFolder {
public:
    explicit GStagedFolder(const std::string& folder);
    ~GStagedFolder();
    GStagedFolder(const GStagedFolder&) = delete;
    GStagedFolder& operator=(const GStagedFolder&) = delete;

    // `bytes` as they are (text or not).
    void StageText(const std::string& name, const std::string& bytes);
    // A 24-bit BMP of w x h pixels given as 0xRRGGBB, row-major.
    void StageBitmap(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels);
    // A temporary for `name` that the caller writes itself (through a library
    // that takes a path); it is renamed with the rest.
    std::string StageFile(const std::string& name);
    // Remove `name` once every file is in place (a file of what is replaced
    // that the new files do not cover).
    void StageRemoval(const std::string& name);
    // Rename every temporary to its final name, in the order staged, then
    // make the removals.
    void Commit();

    // The full path of `name` inside the folder.
    std::string PathOf(const std::string& name) const;

private:
    std::string MakeTemporary(const std::string& name);

    struct Staged {
        std::string Temporary;
        std::string Final;
    };
    std::string Folder;
    std::vector<Staged> Files;
    std::vector<std::string> Removals;
    std::vector<std::string> MadeFolders;  ///< made by us, deepest last
    bool Committed = false;
};

#endif
