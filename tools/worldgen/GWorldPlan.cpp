// GWorldPlan.cpp -- the shipped world: meadows, paths, a lake with a bridge, a forest, rocks, and the start.
#include "GWorldPlan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "GCellSet.h"
#include "GRandom.h"
#include "support/GFiles.h"
#include "world/GAreaWriter.h"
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

// The walled garden in the top-left corner: tile columns 0-3, rows 0-4.
constexpr int PocketW = 4, PocketH = 5;

struct Plan {
    std::vector<int> GroundAt = std::vector<int>(N * N, Grass);
    std::vector<int> Object = std::vector<int>(N * N, -1);       // a cell drawn instead of the ground
    std::vector<bool> Forced = std::vector<bool>(N * N, false);  // must block: border and corner

    int& G(int x, int y) { return GroundAt[static_cast<size_t>(y * N + x)]; }
    int& O(int x, int y) { return Object[static_cast<size_t>(y * N + x)]; }
    int GroundOr(int x, int y, int fallback) const {
        if (x < 0 || y < 0 || x >= N || y >= N) return fallback;
        return GroundAt[static_cast<size_t>(y * N + x)];
    }
    bool Free(int x, int y) const {
        return x >= 0 && y >= 0 && x < N && y < N && GroundAt[static_cast<size_t>(y * N + x)] == Grass &&
               Object[static_cast<size_t>(y * N + x)] < 0;
    }
};

bool InPocket(int x, int y) { return x < PocketW && y < PocketH; }
int EdgeDistance(int x, int y) { return std::min(std::min(x, y), std::min(N - 1 - x, N - 1 - y)); }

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

    // Paths, drawn over everything but water.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            if (P.G(X, Y) == Deep || P.G(X, Y) == Shallow) continue;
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

    // A brook runs out of the northern forest into the lake; where the north
    // road crosses it, a plank footbridge carries the road over.
    int FootWest = N, FootEast = -1, FootTop = N, FootBottom = -1;
    static const int Brook[][2] = {{97, 0}, {94, 10}, {99, 22}, {93, 36}, {88, 50}, {84, 64}};
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            int Best = 1 << 30;
            for (size_t I = 0; I + 1 < std::size(Brook); I++)
                Best = std::min(Best, SegmentDistance2(X, Y, Brook[I][0], Brook[I][1], Brook[I + 1][0], Brook[I + 1][1]));
            const int Half = 24 + Noise(X, Y, 4, 304) / 12;  // x16: 1.5 to 2.8 tiles
            if (Best > Half * Half / 16) continue;
            if (P.G(X, Y) == Path) {
                FootWest = std::min(FootWest, X);
                FootEast = std::max(FootEast, X);
                FootTop = std::min(FootTop, Y);
                FootBottom = std::max(FootBottom, Y);
            }
            if (P.G(X, Y) != Deep) P.G(X, Y) = Shallow;
        }
    // The footbridge: a clean deck over the box where road and brook meet.
    for (int Y = FootTop; Y <= FootBottom; Y++)
        for (int X = FootWest; X <= FootEast; X++) P.G(X, Y) = Bridge;
    // A round pond in the western meadow: shallow rim, a deep eye.
    for (int Y = 36; Y <= 56; Y++)
        for (int X = 36; X <= 58; X++) {
            const int DX = X - 47, DY = Y - 46;
            const int D = DX * DX * 100 / 49 + DY * DY * 100 / 36 + (Noise(X, Y, 3, 305) - 128) / 3;
            if (D < 35) P.G(X, Y) = Deep;
            else if (D < 100) P.G(X, Y) = Shallow;
        }

    // The bridge: from the last dry tile on the west to the first on the east.
    int West = N, East = -1;
    for (int Y = BridgeTop; Y <= BridgeBottom; Y++)
        for (int X = 0; X < N; X++)
            if (P.G(X, Y) == Deep || P.G(X, Y) == Shallow) {
                West = std::min(West, X);
                East = std::max(East, X);
            }
    for (int Y = BridgeTop; Y <= BridgeBottom; Y++)
        for (int X = West; X <= East; X++) P.G(X, Y) = Bridge;
    // A landing of path at each end, as wide as the deck.
    for (int Y = BridgeTop + 1; Y <= BridgeBottom - 1; Y++)
        for (int X = West - 6; X < West; X++) P.G(X, Y) = Path;
    for (int Y = BridgeTop + 1; Y <= BridgeBottom - 1; Y++)
        for (int X = East + 1; X <= East + 6; X++) P.G(X, Y) = Path;

    // The walled garden's paving.
    for (int Y = 0; Y < PocketH; Y++)
        for (int X = 1; X <= 2; X++) P.G(X, Y) = Floor;
}

void PlaceTree(Plan& P, int x, int y, int firstCell) {
    P.O(x, y) = firstCell;
    P.O(x + 1, y) = firstCell + 1;
    P.O(x, y + 1) = firstCell + 2;
    P.O(x + 1, y + 1) = firstCell + 3;
}

bool BlockFree(const Plan& P, int x, int y, int margin2) {
    for (int DY = 0; DY < 2; DY++)
        for (int DX = 0; DX < 2; DX++) {
            if (!P.Free(x + DX, y + DY) || InPocket(x + DX, y + DY)) return false;
            if (margin2 > 0 && PathDistance2(x + DX, y + DY) < margin2) return false;
        }
    return true;
}

void PlantForest(Plan& P) {
    // The corner around the walled garden is solid, so that the garden can
    // never be reached (see WallGarden).
    for (int Y = 0; Y < 10; Y++)
        for (int X = 0; X < 9; X++)
            if (!InPocket(X, Y) && !(X == PocketW && Y <= PocketH) && !(Y == PocketH && X <= PocketW))
                P.Forced[static_cast<size_t>(Y * N + X)] = true;
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++)
            if (EdgeDistance(X, Y) < 2 && !InPocket(X, Y)) P.Forced[static_cast<size_t>(Y * N + X)] = true;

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
        if (!BlockFree(P, X, Y, Margin * Margin / 16)) continue;
        PlaceTree(P, X, Y, PineCountry(X, Y) ? GCellSet::PineTopLeft : GCellSet::OakTopLeft);
    }
    // Whatever of the forced band is still open becomes treetops.
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++)
            if (P.Forced[static_cast<size_t>(Y * N + X)] && P.O(X, Y) < 0) P.O(X, Y) = GCellSet::Canopy;
    // Single holes between trees fill with bushes: nothing fits through them.
    for (int Y = 1; Y + 1 < N; Y++)
        for (int X = 1; X + 1 < N; X++) {
            if (!P.Free(X, Y)) continue;
            const int Around = (P.O(X - 1, Y) >= 0) + (P.O(X + 1, Y) >= 0) + (P.O(X, Y - 1) >= 0) + (P.O(X, Y + 1) >= 0);
            if (Around >= 3) P.O(X, Y) = GCellSet::Bush;
        }
}

// Rocks, boulders and bushes on a jittered lattice, so that no two crowd each
// other and the meadows stay walkable between them.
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
            if (!BlockFree(P, X, Y, 4 * 4 * 16)) continue;
            const int What = GRandom::HashBelow(LX, LY, 604, 100);
            if (Rocky && What < 45) PlaceTree(P, X, Y, GCellSet::BoulderTopLeft);
            else if (What < 50) P.O(X, Y) = GRandom::HashBelow(X, Y, 605, 2) ? GCellSet::RockSmall : GCellSet::RockMossy;
            else if (What < 80 && !Rocky) PlaceTree(P, X, Y, GCellSet::OakTopLeft);  // a lone shade tree
            else if (What < 88) P.O(X, Y) = GCellSet::Stump;
            else P.O(X, Y) = GCellSet::Bush;
        }
    // The ruin of an old wall in the north meadow, to walk and slide along.
    for (int X = 58; X <= 71; X++)
        if (X != 65 && X != 66) P.O(X, 31) = GCellSet::WallFace;
    for (int Y = 32; Y <= 38; Y++) P.O(58, Y) = GCellSet::WallTop;
    for (int Y = 27; Y <= 30; Y++) P.O(71, Y) = GCellSet::WallTop;
    P.O(65, 33) = GCellSet::RockSmall;
    P.O(61, 35) = GCellSet::RockMossy;
    // The stony south-west: a closer scatter of rocks between the boulders.
    for (int LY = 0; LY < 10; LY++)
        for (int LX = 0; LX < 8; LX++) {
            const int X = 6 + LX * 6 + GRandom::HashBelow(LX, LY, 611, 4);
            const int Y = 94 + LY * 6 + GRandom::HashBelow(LX, LY, 612, 4);
            if (GRandom::HashBelow(LX, LY, 613, 100) < 45 && P.Free(X, Y) && PathDistance2(X, Y) >= 4 * 4 * 16 &&
                P.Free(X + 1, Y) && P.Free(X - 1, Y) && P.Free(X, Y + 1) && P.Free(X, Y - 1))
                P.O(X, Y) = GRandom::HashBelow(X, Y, 614, 3) ? GCellSet::RockSmall : GCellSet::RockMossy;
        }
    // A ring of boulders and rocks in the forest clearing.
    PlaceTree(P, 137, 37, GCellSet::BoulderTopLeft);
    P.O(127, 47) = GCellSet::RockMossy;
    P.O(138, 47) = GCellSet::RockSmall;
}

// The player's frame starts at world pixel (320, 240), and the game makes
// its very first movement test with the frame at world (0, 0) instead: on the
// first frame the camera has no target yet, so there is no centring offset.
// Both boxes must be open ground, yet the world must stay closed all round.
// The answer is this walled garden: tile columns 0-3 and rows 0-4 (pixels
// 0-63 by 0-79, the whole 64 x 75 box) are open, shut off from the world by
// the wall on column 4 and row 5 and the solid corner beyond it, so the
// player can never walk into it. It is deliberate, not a hole in the border.
void WallGarden(Plan& P) {
    for (int Y = 0; Y < PocketH; Y++) P.O(PocketW, Y) = Y == 2 ? GCellSet::Lantern : GCellSet::WallTop;
    for (int X = 0; X <= PocketW; X++) P.O(X, PocketH) = GCellSet::WallFace;
    static const int Beds[PocketH][2] = {{GCellSet::FlowersRed, GCellSet::FlowersWhite},
                                         {GCellSet::GrassTall, GCellSet::FlowersBlue},
                                         {GCellSet::FlowersWhite, GCellSet::FlowersRed},
                                         {GCellSet::FlowersBlue, GCellSet::GrassTall},
                                         {GCellSet::FlowersRed, GCellSet::FlowersWhite}};
    for (int Y = 0; Y < PocketH; Y++) {
        P.O(0, Y) = Beds[Y][0];
        P.O(3, Y) = Beds[Y][1];
    }
}

// Which neighbours count as "the terrain over my edge" for each ground.
int EdgeMask(const Plan& P, int x, int y, int ground) {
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
    return (Covers(x, y - 1) ? GCellSet::North : 0) | (Covers(x + 1, y) ? GCellSet::East : 0) |
           (Covers(x, y + 1) ? GCellSet::South : 0) | (Covers(x - 1, y) ? GCellSet::West : 0);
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
        const int O = P.Object[static_cast<size_t>(ny * N + nx)];
        return O >= GCellSet::OakTopLeft && O <= GCellSet::PineBottomRight;
    };
    return Tree(x - 1, y) || Tree(x + 1, y) || Tree(x, y - 1) || Tree(x, y + 1);
}

int ResolveCell(const Plan& P, int x, int y) {
    const int O = P.Object[static_cast<size_t>(y * N + x)];
    if (O >= 0) return O;
    const int Gr = P.GroundOr(x, y, Grass);
    switch (Gr) {
    case Path: return GCellSet::PathEdges + EdgeMask(P, x, y, Path);
    case Sand: return GCellSet::SandEdges + EdgeMask(P, x, y, Sand);
    case Shallow: {
        const int Mask = EdgeMask(P, x, y, Shallow);
        if (Mask == 0 && NearLand(P, x, y) && GRandom::HashBelow(x, y, 803, 100) < 16) return GCellSet::Reeds;
        if (Mask == 0 && GRandom::HashBelow(x, y, 801, 100) < 6) return GCellSet::LilyPad;
        return GCellSet::ShallowEdges + Mask;
    }
    case Deep: return GCellSet::DeepEdges + EdgeMask(P, x, y, Deep);
    case Bridge: {
        // The lake bridge has railings, a stout post every 8 tiles; the
        // footbridge over the brook has none (the road is only 5 tiles wide).
        const bool Post = x % 8 == 0;
        if (y == BridgeTop) return Post ? GCellSet::BridgePostNorth : GCellSet::BridgeRailNorth;
        if (y == BridgeBottom) return Post ? GCellSet::BridgePostSouth : GCellSet::BridgeRailSouth;
        return GRandom::HashBelow(x, y, 802, 100) < 12 ? GCellSet::PlanksWorn : GCellSet::BridgePlanks;
    }
    case Floor: return GCellSet::StoneFloor;
    default:
        if (BesideTrees(P, x, y) && GRandom::HashBelow(x, y, 804, 100) < 8) return GCellSet::Mushrooms;
        return GrassCell(x, y);
    }
}

}  // namespace

GWorldPlan GWorldPlan::Build() {
    Plan P;
    LayGround(P);
    WallGarden(P);
    PlantForest(P);
    ScatterStones(P);

    GWorldPlan World;
    World.Grid.resize(static_cast<size_t>(N * N));
    for (int Y = 0; Y < N; Y++)
        for (int X = 0; X < N; X++) {
            GTile& T = World.Grid[static_cast<size_t>(Y * N + X)];
            T.TileIndex = ResolveCell(P, X, Y);
            T.TileKind = GCellSet::Kind(T.TileIndex);
        }
    return World;
}

bool GWorldPlan::Write(const std::string& outDir) const {
    for (int Row = 0; Row < Size; Row++) {
        for (int Col = 0; Col < Size; Col++) {
            const std::string File = outDir + "/Maps/" + GAreaWriter::MapFileName(Row, Col);
            if (!GFiles::Write(File, GMapWriter::Text(GMapWriter::Cut(Grid, Tiles, Row, Col)))) return false;
        }
    }
    const std::string Area = GAreaWriter::Text("./Maps/tileset.bmp", Size, GAreaWriter::MapPaths("./Maps/", Size));
    return GFiles::Write(outDir + "/Maps/test.area", Area);
}
