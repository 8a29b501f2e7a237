// GTilesetArt.cpp -- the tileset's pixel art: ground textures, edge sets, plants, stone, water and the bridge.
#include "tools/worldgen/GTilesetArt.h"

#include <algorithm>
#include <cstdlib>

#include "tools/worldgen/GCellSet.h"
#include "tools/worldgen/GPaintBuffer.h"
#include "tools/worldgen/GRandom.h"
#include "world/GTile.h"

namespace {

// Palette: five tones per material, darkest first.
const uint32_t Grass[5] = {0x2C5C30, 0x3C7434, 0x549440, 0x70AC4C, 0x96C860};
const uint32_t Dirt[5] = {0x60422C, 0x825E3C, 0xA0784E, 0xBA9464, 0xD0B07E};
const uint32_t Sand[5] = {0xB09660, 0xCEB67A, 0xE2CE92, 0xF0E2AC, 0xFAF0C8};
const uint32_t Shallow[5] = {0x28689C, 0x4088B8, 0x56A4CC, 0x82C4E0, 0xC8E8F0};
const uint32_t Deep[5] = {0x162E62, 0x1E3E7C, 0x2A5294, 0x4674B0, 0x6A98C8};
const uint32_t Stone[5] = {0x343442, 0x5A5A68, 0x7E7E8A, 0xA0A0AA, 0xC4C4CC};
const uint32_t Leaf[5] = {0x163624, 0x22542C, 0x347434, 0x50963E, 0x7EBC54};
const uint32_t Pine[5] = {0x122E2A, 0x1C4A3C, 0x286648, 0x3E8454, 0x64A464};
const uint32_t Wood[5] = {0x3A241A, 0x5C3C26, 0x7C5434, 0x9C7046, 0xBC9260};
const uint32_t Moss[5] = {0x2C4A26, 0x40662E, 0x5A8436, 0x78A044, 0x9CBC5C};
const uint32_t Petal[4][3] = {{0xA82438, 0xE4404A, 0xFC8C7C},   // red
                              {0xA0A4B8, 0xE8E8F0, 0xFCFCFC},   // white
                              {0x4858B8, 0x6C84E4, 0xA4BCF8},   // blue
                              {0xB0487C, 0xE070A8, 0xF8A8CC}};  // pink
const uint32_t Sun[2] = {0xD8A020, 0xF8D848};

enum Material { MatGrass = 1,
                MatDirt,
                MatSand,
                MatShallow,
                MatDeep,
                MatStone,
                MatLeaf,
                MatPine,
                MatWood,
                MatMoss };

const uint32_t* Tones(int material) {
    switch (material) {
    case MatGrass: return Grass;
    case MatDirt: return Dirt;
    case MatSand: return Sand;
    case MatShallow: return Shallow;
    case MatDeep: return Deep;
    case MatStone: return Stone;
    case MatLeaf: return Leaf;
    case MatPine: return Pine;
    case MatWood: return Wood;
    default: return Moss;
    }
}

uint32_t ToneOf(int material, int shade, int, int) { return Tones(material)[shade]; }

// ---- ground textures: pixel (x, y) of a 16 x 16 cell, salt picks the variant ----

uint32_t GrassAt(int x, int y, uint32_t salt) {
    const int H = GRandom::HashBelow(x, y, salt, 100);
    // Short blades: a light tip over a dark root, on a loose diagonal lattice so
    // the texture reads as grass rather than noise.
    if ((x * 3 + y * 5 + static_cast<int>(salt % 7)) % 11 == 0) return Grass[3];
    if ((x * 3 + (y - 1) * 5 + static_cast<int>(salt % 7)) % 11 == 0) return Grass[1];
    if (H < 7) return Grass[3];
    if (H < 13) return Grass[1];
    return Grass[2];
}

uint32_t DirtAt(int x, int y, uint32_t salt) {
    const int H = GRandom::HashBelow(x, y, salt + 11, 100);
    // Pebbles: a light pixel with its shadow to the lower right.
    if (GRandom::HashBelow(x, y, salt + 12, 100) < 4) return Dirt[4];
    if (GRandom::HashBelow(x - 1, y - 1, salt + 12, 100) < 4) return Dirt[1];
    if (H < 10) return Dirt[3];
    if (H < 20) return Dirt[1];
    return Dirt[2];
}

uint32_t SandAt(int x, int y, uint32_t salt) {
    const int H = GRandom::HashBelow(x, y, salt + 21, 100);
    // Faint wind ripples: short light/dark diagonal pairs.
    const int R = (x + 2 * y + static_cast<int>(salt % 5)) % 13;
    if (R == 0 && (x / 4 + y / 3) % 2 == 0) return Sand[3];
    if (R == 1 && (x / 4 + y / 3) % 2 == 0) return Sand[1];
    if (H < 8) return Sand[4];
    if (H < 16) return Sand[1];
    return Sand[2];
}

uint32_t ShallowAt(int x, int y, uint32_t salt) {
    // Horizontal ripple strokes, a few pixels long, staggered row to row.
    const int Row = y % 8;
    const int Phase = (x + (y / 8) * 5 + static_cast<int>(salt % 3) * 3) % 16;
    if (Row == 2 && Phase >= 3 && Phase <= 6) return Shallow[3];
    if (Row == 3 && Phase >= 2 && Phase <= 7) return Shallow[1];
    if (Row == 6 && Phase >= 11 && Phase <= 13) return Shallow[3];
    if (GRandom::HashBelow(x, y, salt + 31, 100) < 6) return Shallow[1];
    return Shallow[2];
}

uint32_t DeepAt(int x, int y, uint32_t salt) {
    const int Row = y % 8;
    const int Phase = (x + (y / 8) * 7 + static_cast<int>(salt % 3) * 5) % 16;
    if (Row == 1 && Phase >= 9 && Phase <= 12) return Deep[3];
    if (Row == 2 && Phase >= 8 && Phase <= 13) return Deep[0];
    if (Row == 5 && Phase >= 1 && Phase <= 3) return Deep[2];
    if (GRandom::HashBelow(x, y, salt + 41, 100) < 8) return Deep[2];
    return Deep[1];
}

using TextureFn = uint32_t (*)(int, int, uint32_t);

// ---- placing cells ----

void PutCell(GCanvas& sheet, int cell, const GCanvas& art, int artX = 0, int artY = 0) {
    sheet.Blit(art, artX, artY, TileSize, TileSize, (cell % GCellSet::Columns) * TileSize,
               (cell / GCellSet::Columns) * TileSize);
}

GCanvas Textured(int w, int h, TextureFn fn, uint32_t salt) {
    GCanvas C(w, h, 0);
    for (int Y = 0; Y < h; Y++)
        for (int X = 0; X < w; X++) C.Set(X, Y, fn(X % TileSize, Y % TileSize, salt));
    return C;
}

// ---- edge sets ----

// How far the covering terrain reaches in from a side, in pixels, along that
// side. The table wraps around after 16 pixels, so neighbouring cells with the
// same side covered join without a step.
int Reach(int side, int along, int base) {
    static const int Wobble[16] = {0, 0, 1, 1, 1, 0, 0, -1, -1, 0, 1, 1, 0, 0, -1, 0};
    return base + Wobble[(along + side * 5) % 16];
}

enum EdgeStyle { GrassOverDirt,
                 GrassOverSand,
                 SandShore,
                 ShallowOverDeep };

// How far beyond the covering terrain's rim pixel (x, y) lies, negative
// inside it: the covered sides' strips, and at each counted corner a small
// block where the diagonal neighbour's terrain reaches in. Its two sides run
// on exactly from the strips of the two side neighbours, which end at this
// cell's edges, and its inner pixel is shaved to round it off.
int EdgeDistance(int x, int y, int sides, int corners, int base) {
    int E = 99;
    const int Dist[4] = {y, 15 - x, 15 - y, x};  // N, E, S, W
    const int Along[4] = {x, y, x, y};
    for (int Side = 0; Side < 4; Side++)
        if (sides & (1 << Side)) E = std::min(E, Dist[Side] - Reach(Side, Along[Side], base));
    struct Corner {
        int Bit, DX, DY, RV, RH;  // distances to its vertical and horizontal sides, and the strips' reach there
    };
    const Corner Corners[4] = {
        {GCellSet::NorthEast, 15 - x, y, Reach(1, 15, base), Reach(0, 0, base)},
        {GCellSet::SouthEast, 15 - x, 15 - y, Reach(1, 0, base), Reach(2, 0, base)},
        {GCellSet::SouthWest, x, 15 - y, Reach(3, 0, base), Reach(2, 15, base)},
        {GCellSet::NorthWest, x, y, Reach(3, 15, base), Reach(0, 15, base)},
    };
    for (const Corner& C : Corners) {
        if (!(corners & C.Bit)) continue;
        int CE = std::max(C.DX - C.RV, C.DY - C.RH);
        if (C.DX == C.RV - 1 && C.DY == C.RH - 1) CE = 0;
        E = std::min(E, CE);
    }
    return E;
}

GCanvas EdgeCell(int sides, int corners, EdgeStyle style) {
    GCanvas C(TileSize, TileSize, 0);
    for (int Y = 0; Y < TileSize; Y++)
        for (int X = 0; X < TileSize; X++) {
            // e < 0: inside the covering terrain; e counts pixels beyond its rim.
            const int E = EdgeDistance(X, Y, sides, corners, style == SandShore ? 4 : 3);
            uint32_t Colour = 0;
            switch (style) {
            case GrassOverDirt:
            case GrassOverSand: {
                const uint32_t* Under = style == GrassOverDirt ? Dirt : Sand;
                const TextureFn UnderFn = style == GrassOverDirt ? DirtAt : SandAt;
                if (E < -1) Colour = GrassAt(X, Y, 1);
                else if (E == -1) Colour = ((X + Y) % 3 == 0) ? Grass[3] : Grass[1];  // blade tips on a dark rim
                else if (E == 0) Colour = Under[0];                                   // the grass's shadow
                else if (E == 1) Colour = Under[1];
                else Colour = UnderFn(X, Y, 3);
                break;
            }
            case SandShore:
                if (E < -1) Colour = SandAt(X, Y, 2);
                else if (E == -1) Colour = Sand[0];    // wet sand
                else if (E == 0) Colour = Shallow[4];  // foam line
                else if (E == 1) Colour = Shallow[3];
                else Colour = ShallowAt(X, Y, 0);
                break;
            case ShallowOverDeep:
                if (E < -1) Colour = ShallowAt(X, Y, 0);
                else if (E == -1) Colour = Shallow[1];
                else if (E == 0) Colour = Shallow[0];
                else if (E == 1) Colour = Deep[2];
                else Colour = DeepAt(X, Y, 0);
                break;
            }
            C.Set(X, Y, Colour);
        }
    return C;
}

// ---- plants and stone ----

// A flower, five pixels across, with (x, y) its yellow heart: petals lit
// from the top left, a leaf at its foot.
void Flower(GCanvas& c, int x, int y, int colour) {
    static const char* const Shape[5] = {
        ".LM..",
        "LLCM.",
        ".MDDg",
        "..gG.",
        ".....",
    };
    for (int Row = 0; Row < 5; Row++)
        for (int Col = 0; Col < 5; Col++) {
            const int PX = x - 2 + Col, PY = y - 1 + Row;
            switch (Shape[Row][Col]) {
            case 'L': c.Set(PX, PY, Petal[colour][2]); break;
            case 'M': c.Set(PX, PY, Petal[colour][1]); break;
            case 'D': c.Set(PX, PY, Petal[colour][0]); break;
            case 'C': c.Set(PX, PY, Sun[1]); break;
            case 'g': c.Set(PX, PY, Grass[4]); break;
            case 'G': c.Set(PX, PY, Grass[0]); break;
            default: break;
            }
        }
}

GCanvas FlowerCell(int colourA, int colourB, uint32_t salt) {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, salt);
    // Spots spread over the cell, so a field of these reads as scattered.
    static const int Spots[4][2] = {{4, 2}, {12, 4}, {7, 10}, {13, 12}};
    for (int I = 0; I < 4; I++) Flower(C, Spots[I][0], Spots[I][1], I % 2 == 0 ? colourA : colourB);
    return C;
}

GCanvas Tufts(uint32_t salt, int count, bool tall) {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, salt);
    GRandom R(salt * 7 + 3);
    for (int I = 0; I < count; I++) {
        const int X = 2 + R.Below(12), Y = 2 + R.Below(11);
        // A small fan of blades with a shadow at its foot.
        C.Set(X, Y, Grass[4]);
        C.Set(X - 1, Y + 1, Grass[3]);
        C.Set(X + 1, Y + 1, Grass[3]);
        C.Set(X, Y + 1, Grass[2]);
        C.Set(X - 1, Y + 2, Grass[1]);
        C.Set(X, Y + 2, Grass[0]);
        C.Set(X + 1, Y + 2, Grass[1]);
        if (tall) {
            C.Set(X - 2, Y, Grass[3]);
            C.Set(X + 2, Y - 1, Grass[4]);
            C.Set(X + 2, Y, Grass[3]);
        }
    }
    return C;
}

GCanvas PatchyGrass() {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, 5);
    for (int Y = 0; Y < TileSize; Y++)
        for (int X = 0; X < TileSize; X++) {
            const int DX = X - 9, DY = Y - 7;
            if (DX * DX * 2 + DY * DY * 3 < 60 && GRandom::HashBelow(X, Y, 51, 100) < 70)
                C.Set(X, Y, GRandom::HashBelow(X, Y, 52, 100) < 25 ? Grass[0] : Grass[1]);
        }
    return C;
}

GCanvas CloverGrass() {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, 6);
    static const int Spots[3][2] = {{4, 4}, {11, 8}, {5, 12}};
    for (const auto& S : Spots) {
        C.Set(S[0], S[1] - 1, Grass[4]);
        C.Set(S[0] - 1, S[1], Grass[3]);
        C.Set(S[0] + 1, S[1], Grass[3]);
        C.Set(S[0], S[1], Grass[1]);
        C.Set(S[0], S[1] + 1, Grass[0]);
    }
    // Two pebbles.
    C.Set(13, 3, Stone[4]);
    C.Set(14, 3, Stone[2]);
    C.Set(14, 4, Stone[0]);
    C.Set(2, 8, Stone[3]);
    C.Set(3, 9, Stone[0]);
    return C;
}

// A ground shadow ellipse under an object: darken grass under it.
void GroundShadow(GCanvas& c, int cx, int cy, int rx, int ry) {
    for (int Y = cy - ry; Y <= cy + ry; Y++)
        for (int X = cx - rx; X <= cx + rx; X++) {
            const int DX = X - cx, DY = Y - cy;
            if (DX * DX * ry * ry + DY * DY * rx * rx <= rx * rx * ry * ry) c.Set(X, Y, Mix(c.Get(X, Y), Grass[0], 150));
        }
}

// The shade an object throws over the bottom rows of its cells, from row
// `top` down, across the whole width: deepest under the object's middle.
void FootShadow(GCanvas& c, int top) {
    for (int Y = top; Y < c.Height(); Y++)
        for (int X = 0; X < c.Width(); X++) {
            const int Edge = std::min(X, c.Width() - 1 - X);
            const int Depth = std::min(150, 60 + 12 * Edge + 10 * (Y - top));
            c.Set(X, Y, Mix(c.Get(X, Y), Grass[0], Depth));
        }
}

// Forest floor: dark, shaded undergrowth of leaves and ferns, the ground of a
// wood between and behind its trees. (x, y) wrap every 16 pixels, so it tiles
// seamlessly with itself and with the trees that stand on it.
uint32_t FloorAt(int x, int y, uint32_t) {
    x = ((x % 16) + 16) % 16;
    y = ((y % 16) + 16) % 16;
    static const int Blobs[6][3] = {{3, 3, 4}, {11, 2, 4}, {7, 9, 5}, {0, 12, 4}, {14, 11, 4}, {10, 15, 3}};
    int Best = -1, BestDX = 0, BestDY = 0;
    for (int I = 0; I < 6; I++) {
        // Wrap-around distance, so leaves continue into the next cell.
        int DX = x - Blobs[I][0], DY = y - Blobs[I][1];
        if (DX > 8) DX -= 16;
        if (DX < -8) DX += 16;
        if (DY > 8) DY -= 16;
        if (DY < -8) DY += 16;
        if (DX * DX + DY * DY <= Blobs[I][2] * Blobs[I][2]) {
            Best = I;
            BestDX = DX;
            BestDY = DY;
        }
    }
    if (Best < 0) return GRandom::HashBelow(x, y, 82, 100) < 60 ? Leaf[0] : Pine[0];
    // Lit on the upper left of each clump, low contrast so that a wood reads
    // as one mass of shade rather than a grid of cells.
    const int R = Blobs[Best][2];
    const int Score = (BestDX + BestDY) * 100 / R;
    int S = Score < -60 ? 2 : (Score < 50 ? 1 : 0);
    if (GRandom::HashBelow(x, y, 81, 100) < 10 && S < 2) S++;
    return Leaf[S];
}

// A tree's crown: a round mass of leaf clusters, back to front, as wide as
// its 2 x 2 cells and filling their upper three quarters; only the corners
// and the trunk's foot show what it stands on.
void OakCrown(GPaintBuffer& b) {
    static const int Blobs[][3] = {{16, 13, 10}, {16, 5, 7}, {9, 7, 7}, {23, 7, 7}, {6, 14, 7}, {26, 14, 7}, {9, 20, 7}, {23, 20, 7}, {16, 21, 7}};
    int Part = 2;
    for (const auto& Bl : Blobs) b.Ellipse(4 * Bl[0] + 2, 4 * Bl[1] + 2, 4 * Bl[2], 4 * Bl[2], MatLeaf, Part++);
}

GCanvas OakArt(bool lone) {
    GCanvas C = lone ? Textured(32, 32, GrassAt, 8) : Textured(32, 32, FloorAt, 0);
    if (lone) FootShadow(C, 22);
    GPaintBuffer B(32, 32);
    // Trunk first (behind), its roots spreading into the shade, then the crown.
    B.Capsule(4 * 16, 4 * 20, 4 * 16, 4 * 29, 12, MatWood, 1);
    B.Ellipse(4 * 12 + 2, 4 * 30, 10, 5, MatWood, 1, GPaintBuffer::Dark);
    B.Ellipse(4 * 20, 4 * 30, 10, 5, MatWood, 1, GPaintBuffer::Dark);
    OakCrown(B);
    B.Contour(GPaintBuffer::Dark);
    // Leaf texture: scattered light flecks on the lit side, dark ones in shade.
    for (int Y = 0; Y < 32; Y++)
        for (int X = 0; X < 32; X++) {
            if (B.MaterialAt(X, Y) != MatLeaf) continue;
            const int H = GRandom::HashBelow(X, Y, 61, 100);
            const int S = B.ShadeAt(X, Y);
            if (H < 12 && S >= GPaintBuffer::Mid && S < GPaintBuffer::Highlight) B.SetShade(X, Y, S + 1);
            else if (H > 90 && S > GPaintBuffer::Dark) B.SetShade(X, Y, S - 1);
        }
    B.Outline(MatLeaf, 100);
    // The trunk's outline is bark-dark, not leaf-dark.
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, [&](int m, int s, int x, int y) {
        if (s == GPaintBuffer::Line && y >= 24 && x >= 10 && x <= 22 && B.MaterialAt(x, y - 1) != MatLeaf) return Wood[0];
        return Tones(m)[s];
    });
    return Out;
}

GCanvas PineArt(bool lone) {
    GCanvas C = lone ? Textured(32, 32, GrassAt, 9) : Textured(32, 32, FloorAt, 0);
    if (lone) FootShadow(C, 24);
    GPaintBuffer B(32, 32);
    B.Rect(14, 25, 17, 31, MatWood, 1, GPaintBuffer::Mid);
    B.Rect(17, 25, 17, 31, MatWood, 1, GPaintBuffer::Dark);
    // Three tiers, each a triangle wider at its foot, the lowest in front and
    // as wide as the two cells.
    static const int Tiers[3][3] = {{0, 12, 8}, {5, 20, 12}, {11, 27, 16}};  // top y, foot y, half width
    int Part = 2;
    for (const auto& T : Tiers) {
        for (int Y = T[0]; Y <= T[1]; Y++) {
            const int Half = 2 + (Y - T[0]) * (T[2] - 2) / (T[1] - T[0]);
            for (int X = 16 - Half; X <= 15 + Half; X++) {
                // Light on the left flank, dark on the right; the foot of a tier is shaded.
                int S = GPaintBuffer::Mid;
                if (X < 16 - Half / 2) S = GPaintBuffer::Light;
                if (X > 15 + Half / 3) S = GPaintBuffer::Dark;
                if (Y >= T[1] - 1 && S > GPaintBuffer::Dark) S--;
                if (X == 16 - Half + 1 && Y < T[1] - 1) S = GPaintBuffer::Highlight;
                B.Pixel(X, Y, MatPine, Part, S);
            }
        }
        Part++;
    }
    // Jagged hem: notch the feet of the tiers.
    for (const auto& T : Tiers)
        for (int X = 0; X < 32; X++)
            if (X % 3 == 1 && B.MaterialAt(X, T[1]) == MatPine) B.Pixel(X, T[1], 0, 0, 0);
    B.Contour(GPaintBuffer::Dark);
    B.Outline(MatPine, 100);
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, ToneOf);
    return Out;
}

// Three boulders leaning together, filling their 2 x 2 cells, moss on top.
GCanvas BoulderArt() {
    GCanvas C = Textured(32, 32, GrassAt, 10);
    FootShadow(C, 24);
    GPaintBuffer B(32, 32);
    B.Ellipse(4 * 9, 4 * 17, 4 * 9, 4 * 10, MatStone, 1);
    B.Ellipse(4 * 19, 4 * 12, 4 * 13, 4 * 12, MatStone, 2);
    B.Ellipse(4 * 24, 4 * 23, 4 * 8, 4 * 8, MatStone, 3);
    B.Ellipse(4 * 12, 4 * 26, 4 * 7, 4 * 5, MatStone, 4);
    B.Contour(GPaintBuffer::Dark);
    // Moss on the tops, cracks on the faces.
    for (int Y = 0; Y < 32; Y++)
        for (int X = 0; X < 32; X++) {
            if (B.MaterialAt(X, Y) != MatStone) continue;
            if (Y < 8 + GRandom::HashBelow(X, 0, 71, 3) && B.ShadeAt(X, Y) >= GPaintBuffer::Mid)
                B.Pixel(X, Y, MatMoss, B.PartAt(X, Y), B.ShadeAt(X, Y));
        }
    for (int I = 0; I < 5; I++) B.Pixel(15 + I, 17 + I / 2, MatStone, 9, GPaintBuffer::Dark);
    for (int I = 0; I < 3; I++) B.Pixel(6 + I, 16 + I, MatStone, 9, GPaintBuffer::Dark);
    B.Outline(MatStone, 100);
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, ToneOf);
    return Out;
}

// A dense shrub that fills its cell.
GCanvas BushCell() {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, 12);
    FootShadow(C, 11);
    GPaintBuffer B(16, 16);
    B.Ellipse(4 * 4 + 2, 4 * 10, 4 * 5, 4 * 5, MatLeaf, 1);
    B.Ellipse(4 * 11 + 2, 4 * 10, 4 * 5, 4 * 5, MatLeaf, 2);
    B.Ellipse(4 * 8, 4 * 5 + 2, 4 * 6, 4 * 5, MatLeaf, 3);
    B.Ellipse(4 * 8, 4 * 11, 4 * 5, 4 * 4, MatLeaf, 4);
    B.Contour(GPaintBuffer::Dark);
    B.Outline(MatLeaf, 100);
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, ToneOf);
    // Berries.
    Out.Set(4, 9, Petal[0][1]);
    Out.Set(10, 5, Petal[0][1]);
    Out.Set(8, 11, Petal[0][0]);
    Out.Set(12, 10, Petal[0][1]);
    return Out;
}

// Small stones on the grass, well under half the cell: walked over, never in the way.
GCanvas PebblesCell(bool mossy) {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, mossy ? 14 : 13);
    GPaintBuffer B(16, 16);
    if (mossy) {
        B.Ellipse(4 * 5 + 2, 4 * 8, 4 * 3, 4 * 2 + 2, MatStone, 1);
        B.Ellipse(4 * 10, 4 * 11, 4 * 2 + 2, 4 * 2, MatStone, 2);
    } else {
        B.Ellipse(4 * 5, 4 * 6, 4 * 2, 4 * 1 + 2, MatStone, 1);
        B.Ellipse(4 * 10 + 2, 4 * 9, 4 * 2 + 2, 4 * 2, MatStone, 2);
        B.Ellipse(4 * 5 + 2, 4 * 12, 4 * 1 + 2, 4 * 1 + 2, MatStone, 3);
    }
    B.Contour(GPaintBuffer::Dark);
    if (mossy)
        for (int X = 0; X < 16; X++)
            for (int Y = 0; Y < 16; Y++)
                if (B.MaterialAt(X, Y) == MatStone && B.ShadeAt(X, Y) >= GPaintBuffer::Mid && (X + Y) % 3 != 0)
                    B.Pixel(X, Y, MatMoss, B.PartAt(X, Y), B.ShadeAt(X, Y));
    B.Outline(MatStone, 100);
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, ToneOf);
    return Out;
}

GCanvas ForestFloorCell() { return Textured(TileSize, TileSize, FloorAt, 0); }

GCanvas StoneFloorCell() {
    GCanvas C(TileSize, TileSize, Stone[3]);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) {
            const int LX = X % 8, LY = Y % 8;
            uint32_t Col = Stone[3];
            if (LX == 7 || LY == 7) Col = Stone[1];       // joint
            else if (LX == 0 || LY == 0) Col = Stone[4];  // lit edge of the slab
            else if (LX == 6 || LY == 6) Col = Stone[2];  // shaded edge
            else if (GRandom::HashBelow(X, Y, 91, 100) < 12) Col = Stone[2];
            C.Set(X, Y, Col);
        }
    // A little moss in one joint.
    C.Set(7, 3, Moss[2]);
    C.Set(7, 4, Moss[3]);
    C.Set(12, 15, Moss[2]);
    return C;
}

// Stone courses seen from the side: 4-pixel bricks, offset every course.
GCanvas WallFaceCell() {
    GCanvas C(TileSize, TileSize, Stone[2]);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) {
            const int Course = Y / 4, LY = Y % 4;
            const int LX = (X + (Course % 2) * 4) % 8;
            uint32_t Col = Stone[2];
            if (LY == 3 || LX == 7) Col = Stone[0];
            else if (LY == 0) Col = Stone[3];
            else if (LX == 0) Col = Stone[3];
            else if (LY == 2 || LX == 6) Col = Stone[1];
            else if (GRandom::HashBelow(X, Y, 93, 100) < 10) Col = Stone[3];
            C.Set(X, Y, Col);
        }
    return C;
}

// The top of a wall seen from above: broad capstones with dark sides.
GCanvas WallTopCell() {
    GCanvas C(TileSize, TileSize, Stone[3]);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) {
            uint32_t Col = Stone[3];
            const int LY = Y % 8;
            if (X == 0 || X == 15) Col = Stone[0];
            else if (X == 1) Col = Stone[4];
            else if (X == 14) Col = Stone[1];
            else if (LY == 7) Col = Stone[1];
            else if (LY == 0) Col = Stone[4];
            else if (GRandom::HashBelow(X, Y, 95, 100) < 12) Col = Stone[2];
            C.Set(X, Y, Col);
        }
    return C;
}

// A wall seen from above that ends here, towards the viewer: its capstones,
// then the face of its end below them.
GCanvas WallEndCell() {
    GCanvas C = WallTopCell();
    const GCanvas Face = WallFaceCell();
    for (int Y = 7; Y < 16; Y++)
        for (int X = 0; X < 16; X++) C.Set(X, Y, Y == 7 ? Stone[4] : Face.Get(X, Y));
    return C;
}

GCanvas LilyCell() {
    GCanvas C = Textured(TileSize, TileSize, ShallowAt, 1);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) {
            const int DX = X - 7, DY = Y - 8;
            const int D = DX * DX + DY * DY * 2;
            if (D <= 26 && !(DX > 0 && DY < 0 && DX >= -DY)) {  // a round pad with a notch
                C.Set(X, Y, D > 16 ? Moss[1] : (DX + DY < -2 ? Moss[4] : Moss[3]));
            }
        }
    Flower(C, 5, 7, 3);
    C.Set(12, 3, Moss[3]);  // a second small pad
    C.Set(13, 3, Moss[2]);
    C.Set(12, 4, Moss[1]);
    return C;
}

// Planks laid across the bridge (north to south), four pixels wide.
uint32_t PlankAt(int x, int y) {
    const int LX = x % 4;
    if (LX == 3) return Wood[0];
    if (LX == 0) return Wood[4];
    // Each plank ends somewhere along the deck: a dark seam across it.
    if ((y + (x / 4) * 5) % 16 == 0) return Wood[1];
    if ((y + (x / 4) * 5) % 16 == 1 && LX == 1) return Sun[0];  // a nail head
    const int Grain = GRandom::HashBelow(x, y / 3, 97, 100);
    if (Grain < 18) return Wood[2];
    return Wood[3];
}

GCanvas PlankCell() {
    GCanvas C(TileSize, TileSize, 0);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) C.Set(X, Y, PlankAt(X, Y));
    return C;
}

// The railing along one edge of the bridge: a beam on posts over the planks.
GCanvas RailCell(bool north) {
    GCanvas C = PlankCell();
    for (int Y = 0; Y < 16; Y++)
        for (int X = 0; X < 16; X++) {
            const int LY = north ? Y : 15 - Y;  // 0 at the bridge's outer edge
            uint32_t Col = 0;
            if (LY <= 1) Col = Wood[0];                                                             // edge beam, in shadow
            else if (LY <= 4) Col = LY == 2 ? Wood[4] : (LY == 3 ? Wood[3] : Wood[1]);              // hand rail
            else if ((X % 8 == 2 || X % 8 == 3) && LY <= 10) Col = X % 8 == 2 ? Wood[3] : Wood[1];  // posts
            else if ((X % 8 == 4) && LY <= 10) Col = Wood[0];                                       // post shadow
            else if (LY == 11 && X % 8 >= 1 && X % 8 <= 4) Col = Wood[0];
            if (Col != 0) C.Set(X, Y, Col);
        }
    return C;
}

GCanvas WornPlankCell() {
    GCanvas C = PlankCell();
    // A knot, a patch of old weathered boards and a fleck of moss.
    C.Set(6, 4, Wood[0]);
    C.Set(5, 4, Wood[1]);
    C.Set(6, 5, Wood[1]);
    for (int Y = 9; Y <= 13; Y++)
        for (int X = 8; X <= 10; X++) C.Set(X, Y, (X + Y) % 3 == 0 ? Wood[1] : Wood[2]);
    C.Set(13, 10, Moss[2]);
    C.Set(13, 11, Moss[1]);
    return C;
}

// A railing cell with a stout post rising from the deck.
GCanvas BridgePostCell(bool north) {
    GCanvas C = RailCell(north);
    for (int Y = 0; Y < 16; Y++)
        for (int X = 5; X <= 10; X++) {
            const int LY = north ? Y : 15 - Y;
            if (LY > 12) continue;
            uint32_t Col = X == 5 ? Wood[0] : (X == 10 ? Wood[0] : (X == 6 ? Wood[4] : (X == 9 ? Wood[1] : Wood[2])));
            if (LY <= 1) Col = X == 5 || X == 10 ? Wood[0] : Wood[4];  // the post's cap
            if (LY == 12) Col = Wood[0];
            C.Set(X, Y, Col);
        }
    return C;
}

// A small cut stump, a third of the cell: walked over, never in the way.
GCanvas StumpCell() {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, 15);
    GroundShadow(C, 8, 11, 5, 2);
    GPaintBuffer B(16, 16);
    B.Rect(5, 8, 10, 10, MatWood, 1, GPaintBuffer::Mid);
    B.Rect(5, 8, 5, 10, MatWood, 1, GPaintBuffer::Light);
    B.Rect(10, 8, 10, 10, MatWood, 1, GPaintBuffer::Dark);
    B.Rect(4, 10, 4, 10, MatWood, 1, GPaintBuffer::Dark);  // roots
    B.Rect(11, 10, 11, 10, MatWood, 1, GPaintBuffer::Dark);
    B.Ellipse(4 * 8, 4 * 8, 4 * 3, 4 * 2, MatWood, 2, GPaintBuffer::Highlight);
    B.Outline(MatWood, 100);
    GCanvas Out = C;
    B.Resolve(Out, 0, 0, ToneOf);
    // Year rings on the cut.
    Out.Set(7, 8, Wood[3]);
    Out.Set(8, 8, Wood[2]);
    return Out;
}

GCanvas MushroomCell() {
    GCanvas C = Textured(TileSize, TileSize, GrassAt, 16);
    static const int Spots[3][2] = {{4, 5}, {11, 8}, {6, 12}};
    for (const auto& S : Spots) {
        const int X = S[0], Y = S[1];
        // Cap (red with a white fleck) over a pale stem.
        C.Set(X - 1, Y, Petal[0][0]);
        C.Set(X, Y, Petal[0][1]);
        C.Set(X + 1, Y, Petal[0][0]);
        C.Set(X, Y - 1, Petal[0][2]);
        C.Set(X - 1, Y - 1, Petal[0][1]);
        C.Set(X + 1, Y - 1, Petal[0][1]);
        C.Set(X - 1, Y - 1, Petal[1][2]);
        C.Set(X, Y + 1, Sand[3]);
        C.Set(X, Y + 2, Grass[0]);
        C.Set(X + 1, Y + 1, Grass[0]);
    }
    return C;
}

GCanvas ReedCell() {
    GCanvas C = Textured(TileSize, TileSize, ShallowAt, 2);
    static const int Stems[6][2] = {{3, 6}, {5, 4}, {6, 7}, {10, 5}, {12, 3}, {13, 6}};  // x, top y
    for (const auto& S : Stems) {
        for (int Y = S[1]; Y <= 13; Y++) C.Set(S[0], Y, Y < S[1] + 3 ? Moss[3] : Moss[2]);
        C.Set(S[0] + 1, 13, Shallow[1]);  // a ripple at the stem's foot
        C.Set(S[0] - 1, 14, Shallow[3]);
    }
    // Two cattail heads.
    for (int Y = 2; Y <= 4; Y++) C.Set(5, Y + 1, Wood[1]);
    for (int Y = 1; Y <= 3; Y++) C.Set(12, Y, Wood[2]);
    return C;
}

}  // namespace

GCanvas GTilesetArt::Paint() {
    GCanvas Sheet(GCellSet::Columns * TileSize, GCellSet::Rows * TileSize, Grass[2]);

    PutCell(Sheet, GCellSet::GrassPlain, Textured(16, 16, GrassAt, 1));
    PutCell(Sheet, GCellSet::GrassTufts, Tufts(2, 3, false));
    PutCell(Sheet, GCellSet::GrassPatchy, PatchyGrass());
    PutCell(Sheet, GCellSet::GrassClover, CloverGrass());
    PutCell(Sheet, GCellSet::GrassTall, Tufts(4, 6, true));
    PutCell(Sheet, GCellSet::FlowersRed, FlowerCell(0, 1, 21));
    PutCell(Sheet, GCellSet::FlowersWhite, FlowerCell(1, 3, 22));
    PutCell(Sheet, GCellSet::FlowersBlue, FlowerCell(2, 1, 23));
    PutCell(Sheet, GCellSet::StoneFloor, StoneFloorCell());
    PutCell(Sheet, GCellSet::Bush, BushCell());
    PutCell(Sheet, GCellSet::Pebbles, PebblesCell(false));
    PutCell(Sheet, GCellSet::MossyStones, PebblesCell(true));
    PutCell(Sheet, GCellSet::WallTop, WallTopCell());
    PutCell(Sheet, GCellSet::WallFace, WallFaceCell());
    PutCell(Sheet, GCellSet::WallEnd, WallEndCell());
    PutCell(Sheet, GCellSet::LilyPad, LilyCell());

    const GCanvas Oak = OakArt(false), PineTree = PineArt(false), Boulder = BoulderArt();
    const GCanvas LoneOak = OakArt(true), LonePine = PineArt(true);
    for (int I = 0; I < 4; I++) {
        const int AX = (I % 2) * 16, AY = (I / 2) * 16;
        PutCell(Sheet, GCellSet::OakTopLeft + I, Oak, AX, AY);
        PutCell(Sheet, GCellSet::PineTopLeft + I, PineTree, AX, AY);
        PutCell(Sheet, GCellSet::BoulderTopLeft + I, Boulder, AX, AY);
        PutCell(Sheet, GCellSet::LoneOakTopLeft + I, LoneOak, AX, AY);
        PutCell(Sheet, GCellSet::LonePineTopLeft + I, LonePine, AX, AY);
    }
    PutCell(Sheet, GCellSet::BridgePlanks, PlankCell());
    PutCell(Sheet, GCellSet::BridgeRailNorth, RailCell(true));
    PutCell(Sheet, GCellSet::BridgeRailSouth, RailCell(false));
    PutCell(Sheet, GCellSet::ForestFloor, ForestFloorCell());
    PutCell(Sheet, GCellSet::PlanksWorn, WornPlankCell());
    PutCell(Sheet, GCellSet::BridgePostNorth, BridgePostCell(true));
    PutCell(Sheet, GCellSet::BridgePostSouth, BridgePostCell(false));
    PutCell(Sheet, GCellSet::Stump, StumpCell());
    PutCell(Sheet, GCellSet::Mushrooms, MushroomCell());
    PutCell(Sheet, GCellSet::Reeds, ReedCell());
    for (int Spare = GCellSet::Used; Spare < GCellSet::Count; Spare++) PutCell(Sheet, Spare, Textured(16, 16, GrassAt, 1));

    for (int Sides = 0; Sides < 16; Sides++)
        for (int Corners = 0; Corners < 16; Corners++) {
            if (Corners & ~GCellSet::CornersAllowed(Sides)) continue;
            const int At = GCellSet::Edge(Sides, Corners);
            PutCell(Sheet, GCellSet::PathEdges + At, EdgeCell(Sides, Corners, GrassOverDirt));
            PutCell(Sheet, GCellSet::SandEdges + At, EdgeCell(Sides, Corners, GrassOverSand));
            PutCell(Sheet, GCellSet::ShallowEdges + At, EdgeCell(Sides, Corners, SandShore));
            PutCell(Sheet, GCellSet::DeepEdges + At, EdgeCell(Sides, Corners, ShallowOverDeep));
        }
    return Sheet;
}
