// GTiledMap.h -- what the importer keeps of a Tiled map, whichever file format it came from.
#ifndef WENDRAKE_TOOLS_IMPORT_TILED_GTILEDMAP_H
#define WENDRAKE_TOOLS_IMPORT_TILED_GTILEDMAP_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/import/tiled/GLayerData.h"

// Tiled's global tile ids: 0 is an empty cell; the four high bits are flip and
// rotation flags; the rest minus a tileset's firstgid is the tile in that tileset.
constexpr std::uint32_t GidFlipHorizontal = 0x80000000u;
constexpr std::uint32_t GidFlipVertical = 0x40000000u;
constexpr std::uint32_t GidFlipDiagonal = 0x20000000u;  ///< x and y swapped, applied before the other two
constexpr std::uint32_t GidRotateHex = 0x10000000u;     ///< hexagonal maps only: means nothing on orthogonal ones
constexpr std::uint32_t GidFlagBits = GidFlipHorizontal | GidFlipVertical | GidFlipDiagonal | GidRotateHex;


// One object of an object layer, or of a tile's collision shapes, in pixels:
// of the map for a layer's objects, of the tile (its top-left at 0, 0) for a
// tile's. Tiled turns an object by Rotation degrees clockwise about (X, Y);
// a polygon's or polyline's Points are relative to (X, Y).
struct GTiledShape {
    enum class Type {
        Rectangle,  ///< X, Y its top-left, Width x Height (a tile object's too)
        Ellipse,    ///< the ellipse inside that rectangle
        Polygon,    ///< closed, Points
        Polyline,   ///< open, Points: a line, with no inside
        Point,      ///< a place, with no size (and a rectangle or ellipse of no size)
    };
    Type What = Type::Rectangle;
    double X = 0, Y = 0;
    double Width = 0, Height = 0;
    double Rotation = 0;  ///< degrees, clockwise
    std::vector<std::pair<double, double>> Points;
};

// An object layer named for collision ("collision", "collisions", "walls"):
// its shapes, moved by its own and its groups' offsets.
struct GTiledCollisionObjects {
    std::string Name;
    double OffsetX = 0, OffsetY = 0;  ///< pixels
    std::vector<GTiledShape> Shapes;  ///< rectangles, ellipses, polygons
    int Lines = 0;                    ///< polylines: a line covers no cell's centre
    int Points = 0;                   ///< points (but "start"), likewise
};

// An object layer of paint ("wendrake paint", as the maker page writes it):
// shapes that make the cells under them blocking or walkable, whatever the
// tiles, the collision layers and the collision objects say; moved by the
// layer's own and its groups' offsets.
struct GTiledPaint {
    struct Shape {
        GTiledShape Outline;
        bool Blocks = true;  ///< "blocks"; false for "walkable"
    };
    std::string Name;
    double OffsetX = 0, OffsetY = 0;  ///< pixels
    std::vector<Shape> Shapes;        ///< in the layer's order: a later shape decides where they overlap
    int Others = 0;                   ///< objects that are neither, or have no inside
};

// One tileset, embedded in the map or read from its own file. Sizes in pixels.
struct GTiledTileset {
    std::string Name;
    std::string File;  ///< the file it was read from (the map or a .tsx/.tsj), for messages
    long long FirstGid = 1;
    long long TileWidth = 0, TileHeight = 0;
    long long Margin = 0, Spacing = 0;
    long long Columns = 0;        ///< 0 when the file does not say: worked out from the image
    long long TileCount = 0;      ///< 0 when the file does not say: worked out from the image
    std::string Image;            ///< image path, resolved against the file that names it; empty for an image collection
    std::string ImageSource;      ///< the image path as File writes it, for messages
    std::string ObjectAlignment;  ///< where its tile objects are anchored ("bottomleft", "center", ...); empty: Tiled's default
    bool HasTransparentColour = false;
    std::uint32_t TransparentColour = 0;                   ///< 0xRRGGBB drawn as see-through in Tiled
    std::map<long long, std::string> Kinds;                ///< tile id in this tileset -> its "kind" property, as written
    std::map<long long, bool> Collides;                    ///< tile id -> its true or false "collides" (or "solid", ...) property
    std::map<long long, std::vector<GTiledShape>> Shapes;  ///< tile id -> the objects of its collision shapes
    std::map<long long, long long> FirstFrames;            ///< animated tile id -> the tile id of its first frame
};

// One tile layer: Width x Height global tile ids, row-major. Group layers are
// flattened: Visible and Opacity already include every group the layer is in.
// The reader decodes its data once, to refuse what does not decode and to
// count its cells, and keeps it as the file holds it: Gids decodes it again,
// so that only the layer in use is held decoded.
struct GTiledLayer {
    std::string Name;
    long long Width = 0, Height = 0;  ///< tiles
    bool Visible = true;
    double Opacity = 1.0;                          ///< 0 to 1
    bool Decoded = false;                          ///< false when the reader left the data alone (a size other than the map's)
    long long Cells = 0;                           ///< ids its data holds once Decoded (at most Width x Height + 1)
    std::shared_ptr<const GLayerData::Kept> Data;  ///< its data, once Decoded

    // Its Cells ids, row-major (none unless Decoded).
    std::vector<std::uint32_t> Gids() const { return Data ? Data->Decode() : std::vector<std::uint32_t>(); }
};

// An object named, typed or classed as a start ("start", "player start",
// "spawn", ...; GTiledLayers::IsStart), usually a point: where the player's
// box is to have its top-left corner when the game begins.
struct GTiledStart {
    std::string Layer;    ///< the object layer it is in
    double X = 0, Y = 0;  ///< map pixels
};

// A point object that is not a start, for a hint where the map has none.
struct GTiledPoint {
    std::string Name;
    std::string Layer;
    double X = 0, Y = 0;  ///< map pixels
};

// A tile object: one tile drawn anywhere, at any size, flipped or turned, as
// Tiled shows it over the layers below its object layer.
struct GTiledTileObject {
    std::uint32_t Gid = 0;         ///< its global tile id with the flip flags
    double X = 0, Y = 0;           ///< map pixels: its anchor (its tileset's object alignment)
    double Width = 0, Height = 0;  ///< map pixels; 0 for the tile's own size
    double Rotation = 0;           ///< degrees, clockwise about (X, Y)
};

// An object layer's visible tile objects, in the order Tiled draws them, and
// where it lies among the tile layers. The layer's and its groups' offsets are
// in X and Y already.
struct GTiledObjectLayer {
    std::string Name;
    size_t Above = 0;      ///< tile layers of GTiledMap::Layers drawn below it
    double Opacity = 1.0;  ///< 0 to 1, its groups' included
    std::vector<GTiledTileObject> Objects;
};

// The map: its grid in tiles, its tile size in pixels, its tile layers (group
// layers flattened, in drawing order, bottom first), tilesets, start objects,
// collision objects, paint, and a line for everything it holds that the game
// has no use for.
struct GTiledMap {
    // The largest side, in tiles, whose layers are read (the reader's
    // caller's bound: the game's largest world); bigger maps are refused
    // before any layer is decoded.
    long long MaxSide = 0;
    std::string File;
    std::string Orientation = "orthogonal";
    long long Width = 0, Height = 0;          ///< tiles
    long long TileWidth = 0, TileHeight = 0;  ///< pixels
    bool Infinite = false;
    std::vector<GTiledLayer> Layers;
    std::vector<GTiledTileset> Tilesets;
    std::vector<GTiledStart> Starts;
    std::vector<GTiledCollisionObjects> CollisionObjects;  ///< in drawing order
    std::vector<GTiledObjectLayer> ObjectLayers;           ///< the visible object layers holding tile objects, in drawing order
    long long OtherPoints = 0;                             ///< point objects that are not starts (outside collision layers)
    GTiledPoint FirstPoint;                                ///< the first of them
    std::vector<GTiledPaint> Paint;                        ///< in drawing order: a later layer decides where they overlap
    std::vector<std::string> Skipped;                      ///< "object layer \"things\" (3 objects): the game has no objects", ...

    // What reading it has taken so far, against GTiledLimits.
    long long DecodedCells = 0;  ///< cells of its decoded tile layers
    long long TilesetBytes = 0;  ///< bytes of the external tileset files read for it
};

#endif
