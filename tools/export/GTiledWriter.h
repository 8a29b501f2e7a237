// GTiledWriter.h -- the text of a Tiled map (JSON .tmj or XML .tmx) of a whole world: one embedded tileset with its blocking tiles' collision shapes, a ground layer, the paint where a cell blocks though its tile does not, the start.
#ifndef WENDRAKE_TOOLS_EXPORT_GTILEDWRITER_H
#define WENDRAKE_TOOLS_EXPORT_GTILEDWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// What the map holds: an orthogonal map of Side x Side tiles of 16 x 16
// pixels, CSV layer data, Tiled's global tile ids (0 an empty cell, tile id
// + 1 otherwise). The bytes are the same on every run for the same world.
struct GTiledExport {
    int Side = 0;                         ///< tiles per side
    std::string TilesetName;              ///< shown in Tiled
    std::string Image;                    ///< the tileset image, relative to the map file
    int ImageWidth = 0, ImageHeight = 0;  ///< pixels, multiples of 16
    int Columns = 0, TileCount = 0;       ///< the tileset's grid
    std::vector<int> BlockingTiles;       ///< tile ids given the property kind = 2 and a full-tile collision rectangle, ascending
    std::vector<std::uint32_t> Ground;    ///< Side x Side ids, row-major
    std::vector<char> Blocks;             ///< Side x Side, non-zero where a cell blocks though its tile does not
    int StartX = 0, StartY = 0;           ///< map pixels of the point object "start"
};

// The cells that block though their tile does not are "blocks" rectangles
// on an object layer of paint ("wendrake paint", which the importer reads
// and the maker page writes): each row's runs, a run carried down while the
// rows below repeat it.
class GTiledWriter {
public:
    static std::string Json(const GTiledExport& map);
    static std::string Tmx(const GTiledExport& map);

    static constexpr const char* PaintLayer = "wendrake paint";
};

#endif
