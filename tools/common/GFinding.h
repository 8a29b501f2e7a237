// GFinding.h -- one thing a tool found in a world's files: where (file, line, column, world tile), how bad, a stable code and the text for a map maker.
#ifndef WENDRAKE_TOOLS_COMMON_GFINDING_H
#define WENDRAKE_TOOLS_COMMON_GFINDING_H

#include <string>

// What a finding is about, for a program to tell findings apart without
// reading their text (the launcher, a page showing them). The names Code
// gives are stable: new codes are added, none is renamed.
enum class GFindingCode {
    // the area file
    AreaMissing,     ///< the area file does not open
    AreaEmpty,       ///< it names no tileset
    PathTooLong,     ///< a path the game refuses
    TilesetMissing,  ///< the tileset does not open
    TilesetNotBmp,   ///< it opens, but not as a BMP
    TilesetNarrow,   ///< narrower than one cell
    TilesetRagged,   ///< not whole cells
    SizeMissing,     ///< no Size: no maps
    SizeRefused,     ///< a Size the game refuses
    SizeNoMaps,      ///< Size 0 or less
    MapPathsNone,    ///< the file ends before the first map path
    MapPathsShort,   ///< too few map paths: the last one is loaded again
    MapNamedAgain,   ///< a map path named again
    MapMissing,      ///< a map does not open
    AreaExtraWords,  ///< words after the map paths
    // a map file
    CellMisread,     ///< a cell the game reads otherwise than written
    MapShort,        ///< fewer than 1600 cells
    MapLong,         ///< more than 1600 cells
    TilesEmpty,      ///< tiles of kind 0
    EmptyWithIndex,  ///< tiles of kind 0 with an index other than 0
    KindOdd,         ///< a kind other than 0, 1 and 2
    IndexOutside,    ///< an index outside the tileset
    // the world as the player walks it
    StartBlocked,       ///< blocking tiles under the start box
    FirstFrameOpen,     ///< the first-frame box is open ground
    EdgeOpen,           ///< the player walks out of the world here
    GroundUnreachable,  ///< walkable ground the player never touches
    GapNarrow,          ///< a gap narrower than the player
    GapsMore,           ///< the gaps not listed one by one
    // the sprite sheet
    SheetMissing,  ///< it does not open
    SheetNotBmp,   ///< it opens, but not as a BMP
    SheetSize,     ///< not the size of the game's grid
    // an imported world's record of its Tiled map (Maps/source.json)
    SourceUnreadable,  ///< not a record the checker reads
    SourceStale,       ///< written for a world of another size
    // the importer's own (wendrake-import), about the Tiled map as a whole
    ImportWarning,  ///< what the game shows otherwise than Tiled does
    ImportSkipped,  ///< what the map holds that the game has no use for
    ImportNote,     ///< how the map was placed, stacked and written
    ImportRefused,  ///< the map, or the folder, refused: nothing was written
    CannotMove,     ///< the world was written, but the player cannot move from its start
    PlaysBadly,     ///< the player reaches too little of the world's ground
    // the exporter's own (wendrake-export)
    ExportRefused,  ///< the world, or the output, refused: nothing was written
};

struct GFinding {
    enum Severity {
        Error,    ///< the game fails at start-up, or misreads a file
        Warning,  ///< what the game quietly does with odd data
        Note,     ///< what a tool did, for the map maker to know; counted neither way
    };

    std::string File;      ///< as the game names it (the path in the area file, or the area file as given)
    int Line = 1;          ///< 1-based; 0 where the finding is about the file as a whole (the importer's)
    int Column = 1;        ///< 1-based, a tab counting as one; 0 with Line 0
    bool HasTile = false;  ///< whether TileX, TileY name the world tile it is about
    int TileX = 0;         ///< world tile column (world pixels / 16)
    int TileY = 0;         ///< world tile row
    Severity Level = Warning;
    GFindingCode Code = GFindingCode::AreaMissing;
    std::string Text;  ///< the message, one line
    // Where the tile is in the Tiled map an imported world came from (its
    // record, GSourceRecord), in the map maker's terms.
    bool InTiled = false;    ///< whether the four below say
    std::string TiledMap;    ///< the Tiled map's file name
    std::string TiledLayer;  ///< the layer that decided the cell; empty where none did (an empty cell)
    int TiledX = 0;          ///< the Tiled map's tile column
    int TiledY = 0;          ///< its tile row

    // "file:line:column: error: text", as compilers print, then where that is
    // in the Tiled map ("(in Tiled: island.tmx, layer "sea", tile (3, 4))");
    // `file` in place of File where a caller shows another name for the same file.
    std::string Format() const { return Format(File); }
    std::string Format(const std::string& file) const;

    // The word for a severity ("error", "warning", "note").
    static const char* SeverityName(Severity level);
    // The stable name of a code ("cell-misread").
    static const char* Name(GFindingCode code);

    bool operator==(const GFinding& other) const;
};

#endif
