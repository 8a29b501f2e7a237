// GWorldWriter.h -- writes a world folder the game plays (its area file, maps, tileset and sprite sheet) all or nothing, even across a crash.
#ifndef WENDRAKE_SUPPORT_GWORLDWRITER_H
#define WENDRAKE_SUPPORT_GWORLDWRITER_H

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/GStagedFolder.h"
#include "world/GTile.h"

// The one writer of worlds: the world generator, the importer, the benchmark
// worlds and the test fixtures all write through it, under GWorldLayout's
// names. One writer at a time per world: it holds the world folder's lock
// from its first staged file (or its Claim) until it is destroyed, and a
// second writer is refused while the first holds it.
//
// Everything it makes lies in one hidden work folder beside Maps/
// (".Maps.new-XXXXXX", the X's random), marked as the writer's by a file it
// makes inside first and holds a lock on while it works (MarkerName): the new
// Maps/ is written whole in it, with the old folder's other files carried
// over (linked, never copied), and exchanged with the old one in one rename
// at Commit: at every moment, a crash or a kill -9 included, Maps/ is the old
// world's or the new one's, never a mix. The sprite sheet, the one file
// outside Maps/, goes in just before (GStagedFolder, its temporaries in the
// work folder too), and is put back if the exchange fails. What a killed
// writer left is removed by the next writer of the folder, and only that: a
// work folder holding the marker that no live writer holds (or an empty one);
// no other name, however like the writer's own, is touched. Destroyed
// without a Commit, it leaves the folder as it was. A Maps/ or Resource/
// that is a link (which would have the world written into another folder) is
// refused. Failures are GToolErrors naming the file.
class GWorldWriter {
public:
    explicit GWorldWriter(const std::string& folder);
    ~GWorldWriter();
    GWorldWriter(const GWorldWriter&) = delete;
    GWorldWriter& operator=(const GWorldWriter&) = delete;

    // Map (row, column) of the world: its 1600 tiles, row-major, or its text
    // as given (for a map another writer made).
    void StageMap(int row, int column, const std::vector<GTile>& tiles);
    void StageMapText(int row, int column, const std::string& text);
    // Every map of a world of `size` x `size` maps held as one grid of
    // size x 40 tiles a side, row-major in world tiles.
    void StageMaps(const std::vector<GTile>& world, int size);
    // The tileset and the sprite sheet as 24-bit BMPs of w x h pixels given
    // as 0xRRGGBB, row-major; the sheet also as a file's bytes.
    void StageTileset(int w, int h, const std::vector<std::uint32_t>& rgb);
    void StageSpriteSheet(int w, int h, const std::vector<std::uint32_t>& rgb);
    void StageSpriteSheetBytes(const std::string& bytes);
    // An imported world's record of where its cells came from (GWorldLayout::SourceName).
    void StageSourceRecord(const std::string& text);
    // Leave `name` (relative to the folder, in Maps/) out of the new world: a
    // file of the world being replaced that the new one does not cover.
    void StageRemoval(const std::string& name);

    // The area file of a world of `size` x `size` maps
    // (GWorldLayout::AreaText), then the new world in place of the old.
    void Commit(int size);

    // The full path of `name` (relative to the folder) once committed.
    std::string PathOf(const std::string& name) const;

    // The refusals of a Maps/ that is a link or no folder, and (where a
    // sprite sheet is to be written) of a Resource/ that is a link, made
    // before anything is written, for callers that check first.
    static void CheckFolder(const std::string& folder, bool sprite);

    // Take the world folder's lock, so that no other writer writes into it
    // until this one is destroyed, and put back an old Maps/ that a writer
    // killed between its two renames had moved into its work folder (where
    // the two folders could not be exchanged in one). Nothing else changes,
    // so a caller that looks at the world first and then does not write (the
    // importer without --force) leaves the folder as it found it. A folder
    // that another writer holds is refused. A folder that is not there yet is
    // locked once the first file is staged (which calls this too).
    void Claim();

    // Whether `name` (in the world folder itself) has the naming of a
    // writer's work folder. The name alone proves nothing: only a folder
    // that also holds the marker is ever removed.
    static bool IsOwnFolderName(const std::string& name);
    // The file that marks a work folder as a writer's, made in it first.
    static constexpr const char* MarkerName = ".wendrake-writer";

private:
    // The new Maps/ folder, made on first use; the path of `name` in it.
    std::string InNewMaps(const std::string& name);
    void Prepare();
    GStagedFolder& SpriteFolder();
    void CarryOver(const std::string& from, const std::string& to, const std::string& relative);
    void Exchange();

    std::string Folder;
    std::intptr_t FolderLock = -1;          ///< the world folder's lock (an open descriptor), once claimed
    std::intptr_t MarkerLock = -1;          ///< the work folder's marker, held while this writer lives
    std::string Work;                       ///< the work folder
    std::string NewMaps;                    ///< the new Maps/, in the work folder
    std::set<std::string> Written;          ///< names in it, relative to the world folder ("Maps/0-0.map")
    std::set<std::string> Left;             ///< old names not carried over
    std::unique_ptr<GStagedFolder> Sprite;  ///< Resource/ninja.bmp, staged in the work folder
    bool SpriteStaged = false;
    std::vector<std::string> MadeFolders;  ///< the world folder and those on the way to it, made here (deepest last)
    bool Prepared = false;
    bool Committed = false;
};

#endif
