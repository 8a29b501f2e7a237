// GCellDiagnosis.h -- what the game makes of one map file's cells: the cells it misreads and why, a file short or long of cells, and the tiles of note.
#ifndef WENDRAKE_TOOLS_COMMON_GCELLDIAGNOSIS_H
#define WENDRAKE_TOOLS_COMMON_GCELLDIAGNOSIS_H

#include <map>
#include <string>
#include <vector>

#include "tools/common/GLoadTrace.h"
#include "world/GTile.h"

// The facts, without the words: the checker and the exporter each say what
// they mean for their own reader. Places are offsets in the map file; cells
// are numbered 0 to 1599 in reading order.
struct GCellDiagnosis {
    // A cell the game's reader cannot take whole, the start of a run of
    // cells it reads otherwise than written.
    struct Misread {
        long At = 0;          ///< where the cell at fault begins
        int Cell = 0;         ///< which cell that is
        std::string Written;  ///< the cell as written, for messages
        GTile Reads;          ///< what the game reads for it
        std::string Why;      ///< why, in a few words
        int EmptyAfter = 0;   ///< cells after it that therefore read as empty (0:0)
    };
    // How many tiles share something, and the first of them.
    struct Count {
        long At = -1;         ///< the first one's offset; -1 when there is none
        int Cell = 0;         ///< the first one's cell
        long long Tiles = 0;  ///< how many
    };

    std::vector<Misread> Misreads;  ///< in reading order
    int CellsBeforeEnd = -1;        ///< without a misread cell: the cells the file holds when it ends early; else -1
    long EndOfCells = 0;            ///< just after the file's last word
    int ExtraCells = 0;             ///< without a misread cell: words after the 1600 the game reads
    long ExtraAt = 0;               ///< where they start
    Count Empty;                    ///< kind 0 tiles read whole
    Count EmptyWithIndex;           ///< of those, the ones with an index other than 0
    std::map<int, Count> OddKinds;  ///< by kind: kinds other than 0, 1, 2
    std::map<int, Count> Outside;   ///< by index: tiles drawn by kind whose index is outside the tileset

    // The diagnosis of `file`, read with a tileset of `tilesetCells` cells (0
    // when there is none: no index is then outside it).
    static GCellDiagnosis Of(const GLoadTrace::MapFile& file, int tilesetCells);
};

#endif
