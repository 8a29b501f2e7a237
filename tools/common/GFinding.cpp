// GFinding.cpp -- a finding as one line of text, and the stable names of the codes.
#include "tools/common/GFinding.h"

#include "tools/common/GWords.h"

// Paths and cells come from the world's files: printed, they are made
// Printable, whatever any one message quoted.
std::string GFinding::Format(const std::string& file) const {
    // Stays empty for a finding without a place in Tiled. An empty TiledLayer drops only its own
    // part: map island.tmx and tile 3, 4 then give " (in Tiled: island.tmx, tile (3, 4))".
    std::string Where;
    if (InTiled) {
        Where = " (in Tiled: " + TiledMap + (TiledLayer.empty() ? "" : ", layer \"" + TiledLayer + "\"") + ", tile (" +
                std::to_string(TiledX) + ", " + std::to_string(TiledY) + "))";
    }
    // Where is joined to Text before Printable, so the Tiled map and layer names are covered by it
    // too. GFindings compares findings by this line, so a change to what it prints also changes
    // which findings count as the same.
    return GWords::Printable(file) + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " +
           SeverityName(Level) + ": " + GWords::Printable(Text + Where);
}

// Both the printed line and the JSON "severity" take their word from here. The result is a string
// literal, which the caller must not free.
const char* GFinding::SeverityName(GFinding::Severity level) {
    switch (level) {
    case Error: return "error";
    case Warning: return "warning";
    case Note: return "note";
    }
    // Reached only when the value matches no case above.
    return "warning";
}

// GFindingJson puts the name between quotes without escaping it, so a name must hold no quote,
// backslash or control character.
const char* GFinding::Name(GFindingCode code) {
    switch (code) {
    case GFindingCode::AreaMissing: return "area-missing";
    case GFindingCode::AreaEmpty: return "area-empty";
    case GFindingCode::PathTooLong: return "path-too-long";
    case GFindingCode::TilesetMissing: return "tileset-missing";
    case GFindingCode::TilesetNotBmp: return "tileset-not-bmp";
    case GFindingCode::TilesetNarrow: return "tileset-narrow";
    case GFindingCode::TilesetRagged: return "tileset-ragged";
    case GFindingCode::SizeMissing: return "size-missing";
    case GFindingCode::SizeRefused: return "size-refused";
    case GFindingCode::SizeNoMaps: return "size-no-maps";
    case GFindingCode::MapPathsNone: return "map-paths-none";
    case GFindingCode::MapPathsShort: return "map-paths-short";
    case GFindingCode::MapNamedAgain: return "map-named-again";
    case GFindingCode::MapMissing: return "map-missing";
    case GFindingCode::AreaExtraWords: return "area-extra-words";
    case GFindingCode::CellMisread: return "cell-misread";
    case GFindingCode::MapShort: return "map-short";
    case GFindingCode::MapLong: return "map-long";
    case GFindingCode::TilesEmpty: return "tiles-empty";
    case GFindingCode::EmptyWithIndex: return "empty-with-index";
    case GFindingCode::KindOdd: return "kind-odd";
    case GFindingCode::IndexOutside: return "index-outside";
    case GFindingCode::StartBlocked: return "start-blocked";
    case GFindingCode::FirstFrameOpen: return "first-frame-open";
    case GFindingCode::EdgeOpen: return "edge-open";
    case GFindingCode::GroundUnreachable: return "ground-unreachable";
    case GFindingCode::GapNarrow: return "gap-narrow";
    case GFindingCode::GapsMore: return "gaps-more";
    case GFindingCode::SheetMissing: return "sheet-missing";
    case GFindingCode::SheetNotBmp: return "sheet-not-bmp";
    case GFindingCode::SheetSize: return "sheet-size";
    case GFindingCode::SourceUnreadable: return "source-unreadable";
    case GFindingCode::SourceStale: return "source-stale";
    case GFindingCode::ImportWarning: return "import-warning";
    case GFindingCode::ImportSkipped: return "import-skipped";
    case GFindingCode::ImportNote: return "import-note";
    case GFindingCode::ImportRefused: return "import-refused";
    case GFindingCode::CannotMove: return "cannot-move";
    case GFindingCode::PlaysBadly: return "plays-badly";
    case GFindingCode::ExportRefused: return "export-refused";
    }
    // A code added to the enum but not to the switch ends up here, and programs reading the JSON
    // could not tell it from another such code.
    return "unknown";
}

// Stricter than the duplicate test in GFindings, which sees only the printed line: two findings
// that differ just in Code or in world tile are unequal here but print alike. TileX, TileY and the
// Tiled fields count even when HasTile or InTiled is false. A field added to the struct has to be
// added here as well.
bool GFinding::operator==(const GFinding& other) const {
    return File == other.File && Line == other.Line && Column == other.Column && HasTile == other.HasTile &&
           TileX == other.TileX && TileY == other.TileY && Level == other.Level && Code == other.Code &&
           Text == other.Text && InTiled == other.InTiled && TiledMap == other.TiledMap && TiledLayer == other.TiledLayer &&
           TiledX == other.TiledX && TiledY == other.TiledY;
}
