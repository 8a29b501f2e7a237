// GIconArt.cpp -- crops the ninja's standing frame and scales it, crisp where it grows, averaged where it shrinks.
#include "tools/worldgen/GIconArt.h"

#include <algorithm>
#include <cstdint>

#include "tools/worldgen/GNinjaArt.h"

namespace {

// Up to this icon size only the head and shoulders are shown.
constexpr int HeadOnlyUpTo = 32;  // pixels

struct Picture {
    int W = 0, H = 0;            ///< pixels
    std::vector<uint32_t> Argb;  ///< row-major 0xAARRGGBB
    uint32_t At(int x, int y) const { return Argb[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)]; }
};

// Is this sheet pixel part of the figure? Black is the background, and the
// shadow on the ground belongs to the game's picture, not to the icon.
bool Figure(uint32_t rgb) { return rgb != 0 && rgb != GNinjaArt::ShadowColour; }

// The w x h block of the sheet at (x, y), all but the figure transparent.
Picture Cut(const GCanvas& sheet, int x, int y, int w, int h) {
    Picture P;
    P.W = w;
    P.H = h;
    for (int Row = 0; Row < h; Row++)
        for (int Col = 0; Col < w; Col++) {
            const uint32_t C = sheet.Get(x + Col, y + Row);
            P.Argb.push_back(Figure(C) ? (0xFF000000u | C) : 0);
        }
    return P;
}

// Every pixel repeated k x k times.
Picture Enlarge(const Picture& src, int k) {
    Picture P;
    P.W = src.W * k;
    P.H = src.H * k;
    for (int Y = 0; Y < P.H; Y++)
        for (int X = 0; X < P.W; X++) P.Argb.push_back(src.At(X / k, Y / k));
    return P;
}

// Area-weighted average down to w x h, with colours weighted by their alpha
// so that transparent pixels lend no colour to the edges. Along one axis,
// destination pixel d covers source units [d * n, (d + 1) * n) where a source
// pixel is `m` units wide (n source pixels, m destination pixels).
Picture Shrink(const Picture& src, int w, int h) {
    auto Overlap = [](int s, int d, int n, int m) {
        const int Lo = std::max(s * m, d * n), Hi = std::min((s + 1) * m, (d + 1) * n);
        return Hi > Lo ? Hi - Lo : 0;
    };
    Picture P;
    P.W = w;
    P.H = h;
    const int64_t Whole = static_cast<int64_t>(src.W) * src.H;  // the weights of one destination pixel add up to this
    for (int Dy = 0; Dy < h; Dy++)
        for (int Dx = 0; Dx < w; Dx++) {
            int64_t Alpha = 0, Red = 0, Green = 0, Blue = 0;
            for (int Sy = Dy * src.H / h; Sy < src.H && Sy * h < (Dy + 1) * src.H; Sy++) {
                const int Wy = Overlap(Sy, Dy, src.H, h);
                for (int Sx = Dx * src.W / w; Sx < src.W && Sx * w < (Dx + 1) * src.W; Sx++) {
                    const uint32_t C = src.At(Sx, Sy);
                    const int64_t Weight = static_cast<int64_t>(Wy) * Overlap(Sx, Dx, src.W, w) * (C >> 24);
                    Alpha += Weight;
                    Red += Weight * ((C >> 16) & 255);
                    Green += Weight * ((C >> 8) & 255);
                    Blue += Weight * (C & 255);
                }
            }
            uint32_t Out = 0;
            if (Alpha > 0) {
                const uint32_t A = static_cast<uint32_t>((Alpha + Whole / 2) / Whole);
                Out = (A << 24) | (static_cast<uint32_t>((Red + Alpha / 2) / Alpha) << 16) |
                      (static_cast<uint32_t>((Green + Alpha / 2) / Alpha) << 8) |
                      static_cast<uint32_t>((Blue + Alpha / 2) / Alpha);
            }
            P.Argb.push_back(Out);
        }
    return P;
}

}  // namespace

std::vector<uint32_t> GIconArt::Paint(const GCanvas& sheet, int side) {
    // The figure's bounding box in the first frame, sheet pixels.
    int Left = GNinjaArt::FrameWidth, Top = GNinjaArt::FrameHeight, Right = -1, Bottom = -1;
    for (int Y = 0; Y < GNinjaArt::FrameHeight; Y++)
        for (int X = 0; X < GNinjaArt::FrameWidth; X++)
            if (Figure(sheet.Get(X, Y))) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    std::vector<uint32_t> Icon(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    if (Right < 0) return Icon;  // an empty frame gives an empty icon

    int W = Right - Left + 1, H = Bottom - Top + 1;
    if (side <= HeadOnlyUpTo) {
        // A square two thirds of the figure's width, at the top, centred: the
        // head and the tops of the shoulders.
        const int Square = std::min(H, W * 2 / 3);
        Left += (W - Square) / 2;
        W = H = Square;
    }
    const Picture Crop = Cut(sheet, Left, Top, W, H);

    // Fit the longer side to the icon, keeping the proportions. Growing goes
    // through whole-pixel copies first, so edges stay sharp.
    const int Longer = std::max(W, H);
    const int OutW = std::max(1, W * side / Longer), OutH = std::max(1, H * side / Longer);
    const int Grow = (side + Longer - 1) / Longer;
    const Picture Scaled = Shrink(Grow > 1 ? Enlarge(Crop, Grow) : Crop, OutW, OutH);

    const int X0 = (side - OutW) / 2, Y0 = (side - OutH) / 2;
    for (int Y = 0; Y < OutH; Y++)
        for (int X = 0; X < OutW; X++)
            Icon[static_cast<size_t>(Y0 + Y) * static_cast<size_t>(side) + static_cast<size_t>(X0 + X)] = Scaled.At(X, Y);
    return Icon;
}

GCanvas GIconArt::PaintKeyed(const GCanvas& sheet, int side) {
    const std::vector<uint32_t> Icon = Paint(sheet, side);
    GCanvas Keyed(side, side, 0);
    for (int Y = 0; Y < side; Y++)
        for (int X = 0; X < side; X++) {
            const uint32_t C = Icon[static_cast<size_t>(Y) * static_cast<size_t>(side) + static_cast<size_t>(X)];
            if ((C >> 24) < 128) continue;                          // see-through: stays black
            Keyed.Set(X, Y, (C & 0xFFFFFFu) == 0 ? 0x010101u : C);  // not black, so it stays drawn
        }
    return Keyed;
}
