// GWorldEdges.cpp -- a box against the world's four edges.
#include "analysis/GWorldEdges.h"

int GWorldEdges::Crossed(int x, int y, int w, int h, int worldPixels) {
    int Edges = 0;
    if (x < 0) Edges |= Left;
    if (y < 0) Edges |= Top;
    if (static_cast<long long>(x) + w > worldPixels) Edges |= Right;
    if (static_cast<long long>(y) + h > worldPixels) Edges |= Bottom;
    return Edges;
}
