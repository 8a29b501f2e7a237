// GTiledMap.h -- what the importer keeps of a Tiled map, whichever file format it came from.
#ifndef WENDRAKE_TOOLS_IMPORT_GTILEDMAP_H
#define WENDRAKE_TOOLS_IMPORT_GTILEDMAP_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Tiled's global tile ids: 0 is an empty cell; the four high bits are flip and
// rotation flags; the rest minus a tileset's firstgid is the tile in that tileset.
constexpr std::uint32_t GidFlipHorizontal = 0x80000000u;
constexpr std::uint32_t GidFlipVertical = 0x40000000u;
constexpr std::uint32_t GidFlipDiagonal = 0x20000000u;
constexpr std::uint32_t GidRotateHex = 0x10000000u;
constexpr std::uint32_t GidFlagBits = GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal | GidRotateHex;

// One tileset, embedded in the map or read from its own file. Sizes in pixels.
struct GTiledTileset {
    std::string Name;
    std::string File;  ///< the file it was read from (the map or a .tsx/.tsj), for messages
    long long FirstGid = 1;
    long long TileWidth = 0, TileHeight = 0;
    long long Margin = 0, Spacing = 0;
    long long Columns = 0;    ///< 0 when the file does not say: worked out from the image
    long long TileCount = 0;  ///< 0 when the file does not say: worked out from the image
    std::string Image;        ///< image path, resolved against the file that names it; empty for an image collection
    bool HasTransparentColour = false;
    std::uint32_t TransparentColour = 0;     ///< 0xRRGGBB drawn as see-through in Tiled
    std::map<long long, std::string> Kinds;  ///< tile id in this tileset -> its "kind" property, as written
};

// One tile layer: Width x Height global tile ids, row-major.
struct GTiledLayer {
    std::string Name;
    long long Width = 0, Height = 0;  ///< tiles
    std::vector<std::uint32_t> Gids;
};

// The map: its grid in tiles, its tile size in pixels, its tile layers (group
// layers flattened, object and image layers dropped) and tilesets.
struct GTiledMap {
    std::string File;
    std::string Orientation = "orthogonal";
    long long Width = 0, Height = 0;          ///< tiles
    long long TileWidth = 0, TileHeight = 0;  ///< pixels
    bool Infinite = false;
    std::vector<GTiledLayer> Layers;
    std::vector<GTiledTileset> Tilesets;
};

#endif
