// GShapeCells.h -- which cells of a grid have their centres inside Tiled's shapes: a map's cells under a collision object layer, a tile's pixels under its collision shapes.
#ifndef WENDRAKE_TOOLS_IMPORT_GSHAPECELLS_H
#define WENDRAKE_TOOLS_IMPORT_GSHAPECELLS_H

#include <vector>

#include "tools/import/tiled/GTiledMap.h"

// A grid of Width x Height cells of CellSide pixels, its top-left at pixel
// (0, 0). A cell is marked when its centre lies inside a shape: rectangles
// (turned or not) and polygons by the even-odd rule, row by row, a centre on a
// left or top edge inside and one on a right or bottom edge outside, so that
// shapes side by side never share a cell; ellipses cell by cell. Lines and points have no inside and mark
// nothing. The work a shape takes is bounded by `budget` (cells and polygon
// edges looked at), shared by every grid built on it, so that no file makes
// the importer run for ever: once it is spent, Add refuses.
class GShapeCells {
public:
    GShapeCells(long long width, long long height, double cellSide, long long& budget);

    // Mark the cells under `shape` moved by (dx, dy) pixels; false, marking
    // nothing more, once the budget is spent.
    bool Add(const GTiledShape& shape, double dx, double dy);

    bool Marked(long long x, long long y) const { return Cells[static_cast<size_t>(y * Width + x)] != 0; }
    long long Count() const { return MarkedCount; }

    // A shape with an inside: a rectangle or ellipse of some size, a polygon of three points or more.
    static bool HasInside(const GTiledShape& shape);
    // The work a budget is given for one map: far more than any map drawn by hand needs.
    static constexpr long long Budget = 1LL << 28;

private:
    void Mark(long long x, long long y);
    bool AddPolygon(const std::vector<std::pair<double, double>>& points);
    bool AddEllipse(const GTiledShape& shape, double dx, double dy);

    long long Width, Height;
    double Side;
    long long& Left;  ///< the budget still to spend
    std::vector<char> Cells;
    long long MarkedCount = 0;
};

#endif
