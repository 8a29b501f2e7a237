// GAreaCheck.cpp -- every check the map maker is told about, in the order the game reads its files.
#include "GAreaCheck.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "entity/GPlayer.h"
#include "platform/GSurface.h"
#include "tools/common/GBoxReach.h"
#include "view/GCamera.h"
#include "world/GArea.h"
#include "world/GAreaReader.h"
#include "world/GMap.h"
#include "world/GMapReader.h"
#include "tools/common/GWords.h"

namespace {

const std::string ExitsAtStart = "the game will exit with status 255 at start-up";
const std::string TooLongPath = "path longer than " + std::to_string(GArea::MaxPathLength) +
                                " characters: the game refuses it and will exit with status 255 at start-up";

// The player's frame (and so its collision box) in pixels, and the sheet's layout.
constexpr int PlayerWidth = GWorldLayout::PlayerFrameWidth;    // pixels
constexpr int PlayerHeight = GWorldLayout::PlayerFrameHeight;  // pixels
constexpr int SheetColumns = GWorldLayout::SheetColumns;
constexpr int SheetRows = GWorldLayout::SheetRows;

// "64 x 75 pixels": the player's frame, as the findings name it.
std::string FrameSize() { return std::to_string(PlayerWidth) + " x " + std::to_string(PlayerHeight) + " pixels"; }
std::string WorldPoint(int x, int y) { return "world (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The player's box at the start, world pixels.
constexpr int StartX = GWorldLayout::StartX, StartY = GWorldLayout::StartY;
// Gaps listed one by one; the rest are summed up in one line.
constexpr size_t MaxGapFindings = 20;

bool CanOpen(const std::string& path) {
    std::FILE* F = std::fopen(path.c_str(), "rb");
    if (F == nullptr) return false;
    std::fclose(F);
    return true;
}

}  // namespace

void GAreaCheck::Report(const std::string& file, const GSourceText* text, long offset, bool error,
                        const std::string& message) {
    const int Line = text != nullptr ? text->Line(offset) : 1;
    const int Column = text != nullptr ? text->Column(offset) : 1;
    const std::string Text = file + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " +
                             (error ? "error: " : "warning: ") + message;
    if (!Seen.insert(Text).second) return;
    Lines.push_back(Text);
    (error ? ErrorCount : WarningCount)++;
}

void GAreaCheck::Run(const std::string& areaFile) {
    AreaFile = areaFile;
    AreaText = std::make_unique<GSourceText>(areaFile);
    Area.Load(areaFile.c_str(), this);
    Area.Cleanup();  // the findings are all made; the area was the checker's own
    CheckSpriteSheet();
}

// ---- the area's loading, as GArea::Load reports it ----

void GAreaCheck::AreaFileMissing() {
    Report(AreaFile, nullptr, 0, true, "cannot open the area file: " + ExitsAtStart);
}

void GAreaCheck::TilesetPathRead(const GAreaReader& reader, GAreaReader::PathResult result, const char*) {
    TilesetAt = AreaText->SkipSpace(reader.ScanStart());
    if (result == GAreaReader::PathMissing) {
        Report(AreaFile, AreaText.get(), TilesetAt, true, "the area file is empty: it names no tileset; " + ExitsAtStart);
    } else if (result == GAreaReader::PathTooLong) {
        Report(AreaFile, AreaText.get(), TilesetAt, true, TooLongPath);
    }
}

void GAreaCheck::TilesetLoaded(const char* path, const SDL_Surface* tileset, bool accepted) {
    const std::string Path = path;
    if (tileset == nullptr) {
        // A UTF-8 byte-order mark, which some editors put at the start of a
        // file, is read as part of the first word.
        const std::string Bom = "\xEF\xBB\xBF";
        const bool WithBom = Path.compare(0, Bom.size(), Bom) == 0;
        const std::string Shown = WithBom ? Path.substr(Bom.size()) : Path;
        const std::string Note = WithBom ? " (the area file starts with a UTF-8 byte-order mark, which the game reads "
                                           "as part of this path: save the file without it)"
                                         : "";
        Report(AreaFile, AreaText.get(), TilesetAt, true,
               (CanOpen(Path) ? "cannot load the tileset " + GWords::Quoted(Shown) + " as a BMP" + Note + ": "
                              : "cannot open the tileset " + GWords::Quoted(Shown) + Note + ": ") +
                   ExitsAtStart);
        return;
    }
    const int W = tileset->w;
    const int H = tileset->h;
    if (!accepted) {
        Report(AreaFile, AreaText.get(), TilesetAt, true,
               "the tileset " + GWords::Quoted(Path) + " is " + std::to_string(W) + " pixels wide, narrower than one " +
                   std::to_string(TileSize) + "-pixel cell: " + ExitsAtStart);
        return;
    }
    if (W % TileSize != 0 || H % TileSize != 0) {
        std::string Effects;
        if (W % TileSize != 0) Effects = "its right " + GWords::Plural(W % TileSize, "pixel is", "pixels are") + " never drawn";
        if (H % TileSize != 0) {
            if (!Effects.empty()) Effects += " and ";
            Effects += "its last row of cells is " + std::to_string(H % TileSize) +
                       " pixels high, so tiles drawn from it are cut short";
        }
        Report(AreaFile, AreaText.get(), TilesetAt, false,
               "the tileset " + GWords::Quoted(Path) + " is " + std::to_string(W) + " x " + std::to_string(H) +
                   " pixels, not a multiple of " + std::to_string(TileSize) + ": " + Effects);
    }
    TilesetCells = GMap::TilesetCells(tileset);
}

void GAreaCheck::SizeRead(const GAreaReader& reader, bool read, long long value, bool accepted) {
    const GSourceText& Text = *AreaText;
    const long SizeAt = Text.SkipSpace(reader.ScanStart());
    if (!read) {
        // The area keeps the Size it had: 0, as the game starts.
        const std::string There = Text.WordAt(SizeAt);
        Report(AreaFile, &Text, SizeAt, true,
               std::string("Size is missing") +
                   (There.empty() ? " (the file ends here)" : " (" + GWords::Quoted(There) + " is not a number)") +
                   ": the area has no maps and the game starts in an empty world");
        NoMaps = true;
    } else if (!accepted) {
        Report(AreaFile, &Text, SizeAt, true,
               "Size " + std::to_string(value) + " is outside what the game accepts (at most " +
                   std::to_string(GArea::MaxSize) + "): " + ExitsAtStart);
    } else if (value <= 0) {
        Report(AreaFile, &Text, SizeAt, true,
               "Size " + std::to_string(value) + ": the area has no maps and the game starts in an empty world");
        NoMaps = true;
    } else {
        Size = static_cast<int>(value);
        LastPathAt = SizeAt;
    }
}

void GAreaCheck::MapPathRead(const GAreaReader& reader, int id, GAreaReader::PathResult result, const char* path) {
    const long PathAt = AreaText->SkipSpace(reader.ScanStart());
    if (result == GAreaReader::PathMissing) {
        Report(AreaFile, AreaText.get(), PathAt, true,
               "the area file ends before its first map path (Size " + std::to_string(Size) + " needs " +
                   std::to_string(Size * Size) + "): " + ExitsAtStart);
    } else if (result == GAreaReader::PathTooLong) {
        Report(AreaFile, AreaText.get(), PathAt, true, TooLongPath);
    } else if (result == GAreaReader::PathReused && PathsRead == id) {
        const int Missing = Size * Size - PathsRead;
        Report(AreaFile, AreaText.get(), LastPathAt, true,
               "only " + GWords::Plural(PathsRead, "map path", "map paths") + " where Size " + std::to_string(Size) +
                   " needs " + std::to_string(Size * Size) + ": the game loads " + GWords::Quoted(path) + " again for the other " +
                   GWords::Plural(Missing, "map", "maps"));
    } else if (result == GAreaReader::PathRead) {
        PathsRead++;
        LastPathAt = PathAt;
    }
}

// Each map file is checked once, however many times the area names it.
void GAreaCheck::MapLoaded(int, const char* path, const GMap* map) {
    if (map == nullptr) {
        if (Unopened.insert(path).second) {
            Report(AreaFile, AreaText.get(), LastPathAt, true, "cannot open the map " + GWords::Quoted(path) + ": " + ExitsAtStart);
        }
        MapOfId.push_back(nullptr);
        return;
    }
    auto Found = Files.find(path);
    if (Found == Files.end()) {
        MapFile& File = Files[path];
        File.Path = path;
        File.Text = std::make_unique<GSourceText>(path);
        CheckCells(File, *map);
        Found = Files.find(path);
    }
    MapOfId.push_back(&Found->second);
}

void GAreaCheck::AreaRead(const GAreaReader& reader, bool) {
    if (NoMaps) return;
    const GSourceText& Text = *AreaText;
    const long After = Text.SkipSpace(reader.ScanEnd());
    if (After < Text.Size()) {
        const int Extra = Text.WordsFrom(After);
        Report(AreaFile, &Text, After, false,
               GWords::Plural(Extra, "word", "words") + " after the " + std::to_string(Size * Size) + " map paths Size " +
                   std::to_string(Size) + " needs: the game ignores " + (Extra == 1 ? "it" : "them"));
    }
    CheckStartBoxes();
    CheckReach();
}

// Follows the game's reader cell by cell. A cell the reader cannot take whole
// starts a run of misread cells: every later scan that gets no further than
// the same character reads (0, 0), and so does every scan at the end of the
// file. The tiles counted are the game's own (`loaded`); the reader only
// says where each cell lies and how its scan went.
void GAreaCheck::CheckCells(MapFile& map, const GMap& loaded) {
    const GSourceText& Text = *map.Text;
    struct Pending {
        long At;
        bool Error;
        std::string Message;
    };
    std::vector<Pending> Found;

    struct Misread {
        long At;
        std::string Cell;
        std::string Reads;
        std::string Why;
        int EmptyAfter;
    };
    std::vector<Misread> Misreads;
    bool InRun = false;
    int CellsBeforeEnd = -1;  // cells read before the file ran out, when none was misread

    // Whether the scan from `from` to `to` read a colon and then whitespace.
    auto ColonThenSpace = [&Text](long from, long to) {
        for (long I = from; I < to; I++) {
            if (Text.At(I) == ':') return I + 1 < to && std::isspace(Text.At(I + 1));
        }
        return false;
    };

    // Empty tiles as written (kind 0 read whole; misread ones are reported
    // as such): the first one's offset, and how many.
    long FirstEmptyAt = -1;
    int EmptyTiles = 0;

    GMapReader Reader(true);
    Reader.Open(map.Path.c_str());
    GTile Tile;
    GTile Previous;
    long PreviousStart = 0, PreviousEnd = 0;
    while (Reader.Next(Tile)) {
        const int Result = Reader.ScanResult();
        const long Start = Text.SkipSpace(Reader.ScanStart());
        const long End = Reader.ScanEnd();
        map.CellStarts.push_back(Start);
        if (Result == 2 && Tile.IsEmpty() && EmptyTiles++ == 0) FirstEmptyAt = Start;

        if (Result == 2) {
            InRun = false;
        } else if (Result == EOF) {
            if (InRun) Misreads.back().EmptyAfter++;
            else if (CellsBeforeEnd < 0 && Misreads.empty()) CellsBeforeEnd = Reader.CellsRead() - 1;
        } else if (InRun && Result == 0 && End == Start) {
            Misreads.back().EmptyAfter++;
        } else if (Result == 0 && Text.At(Start) == ':' && Reader.CellsRead() > 1 &&
                   ColonThenSpace(PreviousStart, PreviousEnd)) {
            // The cell before ended in its colon ("5:"): "%d" skipped the space
            // after it and took this cell's index as that cell's kind, and
            // this cell's colon is where reading stops. The fault is there.
            Misread M;
            M.At = PreviousStart;
            M.Cell = Text.WordAt(PreviousStart);
            M.Reads = std::to_string(Previous.TileIndex) + ":" + std::to_string(Previous.TileKind);
            M.Why = "no kind after the colon: the game takes the next cell's index for it";
            M.EmptyAfter = 1;  // this cell
            Misreads.push_back(M);
            InRun = true;
        } else {
            Misread M;
            M.At = Start;
            M.Reads = std::to_string(Tile.TileIndex) + ":" + std::to_string(Tile.TileKind);
            const bool SpaceBeforeColon = Text.At(Text.SkipSpace(End)) == ':' && End < Text.Size();
            if (Result == 0) M.Why = "not a number";
            else if (Text.At(End - 1) == ':' || Text.WordAt(Start).find(':') != std::string::npos)
                M.Why = "the kind after the colon is not a number";
            else if (SpaceBeforeColon) M.Why = "a space before the colon";
            else M.Why = "no colon after the tile index";
            // The cell as written: with a space before its colon it runs on
            // into the next word; otherwise it is its own word.
            M.Cell = Result != 0 && SpaceBeforeColon ? Text.Between(Start, Text.WordEnd(Text.SkipSpace(End)))
                                                     : Text.WordAt(Start);
            M.EmptyAfter = 0;
            Misreads.push_back(M);
            InRun = true;
        }
        Previous = Tile;
        PreviousStart = Start;
        PreviousEnd = End;
    }

    for (const Misread& M : Misreads) {
        std::string Message = "cell " + GWords::Quoted(M.Cell) + " is misread as " + M.Reads + " (" + M.Why + ")";
        if (M.EmptyAfter > 0) {
            Message += "; the game reads the " + GWords::Plural(M.EmptyAfter, "cell", "cells") + " after it as empty (0:0)";
        }
        Found.push_back({M.At, true, Message});
    }
    if (Misreads.empty() && CellsBeforeEnd >= 0) {
        const int Missing = GMapReader::CellCount - CellsBeforeEnd;
        Found.push_back({Text.EndOfWords(), false,
                         "the map has " + GWords::Plural(CellsBeforeEnd, "cell", "cells") + ", fewer than " + std::to_string(GMapReader::CellCount) + ": the game reads the last " +
                             std::to_string(Missing) + " as empty (0:0)"});
    }
    if (Misreads.empty() && CellsBeforeEnd < 0) {
        const long After = Text.SkipSpace(Reader.Offset());
        if (After < Text.Size()) {
            const int Extra = Text.WordsFrom(After);
            Found.push_back({After, false,
                             "the map has " + std::to_string(GMapReader::CellCount + Extra) +
                                 " cells, more than " + std::to_string(GMapReader::CellCount) + ": the game ignores the last " + std::to_string(Extra)});
        }
    }

    if (EmptyTiles > 0) {
        Found.push_back({FirstEmptyAt, false,
                         GWords::Plural(EmptyTiles, "tile", "tiles") + " of this map " + (EmptyTiles == 1 ? "is" : "are") +
                             " empty (kind 0): the game never clears the screen, so an empty tile shows whatever "
                             "was drawn there before"});
    }

    // Odd kinds and indices: once per value, at its first tile, with how many tiles use it.
    std::map<int, std::pair<long, int>> Kinds;
    std::map<int, std::pair<long, int>> Indices;
    for (size_t I = 0; I < loaded.Tiles.size() && I < map.CellStarts.size(); I++) {
        const GTile& T = loaded.Tiles[I];
        if (!GTile::NamedKind(T.TileKind)) {
            auto& K = Kinds.emplace(T.TileKind, std::make_pair(map.CellStarts[I], 0)).first->second;
            K.second++;
        }
        if (TilesetCells > 0 && !T.IsEmpty() && !T.NamesCell(TilesetCells)) {
            auto& X = Indices.emplace(T.TileIndex, std::make_pair(map.CellStarts[I], 0)).first->second;
            X.second++;
        }
    }
    for (const auto& [Kind, Where] : Kinds) {
        Found.push_back({Where.first, false,
                         "tile kind " + std::to_string(Kind) +
                             " is not 0, 1 or 2: the game draws it as ordinary ground (walkable; " +
                             GWords::Plural(Where.second, "tile", "tiles") + " of this map)"});
    }
    for (const auto& [Index, Where] : Indices) {
        Found.push_back({Where.first, false,
                         "tile index " + std::to_string(Index) + " is outside the tileset's " +
                             std::to_string(TilesetCells) + " cells (0 to " + std::to_string(TilesetCells - 1) +
                             "): the game draws nothing there (" + GWords::Plural(Where.second, "tile", "tiles") +
                             " of this map)"});
    }

    std::stable_sort(Found.begin(), Found.end(), [](const Pending& A, const Pending& B) { return A.At < B.At; });
    for (const Pending& P : Found) Report(map.Path, &Text, P.At, P.Error, P.Message);
}

bool GAreaCheck::Locate(const GTile* tile, const MapFile** file, int* cell) const {
    if (tile == nullptr) return false;
    for (size_t Id = 0; Id < Area.Maps.size(); Id++) {
        const std::vector<GTile>& Tiles = Area.Maps[Id].Tiles;
        if (Tiles.empty() || tile < Tiles.data() || tile >= Tiles.data() + Tiles.size()) continue;
        const MapFile* F = MapOfId[Id];
        if (F == nullptr) return false;
        const int C = static_cast<int>(tile - Tiles.data());
        if (C >= static_cast<int>(F->CellStarts.size())) return false;
        *file = F;
        *cell = C;
        return true;
    }
    return false;
}

// The game's own tile test (GEntity::TilesAllow, the tile half of
// CanOccupy), on a player of the game's size, over the checker's area: the
// start box is where the player stands once the camera follows it (world
// (320, 240)); the
// first-frame box is where the very first movement test looks, before the
// camera has a target and its offsets are still 0. The start box must be open
// ground; the first-frame box is best blocked, so that an arrow held while the
// game loads moves nothing on that first test.
void GAreaCheck::CheckStartBoxes() {
    GPlayer Player;
    Player.Width = PlayerWidth;
    Player.Height = PlayerHeight;
    if (!Player.TilesAllow(Area, StartX, StartY)) {
        // The tiles the test looked at: the box's left to right column and top to bottom row.
        std::map<const MapFile*, std::pair<int, int>> FirstAndCount;
        std::vector<const MapFile*> Order;
        const GEntity::TileSpan Span = Player.BoxTiles(StartX, StartY);
        for (int Row = Span.FirstRow; Row <= Span.LastRow; Row++) {
            for (int Col = Span.FirstCol; Col <= Span.LastCol; Col++) {
                GTile* Tile = Area.GetTile(Col * TileSize, Row * TileSize);
                const MapFile* F = nullptr;
                int Cell = 0;
                if (Player.TileAllows(Tile) || !Locate(Tile, &F, &Cell)) continue;
                auto Inserted = FirstAndCount.emplace(F, std::make_pair(Cell, 0));
                if (Inserted.second) Order.push_back(F);
                Inserted.first->second.second++;
            }
        }
        for (const MapFile* F : Order) {
            const auto& [Cell, Count] = FirstAndCount[F];
            Report(F->Path, F->Text.get(), F->CellStarts[Cell], false,
                   (Count == 1 ? std::string("blocking tile ") : std::to_string(Count) + " blocking tiles from here ") +
                       "under the player's start box (" + FrameSize() + " at " + WorldPoint(StartX, StartY) +
                       "): the player cannot move");
        }
    }
    const MapFile* F = nullptr;
    int Cell = 0;
    if (Player.TilesAllow(Area, 0, 0) && Locate(Area.GetTile(0, 0), &F, &Cell)) {
        Report(F->Path, F->Text.get(), F->CellStarts[Cell], false,
               "the player's first-frame box (" + FrameSize() + " at " + WorldPoint(0, 0) +
                   ") is open ground: the very first movement test, made before the camera follows the player, then "
                   "lets an arrow held through a slow start (a first frame half a second or more after start-up) "
                   "carry the player into the world's border or out of the world; make a tile of that box blocking");
    }
}

// The player's box walked from its start box (GBoxReach): what it can never
// touch, where ground that looks open from where it walks is too narrow or
// too low for it, and where it touches the world's outermost tiles, from
// which it walks out of the world. Open corners walled off from the start are
// not edges the player can use, so they are only unreached ground.
void GAreaCheck::CheckReach() {
    GBoxReach Reach(PlayerWidth, PlayerHeight);
    if (Area.GetSize() <= 0 || !Reach.Run(StartX, StartY, Area)) return;  // a blocked start box is reported on its own
    const int Side = Reach.Side();
    auto ReportAt = [&](int col, int row, const std::string& message) {
        const MapFile* F = nullptr;
        int Cell = 0;
        if (Locate(Area.GetTile(col * TileSize, row * TileSize), &F, &Cell))
            Report(F->Path, F->Text.get(), F->CellStarts[Cell], false, message);
    };

    // Each edge, walked in reading order; a run of touched tiles within one map is one finding.
    struct Edge {
        const char* Name;
        int Col0, Row0, DCol, DRow;
    };
    const Edge Edges[] = {
        {"top", 0, 0, 1, 0},
        {"left", 0, 0, 0, 1},
        {"right", Side - 1, 0, 0, 1},
        {"bottom", 0, Side - 1, 1, 0},
    };
    for (const Edge& E : Edges) {
        int RunStart = -1;
        int RunLength = 0;
        auto Flush = [&]() {
            if (RunLength == 0) return;
            ReportAt(E.Col0 + E.DCol * RunStart, E.Row0 + E.DRow * RunStart,
                     std::string("the world's ") + E.Name + " edge is open here (" + GWords::Plural(RunLength, "tile", "tiles") +
                         " the player can reach): the player can walk out of the world");
            RunLength = 0;
        };
        for (int I = 0; I < Side; I++) {
            if (I % MapTiles == 0) Flush();
            if (Reach.Touches(E.Col0 + E.DCol * I, E.Row0 + E.DRow * I)) {
                if (RunLength == 0) RunStart = I;
                RunLength++;
            } else {
                Flush();
            }
        }
        Flush();
    }

    int Col = 0, Row = 0;
    if (Reach.FirstUntouched(Col, Row)) {
        const int Missed = Reach.WalkableTiles() - Reach.TouchedTiles();
        char Share[32];
        std::snprintf(Share, sizeof Share, "%.1f", 100.0 * Missed / Reach.WalkableTiles());
        ReportAt(Col, Row,
                 "walkable ground the player can never reach: " + std::to_string(Missed) + " of the world's " +
                     GWords::Plural(Reach.WalkableTiles(), "walkable tile", "walkable tiles") + " (" + Share +
                     " %), the first here, lie where the player's " + std::to_string(PlayerWidth) + " x " +
                     std::to_string(PlayerHeight) + " box cannot touch them from its start");
    }
    // The room the box needs: whole tiles across and down on the tile grid,
    // one more each way off it.
    const int Across = (PlayerWidth + TileSize - 1) / TileSize, Down = (PlayerHeight + TileSize - 1) / TileSize;
    const std::string Needs = "a passage needs " + std::to_string(Across) + " tiles across and " + std::to_string(Down) +
                              " down, " + std::to_string(Across + 1) + " x " + std::to_string(Down + 1) +
                              " off the tile grid";
    const std::vector<GBoxReach::Gap> Gaps = Reach.Gaps();
    for (size_t I = 0; I < Gaps.size() && I < MaxGapFindings; I++) {
        ReportAt(Gaps[I].Col, Gaps[I].Row,
                 "a gap narrower than the player: " + GWords::Plural(Gaps[I].Tiles, "walkable tile", "walkable tiles") +
                     " from here on open onto ground the player walks, but its " + std::to_string(PlayerWidth) + " x " +
                     std::to_string(PlayerHeight) + " box does not fit in (" + Needs + ")");
    }
    if (Gaps.size() > MaxGapFindings) {
        int Tiles = 0;
        for (size_t I = MaxGapFindings; I < Gaps.size(); I++) Tiles += Gaps[I].Tiles;
        ReportAt(Gaps[MaxGapFindings].Col, Gaps[MaxGapFindings].Row,
                 "gaps narrower than the player, not listed: " + std::to_string(Gaps.size() - MaxGapFindings) +
                     " more from here on, with " + GWords::Plural(Tiles, "walkable tile", "walkable tiles") + " behind them");
    }
}

void GAreaCheck::CheckSpriteSheet() {
    const std::string File = SpriteSheetFile;
    GPlayer Player;
    // As the game loads it: frames of the player's size, WalkFrames to a row.
    if (!Player.Load(SpriteSheetFile, PlayerWidth, PlayerHeight, GPlayer::WalkFrames)) {
        Report(File, nullptr, 0, true,
               (CanOpen(File) ? "cannot load the player's sprite sheet as a BMP: " : "cannot open the player's sprite sheet: ") +
                   ExitsAtStart);
        return;
    }
    const int W = Player.Image->w;
    const int H = Player.Image->h;
    Player.Cleanup();
    if (W != SheetColumns * PlayerWidth || H != SheetRows * PlayerHeight) {
        Report(File, nullptr, 0, false,
               "the sprite sheet is " + std::to_string(W) + " x " + std::to_string(H) + " pixels, not " +
                   std::to_string(SheetColumns * PlayerWidth) + " x " + std::to_string(SheetRows * PlayerHeight) + " (" +
                   std::to_string(SheetColumns) + " frames of " + FrameSize() + " by " + std::to_string(SheetRows) +
                   " rows): the game cuts its frames from that grid all the same");
    }
}
