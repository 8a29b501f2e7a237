// GPaintBuffer.h -- layered shape painting for the generator's pixel art: shapes, shading, contours, outlines.
#ifndef WENDRAKE_TOOLS_WORLDGEN_GPAINTBUFFER_H
#define WENDRAKE_TOOLS_WORLDGEN_GPAINTBUFFER_H

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/worldgen/GCanvas.h"

// Shapes are painted one over another into a grid of (part, material, shade)
// labels; only at the end are labels turned into colours. Keeping labels lets
// the painter find where a front part meets a back one (a contour line) and
// where the figure meets the background (its outline).
//
// Shape coordinates are in quarter pixels (pixel x covers 4x .. 4x+3, its
// centre is 4x+2), so limbs can move by less than a pixel between frames.
// Shades: 0 line, 1 dark, 2 mid, 3 light, 4 highlight; light comes from the
// top left.
class GPaintBuffer {
public:
    static constexpr int Line = 0, Dark = 1, Mid = 2, Light = 3, Highlight = 4;
    static constexpr int Shaded = -1;  // shade from the shape's own light and shadow

    GPaintBuffer(int width, int height);

    int Width() const { return W; }
    int Height() const { return H; }

    void Ellipse(int cx, int cy, int rx, int ry, int material, int part, int shade = Shaded);
    // A line segment with round ends, `r` quarter pixels thick on each side.
    void Capsule(int ax, int ay, int bx, int by, int r, int material, int part, int shade = Shaded);
    // Whole pixels x0..x1, y0..y1 inclusive.
    void Rect(int x0, int y0, int x1, int y1, int material, int part, int shade = Mid);
    void Pixel(int x, int y, int material, int part, int shade);

    // Darken to `shade` every pixel that touches (4-neighbours) a part painted
    // later, so overlapping parts read as separate.
    void Contour(int shade);
    // Label every empty pixel next to a painted one with `material` at shade Line.
    void Outline(int material, int part);

    bool Empty(int x, int y) const { return PartAt(x, y) == 0; }
    int PartAt(int x, int y) const;
    int MaterialAt(int x, int y) const;
    int ShadeAt(int x, int y) const;
    void SetShade(int x, int y, int shade);

    // Write the labels to `canvas` at (x, y): colour(material, shade, px, py)
    // for painted pixels; empty pixels are left as they are.
    void Resolve(GCanvas& canvas, int x, int y,
                 const std::function<uint32_t(int material, int shade, int px, int py)>& colour) const;

private:
    void Put(int x, int y, int material, int part, int shade);

    int W, H;                ///< pixels
    std::vector<int> Parts;  ///< 0 = empty; higher was painted over lower
    std::vector<int> Materials;
    std::vector<int> Shades;
};

#endif
