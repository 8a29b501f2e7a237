// GPaintBuffer.cpp -- shape rasterising in integer arithmetic, contours and outlines.
#include "tools/worldgen/GPaintBuffer.h"

#include <algorithm>
#include <cstdint>

namespace {

// Shade from a light/shadow score: negative towards the top left.
int ShadeFromScore(int score) {
    if (score < -85) return GPaintBuffer::Highlight;
    if (score < -30) return GPaintBuffer::Light;
    if (score < 45) return GPaintBuffer::Mid;
    return GPaintBuffer::Dark;
}

}  // namespace

GPaintBuffer::GPaintBuffer(int width, int height)
    : W(width), H(height),
      Parts(static_cast<size_t>(width * height), 0),
      Materials(static_cast<size_t>(width * height), 0),
      Shades(static_cast<size_t>(width * height), 0) {}

void GPaintBuffer::Put(int x, int y, int material, int part, int shade) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    const size_t I = static_cast<size_t>(y * W + x);
    Parts[I] = part;
    Materials[I] = material;
    Shades[I] = shade;
}

void GPaintBuffer::Pixel(int x, int y, int material, int part, int shade) { Put(x, y, material, part, shade); }

void GPaintBuffer::Ellipse(int cx, int cy, int rx, int ry, int material, int part, int shade) {
    if (rx <= 0 || ry <= 0) return;
    const int X0 = std::max(0, (cx - rx) / 4 - 1), X1 = std::min(W - 1, (cx + rx) / 4 + 1);
    const int Y0 = std::max(0, (cy - ry) / 4 - 1), Y1 = std::min(H - 1, (cy + ry) / 4 + 1);
    const int64_t RX2 = int64_t(rx) * rx, RY2 = int64_t(ry) * ry;
    for (int Y = Y0; Y <= Y1; Y++)
        for (int X = X0; X <= X1; X++) {
            const int64_t DX = 4 * X + 2 - cx, DY = 4 * Y + 2 - cy;
            if (DX * DX * RY2 + DY * DY * RX2 > RX2 * RY2) continue;
            const int Score = static_cast<int>(DX * 100 / rx + DY * 100 / ry);
            Put(X, Y, material, part, shade == Shaded ? ShadeFromScore(Score) : shade);
        }
}

void GPaintBuffer::Capsule(int ax, int ay, int bx, int by, int r, int material, int part, int shade) {
    if (r <= 0) return;
    const int X0 = std::max(0, (std::min(ax, bx) - r) / 4 - 1), X1 = std::min(W - 1, (std::max(ax, bx) + r) / 4 + 1);
    const int Y0 = std::max(0, (std::min(ay, by) - r) / 4 - 1), Y1 = std::min(H - 1, (std::max(ay, by) + r) / 4 + 1);
    const int64_t VX = bx - ax, VY = by - ay, L2 = VX * VX + VY * VY;
    for (int Y = Y0; Y <= Y1; Y++)
        for (int X = X0; X <= X1; X++) {
            const int64_t PX = 4 * X + 2 - ax, PY = 4 * Y + 2 - ay;
            int64_t QX = 0, QY = 0;  // nearest point of the segment, relative to a
            if (L2 > 0) {
                int64_t T = PX * VX + PY * VY;  // projection, scaled by L2
                T = std::clamp<int64_t>(T, 0, L2);
                QX = VX * T / L2;
                QY = VY * T / L2;
            }
            const int64_t DX = PX - QX, DY = PY - QY;
            if (DX * DX + DY * DY > int64_t(r) * r) continue;
            const int Score = static_cast<int>((DX + DY) * 100 / r);
            Put(X, Y, material, part, shade == Shaded ? ShadeFromScore(Score) : shade);
        }
}

void GPaintBuffer::Rect(int x0, int y0, int x1, int y1, int material, int part, int shade) {
    for (int Y = y0; Y <= y1; Y++)
        for (int X = x0; X <= x1; X++) Put(X, Y, material, part, shade);
}

void GPaintBuffer::Contour(int shade) {
    std::vector<int> Next = Shades;
    for (int Y = 0; Y < H; Y++)
        for (int X = 0; X < W; X++) {
            const int P = PartAt(X, Y);
            if (P == 0) continue;
            const int N[4][2] = {{X + 1, Y}, {X - 1, Y}, {X, Y + 1}, {X, Y - 1}};
            for (const auto& Q : N) {
                if (PartAt(Q[0], Q[1]) > P) {
                    Next[static_cast<size_t>(Y * W + X)] = std::min(Shades[static_cast<size_t>(Y * W + X)], shade);
                    break;
                }
            }
        }
    Shades = Next;
}

void GPaintBuffer::Outline(int material, int part) {
    std::vector<size_t> Edge;
    for (int Y = 0; Y < H; Y++)
        for (int X = 0; X < W; X++) {
            if (PartAt(X, Y) != 0) continue;
            if (PartAt(X + 1, Y) != 0 || PartAt(X - 1, Y) != 0 || PartAt(X, Y + 1) != 0 || PartAt(X, Y - 1) != 0)
                Edge.push_back(static_cast<size_t>(Y * W + X));
        }
    for (size_t I : Edge) {
        Parts[I] = part;
        Materials[I] = material;
        Shades[I] = Line;
    }
}

int GPaintBuffer::PartAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return Parts[static_cast<size_t>(y * W + x)];
}

int GPaintBuffer::MaterialAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return Materials[static_cast<size_t>(y * W + x)];
}

int GPaintBuffer::ShadeAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return Shades[static_cast<size_t>(y * W + x)];
}

void GPaintBuffer::SetShade(int x, int y, int shade) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    Shades[static_cast<size_t>(y * W + x)] = shade;
}

void GPaintBuffer::Resolve(GCanvas& canvas, int x, int y,
                           const std::function<uint32_t(int, int, int, int)>& colour) const {
    for (int Y = 0; Y < H; Y++)
        for (int X = 0; X < W; X++) {
            const size_t I = static_cast<size_t>(Y * W + X);
            if (Parts[I] == 0) continue;
            canvas.Set(x + X, y + Y, colour(Materials[I], Shades[I], X, Y));
        }
}
