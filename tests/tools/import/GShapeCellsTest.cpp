// GShapeCellsTest.cpp -- which cells Tiled's shapes cover: a cell is under a shape when its centre is, turned shapes and concave polygons included, within a bounded amount of work.
// Built only with the importer (WENDRAKE_TOOLS, and its libraries found).
#ifdef WENDRAKE_HAVE_IMPORT
#include "tools/import/GShapeCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

GTiledShape Rect(double x, double y, double w, double h, double rotation = 0) {
    GTiledShape S;
    S.X = x;
    S.Y = y;
    S.Width = w;
    S.Height = h;
    S.Rotation = rotation;
    return S;
}

GTiledShape Of(GTiledShape::Type type, double x, double y, std::vector<std::pair<double, double>> points, double w = 0, double h = 0) {
    GTiledShape S = Rect(x, y, w, h);
    S.What = type;
    S.Points = std::move(points);
    return S;
}

// The marked cells of a 6 x 4 grid of 16-pixel cells, a row of '#' and '.' each.
std::string Picture(const GShapeCells& cells) {
    std::string Out;
    for (int Y = 0; Y < 4; Y++) {
        for (int X = 0; X < 6; X++) Out += cells.Marked(X, Y) ? '#' : '.';
        Out += '\n';
    }
    return Out;
}

TEST(GShapeCells, ACellIsUnderAShapeWhenItsCentreIs) {
    using Type = GTiledShape::Type;
    const double Nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* Name;
        GTiledShape Shape;
        std::string Cells;
    } Rows[] = {
        {"from centre to centre: the top and left edges in, the bottom and right out", Rect(8, 8, 32, 32), "##....\n##....\n......\n......\n"},
        {"a rectangle just past a centre", Rect(9, 9, 30.5, 15.5), "......\n.#....\n......\n......\n"},
        {"a rectangle turned a quarter about its corner", Rect(48, 0, 16, 32, 90), ".##...\n......\n......\n......\n"},
        {"a square turned 45 degrees about its top", Rect(40, 0, 22.7, 22.7, 45), "..#...\n..#...\n......\n......\n"},
        {"a concave polygon, by the even-odd rule",
         Of(Type::Polygon, 0, 0, {{0, 0}, {96, 0}, {96, 64}, {64, 64}, {64, 16}, {32, 16}, {32, 64}, {0, 64}}),
         "######\n##..##\n##..##\n##..##\n"},
        {"an ellipse", Of(Type::Ellipse, 16, 0, {}, 64, 64), "..##..\n.####.\n.####.\n..##..\n"},
        {"an ellipse wider than high", Of(Type::Ellipse, 0, 0, {}, 96, 32), "######\n######\n......\n......\n"},
        // Turned a quarter clockwise about its top-left corner, (48, 0): its
        // width now runs down from there, its height to the left (x 16 to 48).
        {"an ellipse wider than high, turned", [] { GTiledShape S = Of(Type::Ellipse, 48, 0, {}, 64, 32); S.Rotation = 90; return S; }(),
         ".##...\n.##...\n.##...\n.##...\n"},
        // Turned an eighth anticlockwise about (0, 32): a thin ellipse up and
        // to the right, whose far end passes the grid's top.
        {"an ellipse turned an eighth", [] { GTiledShape S = Of(Type::Ellipse, 0, 32, {}, 90, 16); S.Rotation = -45; return S; }(),
         "..#...\n.#....\n......\n......\n"},
        {"a line covers nothing", Of(Type::Polyline, 0, 8, {{0, 0}, {96, 0}}), "......\n......\n......\n......\n"},
        {"a point covers nothing", Of(Type::Point, 24, 24, {}), "......\n......\n......\n......\n"},
        {"a rectangle of no size covers nothing", Rect(8, 8, 0, 16), "......\n......\n......\n......\n"},
        {"a shape off the grid", Rect(-100, 200, 50, 50), "......\n......\n......\n......\n"},
        {"a grid inside a huge shape", Rect(-1e9, -1e9, 2e9, 2e9), "######\n######\n######\n######\n"},
        {"a place that is no number", Rect(Nan, 0, 16, 16), "......\n......\n......\n......\n"},
    };
    for (const auto& R : Rows) {
        long long Budget = GShapeCells::Budget;
        GShapeCells Cells(6, 4, 16, Budget);
        EXPECT_TRUE(Cells.Add(R.Shape, 0, 0)) << R.Name;
        EXPECT_EQ(Picture(Cells), R.Cells) << R.Name;
    }
}

// A tile's pixels as the cells: two halves cover it whole, an offset moves a shape.
TEST(GShapeCells, ShapesAddUpAndMoveByTheirLayersOffset) {
    long long Budget = GShapeCells::Budget;
    GShapeCells Pixels(16, 16, 1.0, Budget);
    EXPECT_TRUE(Pixels.Add(Rect(0, 0, 16, 8), 0, 0));
    EXPECT_EQ(Pixels.Count(), 128);
    EXPECT_TRUE(Pixels.Add(Rect(0, 0, 16, 8), 0, 8));
    EXPECT_EQ(Pixels.Count(), 256);
}

// The work is bounded: a shape past what is left of the budget is refused,
// and so is every one after it.
TEST(GShapeCells, TheBudgetBoundsTheWork) {
    long long Budget = 100;
    GShapeCells Cells(2560, 2560, 16, Budget);
    EXPECT_TRUE(Cells.Add(Rect(0, 0, 80, 80), 0, 0));  // 5 rows of 4 edges and 5 cells each
    EXPECT_FALSE(Cells.Add(Rect(0, 0, 40960, 40960), 0, 0));
    EXPECT_FALSE(Cells.Add(Rect(0, 0, 16, 16), 0, 0));
    // The last row of a shape, or its only one, is charged before it is
    // marked: a budget a cell short of it is spent.
    for (const long long Rows : {1, 2}) {
        for (const long long Short : {0, 1}) {
            long long Exact = Rows * (4 + 10) - Short;  // each row: 4 edges, then 10 cells
            GShapeCells Grid(2560, 2560, 16, Exact);
            EXPECT_EQ(Grid.Add(Rect(0, 0, 160, 16.0 * static_cast<double>(Rows)), 0, 0), Short == 0) << Rows << " rows, " << Short << " short";
            EXPECT_EQ(Exact, Short == 0 ? 0 : -1);
        }
    }
    long long Ellipses = 1000;
    GShapeCells More(2560, 2560, 16, Ellipses);
    GTiledShape Huge = Rect(0, 0, 40960, 40960);
    Huge.What = GTiledShape::Type::Ellipse;
    EXPECT_FALSE(More.Add(Huge, 0, 0));
}

}  // namespace
#endif  // WENDRAKE_HAVE_IMPORT
