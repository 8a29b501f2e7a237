// GAreaCheck.cpp -- every check the map maker is told about, in the order the game reads its files.
#include "tools/check/GAreaCheck.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tools/common/GCellDiagnosis.h"
#include "entity/GPlayer.h"
#include "analysis/GBoxReach.h"
#include "analysis/GFirstFrame.h"
#include "platform/GFile.h"
#include "support/GFiles.h"
#include "tools/common/GSourceRecord.h"
#include "tools/common/GWords.h"
#include "world/GMap.h"
#include "world/GMapReader.h"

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

// The player's box at the start and on the first frame, world pixels.
constexpr int StartX = GWorldLayout::StartX, StartY = GWorldLayout::StartY;
constexpr int FirstX = GWorldLayout::FirstFrameX, FirstY = GWorldLayout::FirstFrameY;
// Gaps listed one by one; the rest are summed up in one line.
constexpr size_t MaxGapFindings = 20;

// A finding about a whole file: at its start.
GFinding AtStartOf(const std::string& file) {
    GFinding F;
    F.File = file;
    return F;
}

// As the game opens its files: a FIFO or a device cannot be opened.
bool CanOpen(const std::string& path) {
    std::FILE* F = GFile::OpenForReading(path.c_str(), "rb");
    if (F == nullptr) return false;
    std::fclose(F);
    return true;
}

}  // namespace

void GAreaCheck::WarnAtTile(const GLoadTrace& trace, int col, int row, GFindingCode code, const std::string& message) {
    GFinding Place;
    if (trace.AtTile(col, row, Place)) Found.Add(Place, GFinding::Warning, code, message);
}

GAreaCheck::GAreaCheck() = default;
GAreaCheck::~GAreaCheck() = default;

void GAreaCheck::Run(const std::string& areaFile) {
    Walked.reset();
    GLoadTrace Trace(areaFile, true);
    Trace.Load(Area);
    CheckArea(Trace);
    if (Loaded) Loaded(Area, Walked.get());
    Area.Cleanup();  // the findings are all made; the area was the checker's own
    CheckSpriteSheet();
    PlaceInTiled();
}

void GAreaCheck::PlaceInTiled() {
    if (Size <= 0) return;  // no maps, no tiles to place
    const std::string File = GWorldLayout::SourceFile;
    struct stat Info;
    if (stat(File.c_str(), &Info) != 0) return;  // not an imported world, or one imported before records were kept
    // A record of the largest world is some 7 MB.
    constexpr size_t Largest = 64 * 1024 * 1024;
    const std::string Text = S_ISREG(Info.st_mode) ? GFiles::Read(File, Largest + 1) : "";
    GSourceRecord Record;
    std::string Why = !S_ISREG(Info.st_mode) ? "it is not a regular file" : Text.size() > Largest ? "it is too large"
                                                                                                  : "";
    if (Why.empty() && !GSourceRecord::Parse(Text, Record, Why)) Why = Why.empty() ? "it cannot be read" : Why;
    if (!Why.empty()) {
        Found.Add(AtStartOf(File), GFinding::Warning, GFindingCode::SourceUnreadable,
                  "the importer's record of the Tiled map is unreadable (" + Why + "): findings do not say where they are in Tiled");
        return;
    }
    // A record that reads fits the world it was written for (Parse): one of
    // another size is the only one that does not fit this one.
    if (Record.Size != Size) {
        Found.Add(AtStartOf(File), GFinding::Warning, GFindingCode::SourceStale,
                  "the importer's record of " + Record.Map + " was written for a world of " + std::to_string(Record.Size) +
                      " x " + std::to_string(Record.Size) + " maps, not this one's " + std::to_string(Size) + " x " +
                      std::to_string(Size) + ": findings do not say where they are in Tiled");
        return;
    }
    Found.ForEach([&](GFinding& F) {
        long long X = 0, Y = 0;
        if (!F.HasTile || !Record.Place(F.TileX, F.TileY, X, Y, F.TiledLayer)) return;
        F.InTiled = true;
        F.TiledMap = Record.Map;
        F.TiledX = static_cast<int>(X);
        F.TiledY = static_cast<int>(Y);
    });
}

// ---- the area's loading, step by step as GArea::Load took it ----

void GAreaCheck::CheckArea(const GLoadTrace& trace) {
    if (!trace.AreaOpened()) {
        Found.Add(AtStartOf(trace.AreaFile()), GFinding::Error, GFindingCode::AreaMissing,
                  "cannot open the area file: " + ExitsAtStart);
        return;
    }
    CheckTileset(trace);
    CheckSize(trace);
    CheckMaps(trace);
    if (!trace.Finished || NoMaps) return;
    const GSourceText& Text = trace.AreaText();
    if (trace.EndAt < Text.Size()) {
        const int Extra = Text.WordsFrom(trace.EndAt);
        Found.Add(trace.InArea(trace.EndAt), GFinding::Warning, GFindingCode::AreaExtraWords,
                  GWords::Plural(Extra, "word", "words") + " after the " + std::to_string(Size * Size) + " map paths Size " +
                      std::to_string(Size) + " needs: the game ignores " + (Extra == 1 ? "it" : "them"));
    }
    CheckStartBoxes(trace);
    CheckReach(trace);
}

void GAreaCheck::CheckTileset(const GLoadTrace& trace) {
    const GLoadTrace::TilesetStep& T = trace.Tileset;
    if (T.PathReached && T.PathResult == GAreaReader::PathMissing) {
        Found.Add(trace.InArea(T.At), GFinding::Error, GFindingCode::AreaEmpty,
                  "the area file is empty: it names no tileset; " + ExitsAtStart);
    } else if (T.PathReached && T.PathResult == GAreaReader::PathTooLong) {
        Found.Add(trace.InArea(T.At), GFinding::Error, GFindingCode::PathTooLong, TooLongPath);
    }
    if (!T.Reached) return;
    const std::string& Path = T.Path;
    if (!T.Loaded) {
        // A UTF-8 byte-order mark, which some editors put at the start of a
        // file, is read as part of the first word.
        const std::string Bom = "\xEF\xBB\xBF";
        const bool WithBom = Path.compare(0, Bom.size(), Bom) == 0;
        const std::string Shown = WithBom ? Path.substr(Bom.size()) : Path;
        const std::string Note = WithBom ? " (the area file starts with a UTF-8 byte-order mark, which the game reads "
                                           "as part of this path: save the file without it)"
                                         : "";
        const bool Opens = CanOpen(Path);
        Found.Add(trace.InArea(T.At), GFinding::Error, Opens ? GFindingCode::TilesetNotBmp : GFindingCode::TilesetMissing,
                  (Opens ? "cannot load the tileset " + GWords::Quoted(Shown) + " as a BMP" + Note + ": "
                         : "cannot open the tileset " + GWords::Quoted(Shown) + Note + ": ") +
                      ExitsAtStart);
        return;
    }
    const int W = T.Width;
    const int H = T.Height;
    if (!T.Accepted) {
        Found.Add(trace.InArea(T.At), GFinding::Error, GFindingCode::TilesetNarrow,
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
        Found.Add(trace.InArea(T.At), GFinding::Warning, GFindingCode::TilesetRagged,
                  "the tileset " + GWords::Quoted(Path) + " is " + std::to_string(W) + " x " + std::to_string(H) +
                      " pixels, not a multiple of " + std::to_string(TileSize) + ": " + Effects);
    }
}

void GAreaCheck::CheckSize(const GLoadTrace& trace) {
    const GLoadTrace::SizeStep& S = trace.Size;
    if (!S.Reached) return;
    const GSourceText& Text = trace.AreaText();
    if (!S.Read) {
        // The area keeps the Size it had: 0, as the game starts.
        const std::string There = Text.WordAt(S.At);
        Found.Add(trace.InArea(S.At), GFinding::Error, GFindingCode::SizeMissing,
                  std::string("Size is missing") +
                      (There.empty() ? " (the file ends here)" : " (" + GWords::Quoted(There) + " is not a number)") +
                      ": the area has no maps and the game starts in an empty world");
        NoMaps = true;
    } else if (!S.Accepted) {
        Found.Add(trace.InArea(S.At), GFinding::Error, GFindingCode::SizeRefused,
                  "Size " + std::to_string(S.Value) + " is outside what the game accepts (at most " +
                      std::to_string(GArea::MaxSize) + "): " + ExitsAtStart);
    } else if (S.Value <= 0) {
        Found.Add(trace.InArea(S.At), GFinding::Error, GFindingCode::SizeNoMaps,
                  "Size " + std::to_string(S.Value) + ": the area has no maps and the game starts in an empty world");
        NoMaps = true;
    } else {
        Size = static_cast<int>(S.Value);
    }
}

// Each map file is checked once, however many times the area names it, and a
// map that does not open is reported once.
void GAreaCheck::CheckMaps(const GLoadTrace& trace) {
    int PathsRead = 0;  // map paths the file holds (not reused)
    std::set<std::string> Unopened;
    for (size_t Id = 0; Id < trace.Maps.size(); Id++) {
        const GLoadTrace::MapStep& Step = trace.Maps[Id];
        if (Step.Result == GAreaReader::PathMissing) {
            Found.Add(trace.InArea(Step.At), GFinding::Error, GFindingCode::MapPathsNone,
                      "the area file ends before its first map path (Size " + std::to_string(Size) + " needs " +
                          std::to_string(Size * Size) + "): " + ExitsAtStart);
            continue;
        }
        if (Step.Result == GAreaReader::PathTooLong) {
            Found.Add(trace.InArea(Step.At), GFinding::Error, GFindingCode::PathTooLong, TooLongPath);
            continue;
        }
        if (Step.Result == GAreaReader::PathReused && PathsRead == static_cast<int>(Id)) {
            const int Missing = Size * Size - PathsRead;
            Found.Add(trace.InArea(Step.At), GFinding::Error, GFindingCode::MapPathsShort,
                      "only " + GWords::Plural(PathsRead, "map path", "map paths") + " where Size " + std::to_string(Size) +
                          " needs " + std::to_string(Size * Size) + ": the game loads " + GWords::Quoted(Step.Path) +
                          " again for the other " + GWords::Plural(Missing, "map", "maps"));
        } else if (Step.Result == GAreaReader::PathRead) {
            PathsRead++;
        }
        if (Step.File == nullptr) {
            if (Unopened.insert(Step.Path).second) {
                Found.Add(trace.InArea(Step.At), GFinding::Error, GFindingCode::MapMissing,
                          "cannot open the map " + GWords::Quoted(Step.Path) + ": " + ExitsAtStart);
            }
        } else if (Step.File->FirstId == static_cast<int>(Id)) {
            CheckCells(trace, *Step.File);
        }
    }
}

// What the game reads in one map file (GCellDiagnosis), in file order.
void GAreaCheck::CheckCells(const GLoadTrace& trace, const GLoadTrace::MapFile& map) {
    const GCellDiagnosis D = GCellDiagnosis::Of(map, trace.Tileset.Cells);
    struct Pending {
        long At;
        int Cell;
        GFinding::Severity Level;
        GFindingCode Code;
        std::string Message;
    };
    std::vector<Pending> Pendings;

    for (const GCellDiagnosis::Misread& M : D.Misreads) {
        std::string Message = "cell " + GWords::Quoted(M.Written) + " is misread as " + std::to_string(M.Reads.TileIndex) +
                              ":" + std::to_string(M.Reads.TileKind) + " (" + M.Why + ")";
        if (M.EmptyAfter > 0) {
            Message += "; the game reads the " + GWords::Plural(M.EmptyAfter, "cell", "cells") + " after it as empty (0:0)";
        }
        Pendings.push_back({M.At, M.Cell, GFinding::Error, GFindingCode::CellMisread, Message});
    }
    if (D.CellsBeforeEnd >= 0) {
        const int Missing = GMapReader::CellCount - D.CellsBeforeEnd;
        Pendings.push_back({D.EndOfCells, D.CellsBeforeEnd, GFinding::Warning, GFindingCode::MapShort,
                            "the map has " + GWords::Plural(D.CellsBeforeEnd, "cell", "cells") + ", fewer than " +
                                std::to_string(GMapReader::CellCount) + ": the game reads the last " +
                                std::to_string(Missing) + " as empty (0:0)"});
    }
    if (D.ExtraCells > 0) {
        Pendings.push_back({D.ExtraAt, -1, GFinding::Warning, GFindingCode::MapLong,
                            "the map has " + std::to_string(GMapReader::CellCount + D.ExtraCells) + " cells, more than " +
                                std::to_string(GMapReader::CellCount) + ": the game ignores the last " +
                                std::to_string(D.ExtraCells)});
    }
    if (D.Empty.Tiles > 0) {
        Pendings.push_back({D.Empty.At, D.Empty.Cell, GFinding::Warning, GFindingCode::TilesEmpty,
                            GWords::Plural(D.Empty.Tiles, "tile", "tiles") + " of this map " + (D.Empty.Tiles == 1 ? "is" : "are") +
                                " empty (kind 0): the game never clears the screen, so an empty tile shows whatever "
                                "was drawn there before"});
    }
    // Odd kinds and indices: once per value, at its first tile, with how many tiles use it.
    for (const auto& [Kind, Where] : D.OddKinds) {
        Pendings.push_back({Where.At, Where.Cell, GFinding::Warning, GFindingCode::KindOdd,
                            "tile kind " + std::to_string(Kind) +
                                " is not 0, 1 or 2: the game draws it as ordinary ground (walkable; " +
                                GWords::Plural(Where.Tiles, "tile", "tiles") + " of this map)"});
    }
    const int Cells = trace.Tileset.Cells;
    for (const auto& [Index, Where] : D.Outside) {
        Pendings.push_back({Where.At, Where.Cell, GFinding::Warning, GFindingCode::IndexOutside,
                            "tile index " + std::to_string(Index) + " is outside the tileset's " + std::to_string(Cells) +
                                " cells (0 to " + std::to_string(Cells - 1) + "): the game draws nothing there (" +
                                GWords::Plural(Where.Tiles, "tile", "tiles") + " of this map)"});
    }

    std::stable_sort(Pendings.begin(), Pendings.end(), [](const Pending& A, const Pending& B) { return A.At < B.At; });
    for (const Pending& P : Pendings) Found.Add(trace.InMap(map, P.At, P.Cell), P.Level, P.Code, P.Message);
}

// The game's own tile test (GEntity::TilesAllow, the tile half of
// CanOccupy), on a player of the game's size, over the checker's area: the
// start box is where the player stands once the camera follows it; the
// first-frame box is where the very first movement test looks, before the
// camera has a target and its offsets are still 0. The start box must be open
// ground; the first-frame box is best blocked, so that an arrow held while the
// game loads moves nothing on that first test.
void GAreaCheck::CheckStartBoxes(const GLoadTrace& trace) {
    GPlayer Player;
    Player.Width = PlayerWidth;
    Player.Height = PlayerHeight;
    if (!Player.TilesAllow(Area, StartX, StartY)) {
        // The tiles the test looked at: the box's left to right column and top
        // to bottom row; per map file, the first blocking one and how many.
        struct Blocking {
            int Col, Row, Count;
        };
        std::map<const GLoadTrace::MapFile*, Blocking> ByFile;
        std::vector<const GLoadTrace::MapFile*> Order;
        const GEntity::TileSpan Span = Player.BoxTiles(StartX, StartY);
        for (int Row = Span.FirstRow; Row <= Span.LastRow; Row++) {
            for (int Col = Span.FirstCol; Col <= Span.LastCol; Col++) {
                const GLoadTrace::MapFile* F = nullptr;
                int Cell = 0;
                if (Player.TileAllows(Area.GetTile(Col * TileSize, Row * TileSize)) || !trace.Locate(Col, Row, F, Cell)) continue;
                auto Inserted = ByFile.emplace(F, Blocking{Col, Row, 0});
                if (Inserted.second) Order.push_back(F);
                Inserted.first->second.Count++;
            }
        }
        for (const GLoadTrace::MapFile* F : Order) {
            const Blocking& B = ByFile[F];
            WarnAtTile(trace, B.Col, B.Row, GFindingCode::StartBlocked,
                       (B.Count == 1 ? std::string("blocking tile ") : std::to_string(B.Count) + " blocking tiles from here ") +
                           "under the player's start box (" + FrameSize() + " at " + WorldPoint(StartX, StartY) +
                           "): the player cannot move");
        }
    }
    // Every arrow's first step from the first-frame box, as long as a
    // start-up of up to 20 s makes it, that lands on open ground in the world.
    GFirstFrame::Step Free;
    if (GFirstFrame::FirstLetThrough(Area, Free)) {
        const std::string Hint = "; hint: make the first map's top row and left column blocking (wendrake-import does)";
        const std::string Box = "the first-frame box (" + FrameSize() + " at " + WorldPoint(FirstX, FirstY) + ")";
        WarnAtTile(trace, std::max(0, Free.X / TileSize), std::max(0, Free.Y / TileSize), GFindingCode::FirstFrameOpen,
                   Free.Pixels == 0 ? Box + " is open ground, so an arrow held through a slow start can carry the player off" + Hint
                                    : std::string("an arrow (") + GFirstFrame::Name(Free.Held) + ") held through a start-up of " +
                                          std::to_string(GFirstFrame::StartUpMs(Free.Pixels)) +
                                          " ms carries the game's very first movement test from " + Box + " to open ground at " +
                                          WorldPoint(Free.X, Free.Y) + ", so that the player can be carried off" + Hint);
    }
}

// The player's box walked from its start box (GBoxReach): where it walks out
// of the world (a reached box poking out across an edge, GWorldEdges), what
// it can never touch, and where ground that looks open from where it walks is
// too narrow or too low for it. Open corners walled off from the start are not
// edges the player can use, so they are only unreached ground; nor is an edge
// where the box stands flat against the world's side and the next step is
// refused.
void GAreaCheck::CheckReach(const GLoadTrace& trace) {
    Walked = std::make_unique<GBoxReach>(PlayerWidth, PlayerHeight);
    GBoxReach& Reach = *Walked;
    if (Area.GetSize() <= 0 || !Reach.Run(StartX, StartY, Area)) {
        Walked.reset();
        return;  // a blocked start box is reported on its own
    }
    const int Side = Reach.Side();

    // Each edge, walked in reading order. A finding is about a map file's
    // cells: the tiles of the edge the box walks out across are gathered by
    // the file they come from and their place along its side, so that a file
    // named for several maps along one edge has each of those cells said
    // once; each run of them along the side is one finding, at the first
    // world tile found there.
    struct Edge {
        const char* Name;
        GWorldEdges::Edge Side;
        int Col0, Row0, DCol, DRow;
    };
    const Edge Edges[] = {
        {"top", GWorldEdges::Top, 0, 0, 1, 0},
        {"left", GWorldEdges::Left, 0, 0, 0, 1},
        {"right", GWorldEdges::Right, Side - 1, 0, 0, 1},
        {"bottom", GWorldEdges::Bottom, 0, Side - 1, 1, 0},
    };
    for (const Edge& E : Edges) {
        std::vector<const GLoadTrace::MapFile*> Files;                 // in the order first met
        std::map<const GLoadTrace::MapFile*, std::vector<int>> Exits;  // per place along the side: the edge tile first met there, or -1
        for (int I = 0; I < Side; I++) {
            const GLoadTrace::MapFile* F = nullptr;
            int Cell = 0;
            if (!Reach.Exits(E.Side, I) || !trace.Locate(E.Col0 + E.DCol * I, E.Row0 + E.DRow * I, F, Cell)) continue;
            std::vector<int>& At = Exits[F];
            if (At.empty()) {
                At.assign(MapTiles, -1);
                Files.push_back(F);
            }
            if (At[I % MapTiles] < 0) At[I % MapTiles] = I;
        }
        for (const GLoadTrace::MapFile* F : Files) {
            const std::vector<int>& At = Exits[F];
            for (int P = 0; P < MapTiles;) {
                if (At[P] < 0) {
                    P++;
                    continue;
                }
                const int First = At[P];
                int RunLength = 0;
                for (; P < MapTiles && At[P] >= 0; P++) RunLength++;
                WarnAtTile(trace, E.Col0 + E.DCol * First, E.Row0 + E.DRow * First, GFindingCode::EdgeOpen,
                           std::string("the world's ") + E.Name + " edge is open here (" +
                               GWords::Plural(RunLength, "tile", "tiles") + " the player can reach): the player can walk out of the world");
            }
        }
    }

    int Col = 0, Row = 0;
    if (Reach.FirstUntouched(Col, Row)) {
        const int Missed = Reach.WalkableTiles() - Reach.TouchedTiles();
        char Share[32];
        std::snprintf(Share, sizeof Share, "%.1f", 100.0 * Missed / Reach.WalkableTiles());
        WarnAtTile(trace, Col, Row, GFindingCode::GroundUnreachable,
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
        WarnAtTile(trace, Gaps[I].Col, Gaps[I].Row, GFindingCode::GapNarrow,
                   "a gap narrower than the player: " + GWords::Plural(Gaps[I].Tiles, "walkable tile", "walkable tiles") +
                       " from here on open onto ground the player walks, but its " + std::to_string(PlayerWidth) + " x " +
                       std::to_string(PlayerHeight) + " box does not fit in (" + Needs + ")");
    }
    if (Gaps.size() > MaxGapFindings) {
        int Tiles = 0;
        for (size_t I = MaxGapFindings; I < Gaps.size(); I++) Tiles += Gaps[I].Tiles;
        WarnAtTile(trace, Gaps[MaxGapFindings].Col, Gaps[MaxGapFindings].Row, GFindingCode::GapsMore,
                   "gaps narrower than the player, not listed: " + std::to_string(Gaps.size() - MaxGapFindings) +
                       " more from here on, with " + GWords::Plural(Tiles, "walkable tile", "walkable tiles") + " behind them");
    }
}

void GAreaCheck::CheckSpriteSheet() {
    const std::string File = SpriteSheetFile;
    GPlayer Player;
    // As the game loads it: frames of the player's size, WalkFrames to a row.
    if (!Player.Load(SpriteSheetFile, PlayerWidth, PlayerHeight, GPlayer::WalkFrames)) {
        const bool Opens = CanOpen(File);
        Found.Add(AtStartOf(File), GFinding::Error, Opens ? GFindingCode::SheetNotBmp : GFindingCode::SheetMissing,
                  (Opens ? "cannot load the player's sprite sheet as a BMP: " : "cannot open the player's sprite sheet: ") +
                      ExitsAtStart);
        return;
    }
    const int W = Player.Image->w;
    const int H = Player.Image->h;
    Player.Cleanup();
    if (W != SheetColumns * PlayerWidth || H != SheetRows * PlayerHeight) {
        Found.Add(AtStartOf(File), GFinding::Warning, GFindingCode::SheetSize,
                  "the sprite sheet is " + std::to_string(W) + " x " + std::to_string(H) + " pixels, not " +
                      std::to_string(SheetColumns * PlayerWidth) + " x " + std::to_string(SheetRows * PlayerHeight) + " (" +
                      std::to_string(SheetColumns) + " frames of " + FrameSize() + " by " + std::to_string(SheetRows) +
                      " rows): the game cuts its frames from that grid all the same");
    }
}
