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
// "size" is the world's maps a side; "left" and "top" the world tile of the
// map's tile (0, 0); "cells" one string of "width" marks for each of
// "height" rows: the index in "layers" of the layer whose tile or shape
// decided the cell ('0' to '9', 'a' to 'z', 'A' to 'Z'), '.' for none (an
// empty cell) and '?' for a layer past the 62nd.
struct GSourceRecord {
    std::string Map;              ///< the Tiled map's file name, without its folder
    int Size = 0;                 ///< maps a side of the world it was written for
    long long Left = 0, Top = 0;  ///< world tile of the map's tile (0, 0)
    long long Width = 0, Height = 0;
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

    // Where world tile (x, y) lies in the map; false outside it. `layer` is
    // empty where the record names none.
    bool Place(long long x, long long y, long long& mapX, long long& mapY, std::string& layer) const;
};

#endif
