// GWorldPlan.cpp -- the shipped world: meadows, paths, a lake with a bridge, a brook, a forest, a ruin, rocks, and the start.
#include "tools/worldgen/GWorldPlan.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tools/worldgen/GCellSet.h"
#include "tools/worldgen/GRandom.h"
#include "analysis/GBoxReach.h"
#include "world/GArea.h"
#include "world/GWorldLayout.h"
#include "world/GMap.h"
#include "world/GMapWriter.h"

namespace {

constexpr int N = GWorldPlan::Tiles;

enum Ground { Grass,
              Path,
              Sand,
              Shallow,
              Deep,
              Bridge,
              Floor };

// Smooth value noise, 0..255, over a lattice `scale` tiles apart (x, y >= 0).
int Noise(int x, int y, int scale, uint32_t salt) {
    const int GX = x / scale, GY = y / scale, FX = x % scale, FY = y % scale;
    auto Corner = [&](int cx, int cy) { return GRandom::HashBelow(cx, cy, salt, 256); };
    const int Top = Corner(GX, GY) * (scale - FX) + Corner(GX + 1, GY) * FX;
    const int Bottom = Corner(GX, GY + 1) * (scale - FX) + Corner(GX + 1, GY + 1) * FX;
    return (Top * (scale - FY) + Bottom * FY) / (scale * scale);
}

// Squared distance, in tiles, from (x, y) to the segment a-b, times 16 for
// sub-tile precision along the segment.
int SegmentDistance2(int x, int y, int ax, int ay, int bx, int by) {
    const long VX = bx - ax, VY = by - ay, PX = x - ax, PY = y - ay;
    const long L2 = VX * VX + VY * VY;
    long T = L2 > 0 ? (PX * VX + PY * VY) * 16 / L2 : 0;
    T = std::clamp(T, 0L, 16L);
    const long DX = PX * 16 - VX * T, DY = PY * 16 - VY * T;
    return static_cast<int>((DX * DX + DY * DY) / 16);  // squared distance x 16
}

struct Polyline {
    std::vector<std::pair<int, int>> Points;  // tile coordinates
    int HalfWidth;                            // tiles from the centre line
};

// The dirt paths that link the regions (tile coordinates).
const std::vector<Polyline>& Paths() {
    static const std::vector<Polyline> All = {
        // North road: from the start east along the meadows into the forest clearing.
        {{{21, 17}, {40, 19}, {60, 15}, {84, 20}, {106, 16}, {121, 23}, {129, 36}, {132, 42}}, 2},
        // West road: from the start south to the lake and onto the bridge.
        {{{21, 17}, {23, 34}, {19, 54}, {24, 71}, {36, 83}, {50, 84}}, 2},
        // From the bridge's east end round the south and back to the west road.
        {{{108, 84}, {122, 86}, {134, 96}, {138, 116}, {128, 133}, {106, 141}, {80, 137}, {56, 142}, {36, 131}, {24, 113}, {22, 92}, {24, 71}}, 2},
        // A forest trail from the clearing down to the east road.
        {{{132, 42}, {139, 58}, {140, 76}, {134, 96}}, 2},
    };
    return All;
}

int PathDistance2(int x, int y) {
    int Best = 1 << 30;
    for (const Polyline& P : Paths())
        for (size_t I = 0; I + 1 < P.Points.size(); I++)
            Best = std::min(Best, SegmentDistance2(x, y, P.Points[I].first, P.Points[I].second,
                                                   P.Points[I + 1].first, P.Points[I + 1].second));
    return Best;
}

// The lake: an ellipse with a ragged shore; 10000 on the mean shoreline.
constexpr int LakeX = 80, LakeY = 84, LakeRX = 30, LakeRY = 22;
int LakeValue(int x, int y) {
    const int DX = (x - LakeX) * 100 / LakeRX, DY = (y - LakeY) * 100 / LakeRY;
    return DX * DX + DY * DY + (Noise(x, y, 7, 301) - 128) * 24;
}

// The bridge crosses the lake from west to east on these tile rows: a railing
// row on each side and seven rows of planks between (112 pixels: room for the
// player's 75-pixel-high box at any height step).
constexpr int BridgeTop = 80, BridgeBottom = 88;
// The footbridge that carries the north road over the brook has the same
// deck: nine rows, the outer two railings.
constexpr int DeckRows = BridgeBottom - BridgeTop + 1;

// Room a lone tree, boulder or bush keeps free of anything else that blocks,
// in tiles beside it and above or below it: the player's 64 x 75 box is 4 x 5
// tiles, 5 x 6 off the tile grid, so that much room always lets it through.
constexpr int RoomAcross = 5, RoomDown = 6;

struct Plan {
    std::vector<int> GroundAt = std::vector<int>(N * N, Grass);
    std::vector<int> Object = std::vector<int>(N * N, -1);       // a cell drawn instead of the ground
    std::vector<bool> Forced = std::vector<bool>(N * N, false);  // must block: the border band and the top-left corner

    int& G(int x, int y) { return GroundAt[static_cast<size_t>(y * N + x)]; }
    int& O(int x, int y) { return Object[static_cast<size_t>(y * N + x)]; }
    int GroundOr(int x, int y, int fallback) const {
        if (x < 0 || y < 0 || x >= N || y >= N) return fallback;
        return GroundAt[static_cast<size_t>(y * N + x)];
    }
    int ObjectAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= N || y >= N) return -1;
        return Object[static_cast<size_t>(y * N + x)];
    }
    bool Free(int x, int y) const {
        return x >= 0 && y >= 0 && x < N && y < N && GroundAt[static_cast<size_t>(y * N + x)] == Grass &&
               Object[static_cast<size_t>(y * N + x)] < 0;
    }
    // Does this tile stop the player (outside the world counts as blocking)?
    bool Blocks(int x, int y) const {
        if (x < 0 || y < 0 || x >= N || y >= N) return true;
        const size_t I = static_cast<size_t>(y * N + x);
        return Forced[I] || GroundAt[I] == Deep || (Object[I] >= 0 && GCellSet::Kind(Object[I]) == TileKindBlocking);
    }
};

int EdgeDistance(int x, int y) { return std::min(std::min(x, y), std::min(N - 1 - x, N - 1 - y)); }

// A tree, lone or in a wood, or the forest floor between trees.
bool IsWood(int cell) {
    return (cell >= GCellSet::OakTopLeft && cell <= GCellSet::PineBottomRight) || cell == GCellSet::ForestFloor ||
           (cell >= GCellSet::LoneOakTopLeft && cell <= GCellSet::LonePineBottomRight);
}

// How much forest wants to grow on a tile, 0 (none) to 255 (dense).
int Forestness(int x, int y) {
    int V = 0;
    const int Edge = EdgeDistance(x, y);
    // The border forest: a band of trees from 2 to 4..9 tiles in, ragged inside.
    if (Edge < 4 + Noise(x, y, 9, 401) / 40) V = 255;
    // The north-east forest.
    const int FX = x - 98 + (Noise(x, y, 8, 402) - 128) / 12, FY = 76 - y + (Noise(x, y, 8, 403) - 128) / 12;
    if (FX > 0 && FY > 0) V = std::max(V, std::min(255, 120 + 12 * std::min(FX, FY)));
    // A pine grove south of the lake and an oak copse in the south-west.
    const int GX = (x - 74) * 100 / 16, GY = (y - 121) * 100 / 7;
    if (GX * GX + GY * GY + (Noise(x, y, 5, 404) - 128) * 40 < 10000) V = std::max(V, 230);
    const int CX = (x - 12) * 100 / 7, CY = (y - 140) * 100 / 12;
    if (CX * CX + CY * CY + (Noise(x, y, 5, 405) - 128) * 40 < 10000) V = std::max(V, 230);
    // The clearing in the middle of the north-east forest.
    const int KX = x - 133, KY = y - 42;
    if (KX * KX + KY * KY < 100 + (Noise(x, y, 4, 406) - 128) / 3) V = 0;
    return V;
}

bool PineCountry(int x, int y) {
    if (y > 108 && y < 132 && x > 54 && x < 96) return true;      // the grove
    return x + (Noise(x, y, 10, 407) - 128) / 6 > 138 && y < 70;  // the forest's far corner
}

void LayDeck(Plan& P, int west, int east, int top, int postEvery);
void LayBrook(Plan& P);

void LayGround(Plan& P) {
    // The lake, with sand on its southern and western shores.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            const int V = LakeValue(X, Y);
            if (V < 4200) P.G(X, Y) = Deep;
            else if (V < 9000) P.G(X, Y) = Shallow;
            else if (V < 14000 + (Y - LakeY) * 150) P.G(X, Y) = Sand;  // beaches widen to the south
        }
    // Deep water always meets land through a ring of shallow water.
    std::vector<int> Copy = P.GroundAt;
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            if (Copy[static_cast<size_t>(Y * N + X)] != Deep) continue;
            for (int DY = -1; DY <= 1; DY++)
                for (int DX = -1; DX <= 1; DX++) {
                    const int Q = Copy[static_cast<size_t>(std::clamp(Y + DY, 0, N - 1) * N + std::clamp(X + DX, 0, N - 1))];
                    if (Q != Deep && Q != Shallow) P.G(X, Y) = Shallow;
                }
        }

    // Paths, drawn over grass only: where a road reaches the beach, a bridge
    // takes over, so that dirt never meets sand.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            if (P.G(X, Y) != Grass) continue;
            const int Half = 2 * 16 + Noise(X, Y, 3, 303) / 20;  // x16, with a little wobble
            if (PathDistance2(X, Y) <= Half * Half / 16) P.G(X, Y) = Path;
        }
    // The start: a round patch of path where the two roads leave the meadow;
    // the player's box (tiles 20-23, 15-19) stands inside it.
    for (int Y = 11; Y <= 23; Y++)
        for (int X = 15; X <= 28; X++) {
            const int DX = 2 * X - 43, DY = 2 * Y - 34;  // centre (21.5, 17)
            if (DX * DX + DY * DY <= 4 * 30) P.G(X, Y) = Path;
        }

    LayBrook(P);

    // A round pond in the western meadow: shallow rim, a deep eye.
    for (int Y = 36; Y <= 56; Y++)
        for (int X = 36; X <= 58; X++) {
            const int DX = X - 47, DY = Y - 46;
            const int D = DX * DX * 100 / 49 + DY * DY * 100 / 36 + (Noise(X, Y, 3, 305) - 128) / 3;
            if (D < 35) P.G(X, Y) = Deep;
            else if (D < 100) P.G(X, Y) = Shallow;
        }

    // The lake bridge: across the water and the beaches, from the grass on the
    // west to the grass on the east. The beach reaches the bridge's ends on
    // every row, so that the deck starts where the sand does.
    int West = N, East = -1;
    for (int Y = BridgeTop; Y <= BridgeBottom; Y++) {
        int X = LakeX;
        while (X > 0 && P.G(X - 1, Y) != Grass && P.G(X - 1, Y) != Path) X--;
        West = std::min(West, X);
        X = LakeX;
        while (X + 1 < N && P.G(X + 1, Y) != Grass && P.G(X + 1, Y) != Path) X++;
        East = std::max(East, X);
    }
    for (int Y = BridgeTop - 1; Y <= BridgeBottom + 1; Y++)
        for (int X = West; X <= East; X++)
            if (P.G(X, Y) == Grass || P.G(X, Y) == Path) P.G(X, Y) = Sand;
    LayDeck(P, West, East, BridgeTop, 8);
}

// The deck of a bridge over columns west..east, rows top to top + 8: planks,
// with a railing along the top and bottom rows, a post at each end and one
// on every column that is a multiple of `postEvery`, clear of the ends.
void LayDeck(Plan& P, int west, int east, int top, int postEvery) {
    for (int Y = top; Y < top + DeckRows; Y++)
        for (int X = west; X <= east; X++) {
            P.G(X, Y) = Bridge;
            if (Y != top && Y != top + DeckRows - 1) continue;
            const bool Post = X == west || X == east || (X % postEvery == 0 && X > west + 2 && X < east - 2);
            const bool North = Y == top;
            P.O(X, Y) = Post ? (North ? GCellSet::BridgePostNorth : GCellSet::BridgePostSouth)
                             : (North ? GCellSet::BridgeRailNorth : GCellSet::BridgeRailSouth);
        }
}

// A brook rises at a spring in the northern wood and runs into the lake;
// where the north road crosses it, a railed footbridge carries the road over.
// Under the deck the brook fills the span from bank to bank, so that the
// deck's ends rest on the banks.
void LayBrook(Plan& P) {
    // Points of its middle, tiles. It runs straight south where the north
    // road crosses it (rows 13 to 23), and keeps one width there.
    static const int Brook[][2] = {{95, 5}, {95, 10}, {96, 13}, {96, 23}, {98, 28}, {93, 36}, {88, 50}, {84, 64}};
    constexpr int StraightTop = 13, StraightBottom = 23;
    std::vector<bool> Water(static_cast<size_t>(N * N), false);
    long SumX = 0, SumY = 0, Crossing = 0;
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            int Best = 1 << 30;
            for (size_t I = 0; I + 1 < std::size(Brook); I++)
                Best = std::min(Best, SegmentDistance2(X, Y, Brook[I][0], Brook[I][1], Brook[I + 1][0], Brook[I + 1][1]));
            const bool Straight = Y >= StraightTop && Y <= StraightBottom;
            const int Half = Straight ? 40 : 24 + Noise(X, Y, 4, 304) / 12;  // x16: 1.5 to 2.8 tiles, 2.5 straight
            // The spring: a round pool at the brook's head.
            const int SX = X - Brook[0][0], SY = Y - Brook[0][1];
            const bool Spring = SX * SX * 100 / 9 + SY * SY * 100 / 6 <= 100;
            if (Best > Half * Half / 16 && !Spring) continue;
            Water[static_cast<size_t>(Y * N + X)] = true;
            if (P.G(X, Y) == Path && Straight) {
                SumX += X;
                SumY += Y;
                Crossing++;
            }
        }
    const int CX = Crossing > 0 ? static_cast<int>(SumX / Crossing) : Brook[2][0];
    const int CY = Crossing > 0 ? static_cast<int>(SumY / Crossing) : (StraightTop + StraightBottom) / 2;
    const int Top = CY - DeckRows / 2;
    int BankWest = CX, BankEast = CX;
    for (int Y = Top; Y < Top + DeckRows; Y++)
        for (int X = CX - 8; X <= CX + 8; X++)
            if (Water[static_cast<size_t>(Y * N + X)]) {
                BankWest = std::min(BankWest, X);
                BankEast = std::max(BankEast, X);
            }
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++)
            if (Water[static_cast<size_t>(Y * N + X)] && P.G(X, Y) != Deep) P.G(X, Y) = Shallow;

    // The road widens to the deck's seven rows of planks on both banks.
    for (int Y = Top - 2; Y <= Top + DeckRows + 1; Y++)
        for (int X = BankWest - 9; X <= BankEast + 9; X++) {
            if (P.G(X, Y) != Grass && P.G(X, Y) != Path) continue;
            const int Half = 3 * 16 + 8 + Noise(X, Y, 3, 306) / 24;  // x16
            if (SegmentDistance2(X, Y, BankWest - 6, CY, BankEast + 6, CY) <= Half * Half / 16) P.G(X, Y) = Path;
        }
    LayDeck(P, BankWest, BankEast, Top, N);
}

void PlaceTree(Plan& P, int x, int y, int firstCell) {
    P.O(x, y) = firstCell;
    P.O(x + 1, y) = firstCell + 1;
    P.O(x, y + 1) = firstCell + 2;
    P.O(x + 1, y + 1) = firstCell + 3;
}

// May a w x h object stand with its top-left at (x, y): open grass under it,
// at least `margin2` (squared tiles x 16) from every path's middle?
bool SpotFree(const Plan& P, int x, int y, int w, int h, int margin2) {
    for (int DY = 0; DY < h; DY++)
        for (int DX = 0; DX < w; DX++) {
            if (!P.Free(x + DX, y + DY)) return false;
            if (margin2 > 0 && PathDistance2(x + DX, y + DY) < margin2) return false;
        }
    return true;
}

// Is there room for the player all round a w x h object at (x, y): nothing
// else that blocks within RoomAcross tiles beside it or RoomDown above and
// below? Then no gap narrower than the player opens between it and anything.
bool RoomAround(const Plan& P, int x, int y, int w, int h) {
    for (int Y = y - RoomDown; Y < y + h + RoomDown; Y++)
        for (int X = x - RoomAcross; X < x + w + RoomAcross; X++)
            if (P.Blocks(X, Y)) return false;
    return true;
}

void PlantForest(Plan& P) {
    // The border band, two tiles deep all round, and the whole top-left
    // corner: the player's box stands at world (0, 0) for the game's very
    // first movement test, before the camera follows it, and there it must
    // find blocking ground, so that an arrow held while the game loads moves
    // nothing on that test.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++)
            if (EdgeDistance(X, Y) < 2 || (X < 9 && Y < 10)) P.Forced[static_cast<size_t>(Y * N + X)] = true;

    // Trees keep 3 tiles clear of every path's edge. Candidate spots are
    // visited in a shuffled (but fixed) order, so dense woods pack unevenly
    // instead of standing in rows.
    const int Margin = 5 * 16;
    std::vector<int> Order(static_cast<size_t>((N - 1) * (N - 1)));
    for (size_t I = 0; I < Order.size(); I++) Order[I] = static_cast<int>(I);
    GRandom Shuffle(0x5EEDu);
    for (size_t I = Order.size() - 1; I > 0; I--) std::swap(Order[I], Order[static_cast<size_t>(Shuffle.Below(static_cast<int>(I + 1)))]);
    for (int Spot : Order) {
        const int X = Spot % (N - 1), Y = Spot / (N - 1);
        const int V = Forestness(X, Y);
        if (V == 0) continue;
        // Dense where V is high, thinning to scattered trees at the edges.
        const int Roll = GRandom::HashBelow(X, Y, 501, 256);
        if (Roll > V || (V < 255 && GRandom::HashBelow(X, Y, 502, 100) < 12)) continue;
        if (!SpotFree(P, X, Y, 2, 2, Margin * Margin / 16)) continue;
        PlaceTree(P, X, Y, PineCountry(X, Y) ? GCellSet::PineTopLeft : GCellSet::OakTopLeft);
    }
    // Whatever of the forced band is still open becomes forest floor.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++)
            if (P.Forced[static_cast<size_t>(Y * N + X)] && P.O(X, Y) < 0) P.O(X, Y) = GCellSet::ForestFloor;
}

// Boulders, lone trees and bushes on a jittered lattice, each with room for
// the player all round; pebbles, mossy stones and stumps, which never block,
// wherever the lattice puts them.
void ScatterStones(Plan& P) {
    const int Step = 9;
    for (int LY = 0; LY < N / Step; LY++)
        for (int LX = 0; LX < N / Step; LX++) {
            const int X = LX * Step + 2 + GRandom::HashBelow(LX, LY, 601, Step - 4);
            const int Y = LY * Step + 2 + GRandom::HashBelow(LX, LY, 602, Step - 4);
            if (X < 8 || Y < 8 || X > N - 10 || Y > N - 10) continue;
            const bool Rocky = X < 50 && Y > 92;  // the south-west is stony ground
            const int Chance = Rocky ? 80 : 35;
            if (GRandom::HashBelow(LX, LY, 603, 100) >= Chance) continue;
            const int What = GRandom::HashBelow(LX, LY, 604, 100);
            const bool Big = (Rocky && What < 45) || (What >= 50 && What < 80 && !Rocky);
            const int Size = Big ? 2 : 1;
            if (!SpotFree(P, X, Y, Size, Size, 4 * 4 * 16)) continue;
            const bool Blocking = Big || What >= 88;
            if (Blocking && !RoomAround(P, X, Y, Size, Size)) continue;
            if (Rocky && What < 45) PlaceTree(P, X, Y, GCellSet::BoulderTopLeft);
            else if (What < 50) P.O(X, Y) = GRandom::HashBelow(X, Y, 605, 2) ? GCellSet::Pebbles : GCellSet::MossyStones;
            else if (What < 80 && !Rocky) PlaceTree(P, X, Y, GCellSet::OakTopLeft);  // a lone shade tree
            else if (What < 88) P.O(X, Y) = GCellSet::Stump;
            else P.O(X, Y) = GCellSet::Bush;
        }
    // The stony south-west: a closer scatter of pebbles between the boulders.
    for (int LY = 0; LY < 10; LY++)
        for (int LX = 0; LX < 8; LX++) {
            const int X = 6 + LX * 6 + GRandom::HashBelow(LX, LY, 611, 4);
            const int Y = 94 + LY * 6 + GRandom::HashBelow(LX, LY, 612, 4);
            if (GRandom::HashBelow(LX, LY, 613, 100) < 45 && P.Free(X, Y) && PathDistance2(X, Y) >= 2 * 2 * 16)
                P.O(X, Y) = GRandom::HashBelow(X, Y, 614, 3) ? GCellSet::Pebbles : GCellSet::MossyStones;
        }
    // A boulder and stones in the forest clearing.
    PlaceTree(P, 137, 37, GCellSet::BoulderTopLeft);
    P.O(127, 47) = GCellSet::MossyStones;
    P.O(138, 47) = GCellSet::Pebbles;
}

// The ruin of a small stone house in the north meadow, to walk into and slide
// along: four walls round a room of 14 x 9 tiles, the north and south walls
// seen from the front (their face), the west and east walls from above (their
// capstones, ending in a face where they meet the south wall). A doorway in
// the north wall and a wider breach in the south one are both wider than the
// player, and the room is paved where the floor survives, strewn with rubble.
void BuildRuin(Plan& P) {
    constexpr int West = 58, East = 73, North = 28, South = 38;
    for (int X = West; X <= East; X++) {
        if (X < 63 || X > 68) P.O(X, North) = GCellSet::WallFace;  // the doorway: 6 tiles
        if (X < 62 || X > 69) P.O(X, South) = GCellSet::WallFace;  // the breach: 8 tiles
    }
    for (int Y = North + 1; Y < South; Y++) {
        P.O(West, Y) = Y == South - 1 ? GCellSet::WallEnd : GCellSet::WallTop;
        P.O(East, Y) = Y == South - 1 ? GCellSet::WallEnd : GCellSet::WallTop;
    }
    for (int Y = North + 1; Y < South; Y++)
        for (int X = West + 1; X < East; X++) {
            P.O(X, Y) = -1;
            P.G(X, Y) = GRandom::HashBelow(X, Y, 621, 100) < 40 + 8 * (Y - North) ? Floor : Grass;
            if (GRandom::HashBelow(X, Y, 622, 100) < 7) P.O(X, Y) = GRandom::HashBelow(X, Y, 623, 2) ? GCellSet::Pebbles : GCellSet::MossyStones;
        }
    P.O(65, South + 1) = GCellSet::Pebbles;  // rubble spilt through the breach
    P.O(67, North - 1) = GCellSet::MossyStones;
}

// Whatever walkable ground the player's box can never touch walking from its
// start becomes what it looks like it should be: ground beside trees forest
// floor, water out of its reach deep water, any other a bush. Only tiles
// that no reachable box touches change, so the reach itself stays as it was,
// and every walkable tile of the world is one the player can get to.
void SealOutOfReach(Plan& P, const std::vector<GTile>& grid) {
    theArea = GArea();
    theArea.Size = GWorldPlan::Size;
    for (int Row = 0; Row < GWorldPlan::Size; Row++)
        for (int Col = 0; Col < GWorldPlan::Size; Col++) {
            GMap tempMap;
            tempMap.Tiles = GMapWriter::Cut(grid, N, Row, Col);
            theArea.Maps.push_back(tempMap);
        }
    GBoxReach Reach;
    const bool Started = Reach.Run(GWorldLayout::StartX, GWorldLayout::StartY);
    assert(Started);
    (void)Started;
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            if (!Reach.Walkable(X, Y) || Reach.Touches(X, Y)) continue;
            const int Gr = P.G(X, Y);
            bool Wet = Gr == Shallow;
            for (int DY = -1; DY <= 1; DY++)
                for (int DX = -1; DX <= 1; DX++) {
                    const int Q = P.GroundOr(X + DX, Y + DY, Grass);
                    Wet = Wet || (Gr == Sand && (Q == Shallow || Q == Deep));
                }
            bool Wooded = false;
            for (int DY = -1; DY <= 1; DY++)
                for (int DX = -1; DX <= 1; DX++) Wooded = Wooded || IsWood(P.ObjectAt(X + DX, Y + DY));
            if (Wet && !Wooded) {
                P.G(X, Y) = Deep;
                P.O(X, Y) = -1;
                continue;
            }
            P.G(X, Y) = Grass;
            P.O(X, Y) = Wooded ? GCellSet::ForestFloor : GCellSet::Bush;
        }
    theArea = GArea();
}

// Trees stand on forest floor where the wood is around them (more than half
// of the twelve tiles round their 2 x 2 block), and on grass, with their own
// shadow, where they stand alone or at the wood's edge.
void ChooseTreeLooks(Plan& P) {
    for (int Y = 0; Y + 1 < N; Y++)
        for (int X = 0; X + 1 < N; X++) {
            const int O = P.ObjectAt(X, Y);
            if (O != GCellSet::OakTopLeft && O != GCellSet::PineTopLeft) continue;
            int Wood = 0;
            for (int I = 0; I < 2; I++)
                Wood += P.Blocks(X - 1, Y + I) + P.Blocks(X + 2, Y + I) + P.Blocks(X + I, Y - 1) + P.Blocks(X + I, Y + 2);
            Wood += P.Blocks(X - 1, Y - 1) + P.Blocks(X + 2, Y - 1) + P.Blocks(X - 1, Y + 2) + P.Blocks(X + 2, Y + 2);
            if (Wood > 6) continue;
            PlaceTree(P, X, Y, O == GCellSet::OakTopLeft ? GCellSet::LoneOakTopLeft : GCellSet::LonePineTopLeft);
        }
}

// Which neighbours count as "the terrain over my edge" for each ground: the
// sides it covers, and the corners where only the diagonal neighbour does.
void EdgeMask(const Plan& P, int x, int y, int ground, int& sides, int& corners) {
    auto Covers = [&](int nx, int ny) {
        const int Q = P.GroundOr(nx, ny, ground);
        switch (ground) {
        case Path:
        case Sand: return Q == Grass || Q == Floor;
        case Shallow: return Q == Grass || Q == Sand || Q == Path || Q == Floor;
        case Deep: return Q != Deep && Q != Bridge;
        default: return false;
        }
    };
    sides = (Covers(x, y - 1) ? GCellSet::North : 0) | (Covers(x + 1, y) ? GCellSet::East : 0) |
            (Covers(x, y + 1) ? GCellSet::South : 0) | (Covers(x - 1, y) ? GCellSet::West : 0);
    corners = (Covers(x + 1, y - 1) ? GCellSet::NorthEast : 0) | (Covers(x + 1, y + 1) ? GCellSet::SouthEast : 0) |
              (Covers(x - 1, y + 1) ? GCellSet::SouthWest : 0) | (Covers(x - 1, y - 1) ? GCellSet::NorthWest : 0);
    corners &= GCellSet::CornersAllowed(sides);
}

int EdgeCellOf(const Plan& P, int x, int y, int ground, int base) {
    int Sides = 0, Corners = 0;
    EdgeMask(P, x, y, ground, Sides, Corners);
    return base + GCellSet::Edge(Sides, Corners);
}

int GrassCell(int x, int y) {
    // Flower fields where a slow noise runs high, tall grass where another does.
    const int Flowers = Noise(x, y, 6, 701);
    if (Flowers > 178 && GRandom::HashBelow(x, y, 702, 100) < 80) {
        const int Kind = Noise(x, y, 11, 703);
        return Kind < 90 ? GCellSet::FlowersRed : (Kind < 165 ? GCellSet::FlowersWhite : GCellSet::FlowersBlue);
    }
    if (Noise(x, y, 5, 704) > 190 && GRandom::HashBelow(x, y, 705, 100) < 60) return GCellSet::GrassTall;
    const int H = GRandom::HashBelow(x, y, 706, 100);
    if (H < 62) return GCellSet::GrassPlain;
    if (H < 78) return GCellSet::GrassTufts;
    if (H < 88) return GCellSet::GrassPatchy;
    if (H < 95) return GCellSet::GrassClover;
    return GCellSet::FlowersWhite;
}

// Land within two tiles: reeds grow along the shore.
bool NearLand(const Plan& P, int x, int y) {
    for (int DY = -2; DY <= 2; DY++)
        for (int DX = -2; DX <= 2; DX++) {
            const int Q = P.GroundOr(x + DX, y + DY, Shallow);
            if (Q == Grass || Q == Sand || Q == Path) return true;
        }
    return false;
}

// Mushrooms in the shade beside trees.
bool BesideTrees(const Plan& P, int x, int y) {
    auto Tree = [&](int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= N || ny >= N) return false;
        return IsWood(P.Object[static_cast<size_t>(ny * N + nx)]);
    };
    return Tree(x - 1, y) || Tree(x + 1, y) || Tree(x, y - 1) || Tree(x, y + 1);
}

int ResolveCell(const Plan& P, int x, int y) {
    const int O = P.Object[static_cast<size_t>(y * N + x)];
    if (O >= 0) return O;
    const int Gr = P.GroundOr(x, y, Grass);
    switch (Gr) {
    case Path: return EdgeCellOf(P, x, y, Path, GCellSet::PathEdges);
    case Sand: return EdgeCellOf(P, x, y, Sand, GCellSet::SandEdges);
    case Shallow: {
        const int Cell = EdgeCellOf(P, x, y, Shallow, GCellSet::ShallowEdges);
        if (Cell == GCellSet::ShallowEdges && NearLand(P, x, y) && GRandom::HashBelow(x, y, 803, 100) < 16) return GCellSet::Reeds;
        if (Cell == GCellSet::ShallowEdges && GRandom::HashBelow(x, y, 801, 100) < 6) return GCellSet::LilyPad;
        return Cell;
    }
    case Deep: return EdgeCellOf(P, x, y, Deep, GCellSet::DeepEdges);
    case Bridge:  // the railings are objects (LayDeck); this is the deck between them
        return GRandom::HashBelow(x, y, 802, 100) < 12 ? GCellSet::PlanksWorn : GCellSet::BridgePlanks;
    case Floor: return GCellSet::StoneFloor;
    default:
        if (BesideTrees(P, x, y) && GRandom::HashBelow(x, y, 804, 100) < 8) return GCellSet::Mushrooms;
        return GrassCell(x, y);
    }
}

std::vector<GTile> Resolve(const Plan& P) {
    std::vector<GTile> Grid(static_cast<size_t>(N * N));
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            GTile& T = Grid[static_cast<size_t>(Y * N + X)];
            T.TileIndex = ResolveCell(P, X, Y);
            T.TileKind = GCellSet::Kind(T.TileIndex);
        }
    return Grid;
}

}  // namespace

GWorldPlan GWorldPlan::Build() {
    Plan P;
    LayGround(P);
    PlantForest(P);
    BuildRuin(P);
    ScatterStones(P);
    SealOutOfReach(P, Resolve(P));
    ChooseTreeLooks(P);

    GWorldPlan World;
    World.Grid = Resolve(P);
    return World;
}
