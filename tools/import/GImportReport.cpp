// GImportReport.cpp -- the importer's warnings and notes about the cells it stacked and the map's place.
#include "tools/import/GImportReport.h"

#include "tools/import/GImportWords.h"
#include "tools/common/GWords.h"

void GImportReport::Tally::Add(long long x, long long y, const std::string& layer) {
    if (Count++ == 0) {
        X = x;
        Y = y;
        Layer = layer;
    }
}

void GImportReport::Warnings(std::vector<std::string>& out) const {
    const std::string Visible = "in every drawn layer";
    if (BlockingCells == 0) {
        out.push_back(
            "nothing in the map blocks: the player walks everywhere, over water and through walls; mark what "
            "blocks in Tiled with collision shapes on its tiles (the Tile Collision Editor), a tile property "
            "\"collides\" set to true, a tile property \"kind\" of 2, a tile layer named \"collision\", or "
            "rectangles and polygons in an object layer named \"collision\"");
    }
    if (BlockedEmpty.Count > 0) {
        out.push_back(GWords::Plural(BlockedEmpty.Count, "cell is", "cells are") + " blocking in \"collision\" but empty " +
                      Visible + ", the first at " + GImportWords::At(BlockedEmpty.X, BlockedEmpty.Y) +
                      "; the game draws tileset cell 0 there");
    }
    if (Empty.Count > 0) {
        out.push_back(GWords::Plural(Empty.Count, "cell is", "cells are") + " empty " + Visible + " (kind 0), the first at " +
                      GImportWords::At(Empty.X, Empty.Y) +
                      "; the game never clears the screen, so an empty cell shows whatever was drawn "
                      "there before: give every cell a tile");
    }
    if (OnlyKindZero.Count > 0) {
        out.push_back(GWords::Plural(OnlyKindZero.Count, "cell holds", "cells hold") + " only tiles of kind 0, the first at " +
                      GImportWords::At(OnlyKindZero.X, OnlyKindZero.Y) +
                      "; the game does not draw them and shows whatever was drawn there before");
    }
    PartlyCoveredWarning(out);
    if (Animated.Count > 0) {
        out.push_back(GWords::Plural(Animated.Count, "cell shows an animated tile", "cells show animated tiles") +
                      ", the first at " + GImportWords::At(Animated.X, Animated.Y) + " of layer " +
                      GWords::Quoted(Animated.Layer) + "; the game draws each one's first frame, still");
    }
}

void GImportReport::PartlyCoveredWarning(std::vector<std::string>& out) const {
    if (PartlyCovered.Count == 0) return;
    out.push_back(GWords::Plural(PartlyCovered.Count, "tile blocks", "tiles block") +
                  " by collision shapes that cover only part of it, the first " + PartlyCoveredTile + " at " +
                  GImportWords::At(PartlyCovered.X, PartlyCovered.Y) +
                  ": the game blocks the whole tile, so the player stops at the tile's edge, not at the shape");
}

void GImportReport::Notes(const GPlacement& placement, long long fillGid, std::vector<std::string>& out) const {
    if (Composites > 0) {
        out.push_back("made " + GWords::Plural(Composites, "composite cell", "composite cells") +
                      " for the stacked, flipped or see-through tiles of " + GWords::Plural(CompositeCells, "cell", "cells"));
    }
    if (placement.TileCells != 1 || placement.Scale != 1) {
        const std::string Cells = std::to_string(placement.TileCells), Scale = std::to_string(placement.Scale);
        const std::string Tiles = "each of the map's " + std::to_string(placement.TilePixels) + " x " +
                                  std::to_string(placement.TilePixels) + " pixel tiles is " + Cells + " x " + Cells +
                                  " of the game's cells";
        out.push_back(placement.Scale == 1 ? Tiles : "drew each map pixel as " + Scale + " x " + Scale + " (--scale " + Scale + "): " + Tiles);
    }
    if (placement.Padded()) {
        out.push_back("placed the " + std::to_string(placement.Columns()) + " x " + std::to_string(placement.Rows()) +
                      " tile map at world tile " + GImportWords::At(placement.Left, placement.Top) + " of " +
                      std::to_string(placement.Size) + " x " + std::to_string(placement.Size) + " maps; the rest is blocking " +
                      (fillGid != 0 ? "tile " + std::to_string(fillGid) : std::string("and continues the map's edges")));
    }
    if (RingClosed > 0) {
        std::string Empties;
        if (RingEmpty > 0) {
            Empties = "; " + GWords::Plural(RingEmpty, "empty one is", "empty ones are") + " drawn as " +
                      (fillGid != 0 ? "tile " + std::to_string(fillGid) : std::string("a dark cell"));
        }
        out.push_back("closed the world's edge: " + GWords::Plural(RingClosed, "cell", "cells") +
                      " of its outermost ring made blocking, their pictures unchanged" + Empties +
                      " (--open-edges keeps them as drawn)");
    }
    if (FirstFrameClosed > 0) {
        out.push_back("closed the first map's top row and left column for the first frame: " +
                      GWords::Plural(FirstFrameClosed, "cell", "cells") +
                      " made blocking, their pictures unchanged, so that an arrow held through a start-up of up to 20 s cannot "
                      "carry the player off with the game's very first movement test, which is made around the top-left corner "
                      "(as in a closed world)");
    }
}
