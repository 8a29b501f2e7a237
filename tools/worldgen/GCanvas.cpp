// GCanvas.cpp -- an RGB picture: setting, reading and copying its pixels.
#include "tools/worldgen/GCanvas.h"

#include <cstddef>

GCanvas::GCanvas(int width, int height, uint32_t fill)
    : W(width), H(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void GCanvas::Set(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    Pixels[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] = rgb & 0xFFFFFFu;
}

uint32_t GCanvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return Pixels[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
}

void GCanvas::Blit(const GCanvas& src, int srcX, int srcY, int w, int h, int x, int y) {
    for (int Row = 0; Row < h; Row++)
        for (int Col = 0; Col < w; Col++) Set(x + Col, y + Row, src.Get(srcX + Col, srcY + Row));
}

uint32_t Rgb(int r, int g, int b) {
    auto Clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return (Clamp(r) << 16) | (Clamp(g) << 8) | Clamp(b);
}

uint32_t Mix(uint32_t a, uint32_t b, int t) {
    auto Ch = [&](int shift) {
        const int A = static_cast<int>((a >> shift) & 255), B = static_cast<int>((b >> shift) & 255);
        return A + (B - A) * t / 256;
    };
    return Rgb(Ch(16), Ch(8), Ch(0));
}
