// GCanvas.h -- a plain RGB picture the generator paints into.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GCANVAS_H
#define WENDRAKE_TOOLS_WORLDGEN_GCANVAS_H

#include <cstdint>
#include <vector>

// Colours are 0xRRGGBB. Pixels outside the canvas are ignored on Set and read
// as 0 on Get.
class GCanvas {
public:
    GCanvas(int width, int height, uint32_t fill);

    int Width() const { return W; }
    int Height() const { return H; }
    void Set(int x, int y, uint32_t rgb);
    uint32_t Get(int x, int y) const;
    // Copy a w x h block of `src` at (srcX, srcY) to (x, y) here.
    void Blit(const GCanvas& src, int srcX, int srcY, int w, int h, int x, int y);

    // Every pixel, row-major, as a BMP or PNG writer takes them.
    const std::vector<uint32_t>& Data() const { return Pixels; }

private:
    int W, H;                      ///< pixels
    std::vector<uint32_t> Pixels;  ///< row-major
};

// Colour helpers in integer arithmetic.
uint32_t Rgb(int r, int g, int b);
// Mix a and b: t / 256 of b.
uint32_t Mix(uint32_t a, uint32_t b, int t);

#endif
