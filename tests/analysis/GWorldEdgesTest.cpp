// GWorldEdgesTest.cpp -- the one rule for a box that has left the world: flat against an edge is inside, a pixel further is out.
#include "analysis/GWorldEdges.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(GWorldEdges, ABoxFlatAgainstAnEdgeIsInsideAndAPixelFurtherIsOut) {
    constexpr int World = 640, W = 64, H = 75;  // one map; the player's box
    using E = GWorldEdges;
    const struct {
        const char* Name;
        int X, Y;
        int Crossed;
    } Rows[] = {
        {"in the middle", 300, 300, 0},
        {"flat against the top-left corner", 0, 0, 0},
        {"flat against the right edge", World - W, 300, 0},
        {"flat against the bottom edge", 300, World - H, 0},
        {"flat against the bottom-right corner", World - W, World - H, 0},
        {"a pixel past the left edge", -1, 300, E::Left},
        {"a pixel past the top edge", 300, -1, E::Top},
        {"a pixel past the right edge", World - W + 1, 300, E::Right},
        {"a pixel past the bottom edge", 300, World - H + 1, E::Bottom},
        {"past the top-left corner", -5, -5, E::Top | E::Left},
        {"past the bottom-right corner", World, World, E::Right | E::Bottom},
        {"far past the right, without overflow", INT_MAX, 300, E::Right},
    };
    for (const auto& R : Rows) EXPECT_EQ(GWorldEdges::Crossed(R.X, R.Y, W, H, World), R.Crossed) << R.Name;
}

}  // namespace
