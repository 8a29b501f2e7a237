// GWorldWriter.h -- writes a world folder the game plays (its area file, maps, tileset and sprite sheet) all or nothing.
#ifndef WENDRAKE_SUPPORT_GWORLDWRITER_H
#define WENDRAKE_SUPPORT_GWORLDWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "support/GStagedFolder.h"
#include "world/GTile.h"

// The one writer of worlds: the world generator, the importer, the benchmark
// worlds and the test fixtures all write through it, under GWorldLayout's
// names. Everything staged lives under a temporary name (GStagedFolder) until
// Commit, which stages the area file last and renames the lot, so that the
// area file never names a map that is not there yet. Destroyed without a
// Commit, it leaves the folder as it was. Failures are GToolErrors naming the
// file.
class GWorldWriter {
public:
    explicit GWorldWriter(const std::string& folder);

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
    // Remove `name` (relative to the folder) once the world is in place: a
    // file of the world being replaced that the new one does not cover.
    void StageRemoval(const std::string& name);

    // The area file of a world of `size` x `size` maps
    // (GWorldLayout::AreaText), then every file renamed into place.
    void Commit(int size);

    // The full path of `name` (relative to the folder).
    std::string PathOf(const std::string& name) const { return Files.PathOf(name); }

private:
    GStagedFolder Files;
};

#endif
