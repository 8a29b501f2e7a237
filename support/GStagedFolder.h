// GStagedFolder.h -- write files into a folder all or nothing: temporaries first, renamed only when all are written, the files they replace kept until all are in place.
#ifndef WENDRAKE_SUPPORT_GSTAGEDFOLDER_H
#define WENDRAKE_SUPPORT_GSTAGEDFOLDER_H

#include <cstdint>
#include <string>
#include <vector>

// Names are relative to the folder ("Maps/test.area"). Until Commit, every file
// lives under a hidden temporary name beside its final one, or in a scratch
// folder the caller gives; destroying the object without a Commit removes
// the temporaries and any folder it made.
// A commit that fails part of the way puts back every file it had replaced.
// Failures are GToolErrors naming the file.
class GStagedFolder {
public:
    explicit GStagedFolder(const std::string& folder);
    // Temporaries and backups in `scratch` (a folder of the caller's on the
    // same file system) instead of beside their files: a caller that marks
    // that folder as its own can remove what a killed run left by removing
    // it, and nothing of this class's ever lies among the user's files.
    GStagedFolder(const std::string& folder, const std::string& scratch);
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
    // Apply, then Finish.
    void Commit();

    // Rename every temporary to its final name, in the order staged, a file
    // already there first linked to a backup name beside it; when a rename
    // fails, every file renamed so far is put back as it was and the error
    // thrown. Nothing is removed yet.
    void Apply();
    // After Apply: put back every file as it was before it.
    void Undo();
    // After Apply: drop the backups, then make the removals.
    void Finish();

    // The full path of `name` inside the folder.
    std::string PathOf(const std::string& name) const;

    // Whether `name` (a file name, no folder) has the naming of this class's
    // temporaries and backups: ".STEM.new-XXXXXX.EXT" or ".STEM.old-XXXXXX.EXT".
    // A name alone proves nothing (a user's ".notes.new-draft1.txt" has it
    // too): nothing is ever removed for its name.
    static bool IsOwnName(const std::string& name);

private:
    std::string MakeTemporary(const std::string& name);

    struct Staged {
        std::string Temporary;
        std::string Final;
        std::string Backup;  ///< the file Final was, kept until Finish; "" when there was none
        bool Applied = false;
    };
    std::string Folder;
    std::string Scratch;  ///< where temporaries and backups go; "" for beside their files
    std::vector<Staged> Files;
    std::vector<std::string> Removals;
    std::vector<std::string> MadeFolders;  ///< made by us, deepest last
    bool Committed = false;
};

#endif
