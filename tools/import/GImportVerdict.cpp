// GImportVerdict.cpp -- the start box and the reach of an imported world, the other scales and the crop tried, and the one sentence that says what would help.
#include "tools/import/GImportVerdict.h"

#include <cmath>

#include "analysis/GBoxReach.h"
#include "tools/import/GImportWords.h"
#include "support/GToolError.h"
#include "tools/common/GWords.h"
#include "world/GArea.h"
#include "world/GMapWriter.h"
#include "world/GWorldLayout.h"

namespace {

constexpr int StartX = GWorldLayout::StartX, StartY = GWorldLayout::StartY;  // world pixels

// "82 %": a share, rounded down so that a world short of Enough never reads as enough.
std::string Percent(double share) {
    return std::to_string(static_cast<long long>(std::floor(share * 100.0 + 1e-9))) + " %";
}

// One import the verdict tries.
struct Trial {
    int Scale = 1;
    bool Crop = false;
    GImportVerdict::Walk Walk;
};

// "at --scale 2", "with --crop-to-start", "at --scale 2 with --crop-to-start".
std::string Changes(const Trial& t, int scale, bool crop) {
    std::string Words;
    if (t.Scale != scale) Words = "at --scale " + std::to_string(t.Scale);
    if (t.Crop != crop) Words += std::string(Words.empty() ? "" : " ") + "with --crop-to-start";
    return Words;
}

// Whether `a` plays better than `b`: the player moves, then reaches more.
bool Better(const GImportVerdict::Walk& a, const GImportVerdict::Walk& b) {
    if (a.Moves != b.Moves) return a.Moves;
    return a.Moves && a.Share() > b.Share() + 1e-9;
}

}  // namespace

GImportVerdict::Walk GImportVerdict::WalkOf(const GWorld& world, const std::vector<std::pair<long long, long long>>& watch,
                                            std::vector<std::pair<long long, long long>>* gaps) {
    // The world as the game reads it, without its tileset: the walk asks only
    // the tiles' kinds.
    GArea Area;
    Area.Size = world.Size;
    const int Side = world.Size * MapTiles;
    for (int Row = 0; Row < world.Size; Row++) {
        for (int Column = 0; Column < world.Size; Column++) {
            GMap Map;
            Map.Tiles = GMapWriter::Cut(world.Cells, Side, Row, Column);
            Area.Maps.push_back(std::move(Map));
        }
    }
    Walk W;
    GBoxReach Reach;
    W.StartFree = Reach.Run(StartX, StartY, Area);
    W.Walkable = Reach.WalkableTiles();
    if (!W.StartFree) return W;
    W.Reached = Reach.TouchedTiles();
    for (const auto& [DX, DY] : {std::make_pair(TileSize, 0), std::make_pair(-TileSize, 0), std::make_pair(0, TileSize),
                                 std::make_pair(0, -TileSize)}) {
        W.Moves = W.Moves || Reach.Reaches(StartX + DX, StartY + DY);
    }
    const std::vector<GBoxReach::Gap> Found = Reach.Gaps();
    W.Gaps = static_cast<long long>(Found.size());
    const GPlacement& P = world.Placement;
    if (gaps != nullptr) {
        for (const GBoxReach::Gap& G : Found) {
            if (!P.Covers(G.Col, G.Row)) continue;
            long long Column = 0, Row = 0, SubX = 0, SubY = 0;
            P.TileOf(G.Col, G.Row, Column, Row, SubX, SubY);
            gaps->emplace_back(Column, Row);
        }
    }
    for (const auto& [Column, Row] : watch) {
        if (Column < P.CropLeft || Row < P.CropTop) continue;  // left out of this world
        const long long X0 = P.Left + (Column - P.CropLeft) * P.TileCells, Y0 = P.Top + (Row - P.CropTop) * P.TileCells;
        bool Touched = false;
        for (long long Y = Y0; Y < Y0 + P.TileCells && !Touched; Y++) {
            for (long long X = X0; X < X0 + P.TileCells && !Touched; X++) Touched = Reach.Touches(static_cast<int>(X), static_cast<int>(Y));
        }
        W.Watched += Touched;
    }
    return W;
}

GImportVerdict::Verdict GImportVerdict::Of(const GTiledMap& map, const GWorldBuilder::Options& options, const GWorld& world,
                                           const GTiledFiles& files, bool tryFixes) {
    Verdict V;
    std::vector<std::pair<long long, long long>> GapTiles;
    V.Played = WalkOf(world, {}, &GapTiles);
    const Walk& Now = V.Played;
    V.CannotMove = !Now.Moves;
    if (Now.Moves && Now.Share() >= Enough) return V;

    // What is wrong, in the player's words.
    const GPlacement& P = world.Placement;
    const std::string Box = std::to_string(GWorldLayout::PlayerFrameWidth) + " x " + std::to_string(GWorldLayout::PlayerFrameHeight);
    std::string Said;
    if (!Now.Moves) {
        std::string InTiled;
        const long long Col = StartX / TileSize, Row = StartY / TileSize;
        if (P.Covers(Col, Row)) {
            long long X = 0, Y = 0, SubX = 0, SubY = 0;
            P.TileOf(Col, Row, X, Y, SubX, SubY);
            InTiled = " (in Tiled: tile " + GImportWords::At(X, Y) + ")";
        }
        Said = "the player cannot move: its " + Box + " box begins at world (" + std::to_string(StartX) + ", " +
               std::to_string(StartY) + ")" + InTiled + (Now.StartFree ? " with no room to move" : " on blocking ground");
        if (P.HasStart && !P.StartHonoured) Said += ", short of the start object, which lies too far in to be honoured";
    } else {
        Said = "the player reaches only " + Percent(Now.Share()) + " of the walkable ground";
        if (Now.Gaps > 0) Said += ": its " + Box + " box does not fit through " + GWords::Plural(Now.Gaps, "gap", "gaps");
    }

    // The other imports, tried: each larger scale at which the map's tiles
    // are whole cells, and with --crop-to-start at any scale where the
    // start object lies too far in to be honoured.
    const bool Small = map.Width <= MaxTriedSide && map.Height <= MaxTriedSide;
    if (!tryFixes) {
        V.Sentence = Said;
        return V;
    }
    Trial Best;
    bool Found = false;
    for (int Scale = P.Scale; Small && Scale <= GPlacement::MaxScale; Scale++) {
        if (P.TilePixels * Scale % TileSize != 0) continue;
        std::vector<bool> Crops = {options.CropToStart};
        if (!options.CropToStart) {
            std::vector<std::string> Unused;
            try {
                const GPlacement There = GPlacement::Of(map, Scale, false, Unused, Unused);
                if (There.HasStart && !There.StartHonoured) Crops.push_back(true);
            } catch (const GToolError&) {
            }
        }
        for (const bool Crop : Crops) {
            if (Scale == P.Scale && Crop == options.CropToStart) continue;
            GWorldBuilder::Options Other = options;
            Other.Scale = Scale;
            Other.CropToStart = Crop;
            Trial T;
            T.Scale = Scale;
            T.Crop = Crop;
            try {
                T.Walk = WalkOf(GWorldBuilder::Build(map, Other, files), GapTiles);
            } catch (const GToolError&) {
                continue;  // too large for the game at that scale, say
            }
            if (Better(T.Walk, Found ? Best.Walk : Now)) {
                Best = T;
                Found = true;
            }
        }
    }
    if (Found) {
        std::string Through;
        if (Now.Moves && Now.Gaps > 0 && Best.Walk.Watched == Now.Gaps) {
            Through = Now.Gaps == 1 ? ", through the gap" : Now.Gaps == 2 ? ", through both gaps"
                                                                          : ", through all " + std::to_string(Now.Gaps) + " gaps";
        } else if (Now.Moves && Best.Walk.Watched > 0) {
            Through = ", through " + std::to_string(Best.Walk.Watched) + " of the " + std::to_string(Now.Gaps) + " gaps";
        }
        const std::string Reaches = Percent(Best.Walk.Share()) + " of the walkable ground is reachable" + Through;
        Said += "; " + Changes(Best, P.Scale, options.CropToStart) + ", " +
                (Best.Crop && !options.CropToStart ? "the player begins at the start object and " + Reaches : Reaches);
    } else if (!Small) {
        Said += "; other scales are tried on maps of up to " + std::to_string(MaxTriedSide) + " x " +
                std::to_string(MaxTriedSide) + " tiles only";
    } else {
        Said += Now.Moves ? "; no --scale or --crop-to-start the importer tried does better: give the passages room, "
                            "as the findings above say"
                          : "; no --scale or --crop-to-start the importer tried frees it: give the player room there, or put a "
                            "start object (a point named start) on open ground";
    }
    V.Sentence = Said;
    return V;
}
