// GBoxReach.cpp -- the box's walk over bands of equal tile tests, what it touches, and the ground it misses.
#include "analysis/GBoxReach.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "world/GArea.h"
#include "world/GMap.h"
#include "world/GTile.h"

GBoxReach::GBoxReach(int width, int height) {
    assert(width > 0 && height > 0);
    Probe.Width = width;
    Probe.Height = height;
    // Tiles only: the walk asks about the world, not about other entities,
    // and records no contacts.
    Probe.Flags = GEntity::FlagTilesOnly;
}

// The positions first..last, cut wherever the tiles CanOccupy tests change:
// its tile range is (p + inset) / 16 to (p + inset + extent - 1) / 16,
// truncating toward zero as every coordinate division of the game does.
std::vector<GBoxReach::Band> GBoxReach::MakeBands(int first, int last, int inset, int extent) {
    std::vector<Band> Bands;
    for (int P = first; P <= last; P++) {
        const int Lo = (P + inset) / TileSize;
        const int Hi = (P + inset + extent - 1) / TileSize;
        if (!Bands.empty() && Bands.back().StartTile == Lo && Bands.back().EndTile == Hi) {
            Bands.back().Last = P;
        } else {
            Bands.push_back({P, P, Lo, Hi});
        }
    }
    return Bands;
}

int GBoxReach::BandOf(const std::vector<Band>& bands, int position) {
    if (bands.empty() || position < bands.front().First || position > bands.back().Last) return -1;
    const auto It = std::upper_bound(bands.begin(), bands.end(), position,
                                     [](int p, const Band& b) { return p < b.First; });
    return static_cast<int>(It - bands.begin()) - 1;
}

int GBoxReach::EdgeSlot(GWorldEdges::Edge edge) {
    switch (edge) {
    case GWorldEdges::Top: return 0;
    case GWorldEdges::Left: return 1;
    case GWorldEdges::Right: return 2;
    case GWorldEdges::Bottom: return 3;
    }
    return 0;
}

// Towards the top and the left a band's first positions poke out furthest,
// towards the right and the bottom its last.
int GBoxReach::Crossing(size_t bx, size_t by, int& x, int& y) const {
    const Band& C = Columns[bx];
    const Band& R = Rows[by];
    const int World = TileSide * TileSize;
    const int ExtentX = Probe.Width - Probe.BoxTrimW, ExtentY = Probe.Height - Probe.BoxTrimH;
    const int Low = GWorldEdges::Crossed(C.First + Probe.BoxOffsetX, R.First + Probe.BoxOffsetY, ExtentX, ExtentY, World) &
                    (GWorldEdges::Left | GWorldEdges::Top);
    const int High = GWorldEdges::Crossed(C.Last + Probe.BoxOffsetX, R.Last + Probe.BoxOffsetY, ExtentX, ExtentY, World) &
                     (GWorldEdges::Right | GWorldEdges::Bottom);
    x = (High & GWorldEdges::Right) && !(Low & GWorldEdges::Left) ? C.Last : C.First;
    y = (High & GWorldEdges::Bottom) && !(Low & GWorldEdges::Top) ? R.Last : R.First;
    return Low | High;
}

bool GBoxReach::Open(int bx, int by) {
    char& S = Status[State(bx, by)];
    if (S == 0) S = Probe.TilesAllow(*Area, Columns[static_cast<size_t>(bx)].First, Rows[static_cast<size_t>(by)].First) ? 2 : 1;
    return S >= 2;
}

bool GBoxReach::Run(int startX, int startY, GArea& area) {
    Area = &area;
    const int Size = std::max(0, Area->GetSize());
    TileSide = Size * MapTiles;
    const int World = Size * MapPixels;
    const int ExtentX = Probe.Width - Probe.BoxTrimW, ExtentY = Probe.Height - Probe.BoxTrimH;
    Columns = MakeBands(-(ExtentX + TileSize) - Probe.BoxOffsetX, World + TileSize - Probe.BoxOffsetX, Probe.BoxOffsetX,
                        ExtentX);
    Rows = MakeBands(-(ExtentY + TileSize) - Probe.BoxOffsetY, World + TileSize - Probe.BoxOffsetY, Probe.BoxOffsetY,
                     ExtentY);
    Status.assign(Columns.size() * Rows.size(), 0);

    const size_t Tiles = static_cast<size_t>(TileSide) * static_cast<size_t>(TileSide);
    Ground.assign(Tiles, 0);
    Touched.assign(Tiles, 0);
    Exit.assign(4 * static_cast<size_t>(TileSide), 0);
    WalkableCount = 0;
    TouchedCount = 0;
    for (int Row = 0; Row < TileSide; Row++)
        for (int Col = 0; Col < TileSide; Col++) {
            const bool Walk = Probe.TileAllows(Area->GetTile(Col * TileSize, Row * TileSize));
            Ground[static_cast<size_t>(Row) * TileSide + Col] = Walk;
            WalkableCount += Walk;
        }

    const int SX = BandOf(Columns, startX), SY = BandOf(Rows, startY);
    if (SX < 0 || SY < 0 || !Open(SX, SY)) return false;

    // Breadth first over band pairs; each reached pair marks the tiles it
    // tests (those inside the world) in a difference grid.
    std::vector<int> Marks(static_cast<size_t>(TileSide + 1) * (TileSide + 1), 0);
    auto Mark = [&](int bx, int by) {
        const Band& C = Columns[static_cast<size_t>(bx)];
        const Band& R = Rows[static_cast<size_t>(by)];
        const int C0 = std::max(C.StartTile, 0), C1 = std::min(C.EndTile, TileSide - 1);
        const int R0 = std::max(R.StartTile, 0), R1 = std::min(R.EndTile, TileSide - 1);
        if (C0 > C1 || R0 > R1) return;
        const size_t W = static_cast<size_t>(TileSide) + 1;
        Marks[R0 * W + C0]++;
        Marks[R0 * W + C1 + 1]--;
        Marks[(R1 + 1) * W + C0]--;
        Marks[(R1 + 1) * W + C1 + 1]++;
    };
    // A reached pair whose boxes poke out across an edge marks the tiles of
    // that edge's ring it tests: there the player walks out.
    auto MarkExits = [&](int bx, int by) {
        int X = 0, Y = 0;
        const int Crossed = Crossing(static_cast<size_t>(bx), static_cast<size_t>(by), X, Y);
        const Band& C = Columns[static_cast<size_t>(bx)];
        const Band& R = Rows[static_cast<size_t>(by)];
        const int C0 = std::max(C.StartTile, 0), C1 = std::min(C.EndTile, TileSide - 1);
        const int R0 = std::max(R.StartTile, 0), R1 = std::min(R.EndTile, TileSide - 1);
        auto Ring = [&](GWorldEdges::Edge edge, int line, int first, int last, int from, int to) {
            if (!(Crossed & edge) || line < from || line > to) return;
            for (int I = first; I <= last; I++) Exit[static_cast<size_t>(EdgeSlot(edge)) * TileSide + I] = 1;
        };
        Ring(GWorldEdges::Top, 0, C0, C1, R.StartTile, R.EndTile);
        Ring(GWorldEdges::Bottom, TileSide - 1, C0, C1, R.StartTile, R.EndTile);
        Ring(GWorldEdges::Left, 0, R0, R1, C.StartTile, C.EndTile);
        Ring(GWorldEdges::Right, TileSide - 1, R0, R1, C.StartTile, C.EndTile);
    };
    std::deque<std::pair<int, int>> Queue;
    Status[State(SX, SY)] = 3;
    Queue.emplace_back(SX, SY);
    const int NX = static_cast<int>(Columns.size()), NY = static_cast<int>(Rows.size());
    while (!Queue.empty()) {
        const auto [BX, BY] = Queue.front();
        Queue.pop_front();
        Mark(BX, BY);
        MarkExits(BX, BY);
        const int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& S : Steps) {
            const int X = BX + S[0], Y = BY + S[1];
            if (X < 0 || Y < 0 || X >= NX || Y >= NY || !Open(X, Y) || Status[State(X, Y)] == 3) continue;
            Status[State(X, Y)] = 3;
            Queue.emplace_back(X, Y);
        }
    }

    const size_t W = static_cast<size_t>(TileSide) + 1;
    for (int Row = 0; Row < TileSide; Row++)
        for (int Col = 0; Col < TileSide; Col++) {
            int& M = Marks[Row * W + Col];
            if (Col > 0) M += Marks[Row * W + Col - 1];
            if (Row > 0) M += Marks[(Row - 1) * W + Col];
            if (Col > 0 && Row > 0) M -= Marks[(Row - 1) * W + Col - 1];
            const size_t I = static_cast<size_t>(Row) * TileSide + Col;
            Touched[I] = M > 0 && Ground[I];
            TouchedCount += Touched[I];
        }
    return true;
}

bool GBoxReach::Reaches(int x, int y) const {
    const int BX = BandOf(Columns, x), BY = BandOf(Rows, y);
    return BX >= 0 && BY >= 0 && Status[State(BX, BY)] == 3;
}

bool GBoxReach::Touches(int col, int row) const {
    if (col < 0 || row < 0 || col >= TileSide || row >= TileSide) return false;
    return Touched[static_cast<size_t>(row) * TileSide + col] != 0;
}

bool GBoxReach::Walkable(int col, int row) const {
    if (col < 0 || row < 0 || col >= TileSide || row >= TileSide) return false;
    return Ground[static_cast<size_t>(row) * TileSide + col] != 0;
}

bool GBoxReach::FirstUntouched(int& col, int& row) const {
    for (int R = 0; R < TileSide; R++)
        for (int C = 0; C < TileSide; C++)
            if (Walkable(C, R) && !Touches(C, R)) {
                col = C;
                row = R;
                return true;
            }
    return false;
}

std::vector<GBoxReach::Gap> GBoxReach::Gaps() const {
    std::vector<Gap> Found;
    std::vector<char> Seen(static_cast<size_t>(TileSide) * TileSide, 0);
    const int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto Missed = [&](int c, int r) { return Walkable(c, r) && !Touches(c, r); };
    for (int R = 0; R < TileSide; R++)
        for (int C = 0; C < TileSide; C++) {
            if (!Missed(C, R) || Seen[static_cast<size_t>(R) * TileSide + C]) continue;
            bool Beside = false;
            for (const auto& S : Steps) Beside = Beside || Touches(C + S[0], R + S[1]);
            if (!Beside) continue;
            // Everything a tile walk gets to from here without touched ground.
            Gap G{C, R, 0};
            std::deque<std::pair<int, int>> Queue{{C, R}};
            Seen[static_cast<size_t>(R) * TileSide + C] = 1;
            while (!Queue.empty()) {
                const auto [QC, QR] = Queue.front();
                Queue.pop_front();
                G.Tiles++;
                for (const auto& S : Steps) {
                    const int NC = QC + S[0], NR = QR + S[1];
                    if (!Missed(NC, NR) || Seen[static_cast<size_t>(NR) * TileSide + NC]) continue;
                    Seen[static_cast<size_t>(NR) * TileSide + NC] = 1;
                    Queue.emplace_back(NC, NR);
                }
            }
            Found.push_back(G);
        }
    return Found;
}

bool GBoxReach::LeavesWorld(int& x, int& y) const {
    for (size_t BY = 0; BY < Rows.size(); BY++)
        for (size_t BX = 0; BX < Columns.size(); BX++) {
            if (Status[BY * Columns.size() + BX] == 3 && Crossing(BX, BY, x, y) != 0) return true;
        }
    return false;
}

bool GBoxReach::Exits(GWorldEdges::Edge edge, int i) const {
    if (i < 0 || i >= TileSide) return false;
    return Exit[static_cast<size_t>(EdgeSlot(edge)) * TileSide + i] != 0;
}
