// GSourceRecord.h -- where an imported world's cells lie in the Tiled map they came from: the map's place in the world and the layer that decided each cell.
#ifndef WENDRAKE_TOOLS_COMMON_GSOURCERECORD_H
#define WENDRAKE_TOOLS_COMMON_GSOURCERECORD_H

#include <string>
#include <vector>

// The importer writes it beside the world it makes (GWorldLayout::SourceName,
// JSON) and the checker reads it, where it is there, to say where a finding
// about a cell lies in the map maker's own terms; the game never opens it.
// Positions are the Tiled map's tiles, (0, 0) at its top-left.
//
//   {"wendrake-source": 1, "map": "island.tmx", "size": 1, "left": 0, "top": 0,
//    "width": 40, "height": 30, "layers": ["sea", "beach", "collision"],
//    "cells": ["0011", ...]}
//
// "size" is the world's maps a side; "left" and "top" the world tile where
// the map begins; "width" and "height" the world tiles it covers; "cells"
// one string of "width" marks for each of "height" rows, one a world tile:
// the index in "layers" of the layer whose tile or shape decided the tile
// ('0' to '9', 'a' to 'z', 'A' to 'Z'), '.' for none (an empty cell) and '?'
// for a layer past the 62nd. A map whose tiles are larger than the game's
// (or drawn larger, at a scale) adds "tile-cells", the world tiles a side of
// one of its tiles; one left out from the start for the player's start adds
// "crop-left" and "crop-top", the map's tiles before its first one there. A
// record without them is of a map of the game's tiles, whole.
struct GSourceRecord {
    std::string Map;                      ///< the Tiled map's file name, without its folder
    int Size = 0;                         ///< maps a side of the world it was written for
    long long Left = 0, Top = 0;          ///< world tile of the map's first tile's top-left
    long long Width = 0, Height = 0;      ///< world tiles the map covers
    long long TileCells = 1;              ///< world tiles a side of one of the map's tiles
    long long CropLeft = 0, CropTop = 0;  ///< the map's tiles before the first one in the world
    std::vector<std::string> Layers;
    std::string Cells;  ///< Width x Height marks, row-major

    static constexpr int Version = 1;
    // The mark of layer `index` (-1: none).
    static char Mark(int index);

    // The record as JSON text.
    std::string Text() const;

    // `text` read back; false, with `why`, for anything but a record as Text
    // writes it (the importer's own, or one edited by hand).
    static bool Parse(const std::string& text, GSourceRecord& record, std::string& why);

    // Where world tile (x, y) lies in the map, in the map's own tiles; false
    // outside it. `layer` is empty where the record names none.
    bool Place(long long x, long long y, long long& mapX, long long& mapY, std::string& layer) const;
};

#endif
