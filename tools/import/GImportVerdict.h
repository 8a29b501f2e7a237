// GImportVerdict.h -- whether the player can play an imported world: its start box and its reach walked as the checker walks them, and, where the world plays badly, the import that plays best, tried rather than guessed.
#ifndef WENDRAKE_TOOLS_IMPORT_GIMPORTVERDICT_H
#define WENDRAKE_TOOLS_IMPORT_GIMPORTVERDICT_H

#include <string>
#include <utility>
#include <vector>

#include "tools/import/tiled/GTiledFiles.h"
#include "tools/import/tiled/GTiledMap.h"
#include "tools/import/GWorld.h"
#include "tools/import/GWorldBuilder.h"

// The walk is the checker's (GBoxReach from the start box, on the world's
// cells as the game reads them). A world plays badly when the player cannot
// move from its start (its box on blocking ground, or with nowhere to go) or
// reaches less than Enough of the walkable ground. Then the map is built
// again at each larger scale at which its tiles are whole cells, and with
// --crop-to-start where a start object lies too far in to be honoured, and
// the one that plays best (the player moves, and reaches the most) is named;
// only for maps of up to MaxTriedSide tiles a side, whose worlds are built in
// moments.
class GImportVerdict {
public:
    // The player's walk over a world.
    struct Walk {
        bool StartFree = false;  ///< its box stands on open ground at the start
        bool Moves = false;      ///< and can get a tile or more away from it
        long long Walkable = 0;  ///< the world's walkable cells
        long long Reached = 0;   ///< of them, the cells the box touches
        long long Gaps = 0;      ///< gaps narrower than the player (GBoxReach::Gaps)
        long long Watched = 0;   ///< of the watched map tiles, those the box touches
        // Reached of Walkable, 0 to 1 (1 where nothing is walkable).
        double Share() const { return Walkable > 0 ? static_cast<double>(Reached) / static_cast<double>(Walkable) : 1.0; }
    };

    // The walk over `world`; `watch` are map tiles (the map's own tile
    // column and row) whose touching Watched counts; `gaps`, where given,
    // gets the map tile of each gap's first cell.
    static Walk WalkOf(const GWorld& world, const std::vector<std::pair<long long, long long>>& watch = {},
                       std::vector<std::pair<long long, long long>>* gaps = nullptr);

    // The verdict on `world`, which `map` built with `options`.
    struct Verdict {
        bool CannotMove = false;  ///< the player cannot move from its start
        std::string Sentence;     ///< what is wrong and what would help most; empty when the world plays
        Walk Played;              ///< the walk on `world`
    };
    // The verdict on `world`, which `map` built with `options`; with
    // `tryFixes` false, what is wrong without the other imports tried (the
    // maker page's quick import after each stroke of paint).
    static Verdict Of(const GTiledMap& map, const GWorldBuilder::Options& options, const GWorld& world,
                      const GTiledFiles& files = GTiledFiles::Disk(), bool tryFixes = true);

    static constexpr double Enough = 0.9;
    static constexpr long long MaxTriedSide = 400;
};

#endif
