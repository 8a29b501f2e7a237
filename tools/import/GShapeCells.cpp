// GShapeCells.cpp -- Tiled's rectangles, polygons and ellipses, turned about their origin, scanned onto the cell centres of a grid.
#include "tools/import/GShapeCells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// (x, y) of the shape's own frame in the frame it is placed in: turned
// `degrees` clockwise (y grows downwards) about the origin, then moved.
std::pair<double, double> Placed(double x, double y, double degrees, double originX, double originY) {
    const double A = degrees * Pi / 180.0;
    const double C = std::cos(A), S = std::sin(A);
    return {originX + x * C - y * S, originY + x * S + y * C};
}

bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < 1e12; }

}  // namespace

GShapeCells::GShapeCells(long long width, long long height, double cellSide, long long& budget)
    : Width(width), Height(height), Side(cellSide), Left(budget), Cells(static_cast<size_t>(width * height), 0) {}

bool GShapeCells::HasInside(const GTiledShape& shape) {
    switch (shape.What) {
    case GTiledShape::Type::Rectangle:
    case GTiledShape::Type::Ellipse: return shape.Width > 0 && shape.Height > 0;
    case GTiledShape::Type::Polygon: return shape.Points.size() >= 3;
    case GTiledShape::Type::Polyline:
    case GTiledShape::Type::Point: return false;
    }
    return false;
}

void GShapeCells::Mark(long long x, long long y) {
    char& Cell = Cells[static_cast<size_t>(y * Width + x)];
    if (Cell == 0) MarkedCount++;
    Cell = 1;
}

bool GShapeCells::Add(const GTiledShape& shape, double dx, double dy) {
    if (!HasInside(shape)) return true;
    const double X = shape.X + dx, Y = shape.Y + dy;
    if (!Finite(X) || !Finite(Y) || !Finite(shape.Rotation) || !Finite(shape.Width) || !Finite(shape.Height)) return true;
    if (shape.What == GTiledShape::Type::Ellipse) return AddEllipse(shape, dx, dy);
    std::vector<std::pair<double, double>> Corners;
    if (shape.What == GTiledShape::Type::Rectangle) {
        for (const auto& [PX, PY] : {std::make_pair(0.0, 0.0), std::make_pair(shape.Width, 0.0),
                                     std::make_pair(shape.Width, shape.Height), std::make_pair(0.0, shape.Height)}) {
            Corners.push_back(Placed(PX, PY, shape.Rotation, X, Y));
        }
    } else {
        Corners.reserve(shape.Points.size());
        for (const auto& [PX, PY] : shape.Points) {
            if (!Finite(PX) || !Finite(PY)) return true;
            Corners.push_back(Placed(PX, PY, shape.Rotation, X, Y));
        }
    }
    return AddPolygon(Corners);
}

// Row by row: where the row of centres crosses the polygon's edges, and the
// centres between each pair of crossings (the even-odd rule).
bool GShapeCells::AddPolygon(const std::vector<std::pair<double, double>>& points) {
    double Top = points[0].second, Bottom = Top;
    for (const auto& P : points) {
        Top = std::min(Top, P.second);
        Bottom = std::max(Bottom, P.second);
    }
    // Rows whose centre (y + 0.5) * Side lies from Top to Bottom.
    const long long FirstRow = std::max(0LL, static_cast<long long>(std::ceil(Top / Side - 0.5)));
    const long long LastRow = std::min(Height - 1, static_cast<long long>(std::floor(Bottom / Side - 0.5)));
    std::vector<double> Crossings;
    for (long long Row = FirstRow; Row <= LastRow; Row++) {
        Left -= static_cast<long long>(points.size());
        if (Left < 0) return false;
        const double CentreY = (static_cast<double>(Row) + 0.5) * Side;
        Crossings.clear();
        for (size_t I = 0; I < points.size(); I++) {
            const auto& A = points[I];
            const auto& B = points[(I + 1) % points.size()];
            if ((A.second <= CentreY) == (B.second <= CentreY)) continue;
            Crossings.push_back(A.first + (CentreY - A.second) * (B.first - A.first) / (B.second - A.second));
        }
        std::sort(Crossings.begin(), Crossings.end());
        for (size_t I = 0; I + 1 < Crossings.size(); I += 2) {
            // Centres from the left crossing on, short of the right one.
            const long long From = std::max(0LL, static_cast<long long>(std::ceil(Crossings[I] / Side - 0.5)));
            const long long To = std::min(Width - 1, static_cast<long long>(std::ceil(Crossings[I + 1] / Side - 0.5)) - 1);
            if (To < From) continue;
            Left -= To - From + 1;
            if (Left < 0) return false;
            for (long long Col = From; Col <= To; Col++) Mark(Col, Row);
        }
    }
    return true;
}

// Each centre within the turned ellipse's bounds, turned back into its frame.
bool GShapeCells::AddEllipse(const GTiledShape& shape, double dx, double dy) {
    const double X = shape.X + dx, Y = shape.Y + dy;
    const double A = shape.Rotation * Pi / 180.0;
    const double C = std::cos(A), S = std::sin(A);
    const double RX = shape.Width / 2, RY = shape.Height / 2;
    const auto Centre = Placed(RX, RY, shape.Rotation, X, Y);
    const double Reach = std::max(RX, RY);
    const long long FirstCol = std::max(0LL, static_cast<long long>(std::ceil((Centre.first - Reach) / Side - 0.5)));
    const long long LastCol = std::min(Width - 1, static_cast<long long>(std::floor((Centre.first + Reach) / Side - 0.5)));
    const long long FirstRow = std::max(0LL, static_cast<long long>(std::ceil((Centre.second - Reach) / Side - 0.5)));
    const long long LastRow = std::min(Height - 1, static_cast<long long>(std::floor((Centre.second + Reach) / Side - 0.5)));
    if (LastCol < FirstCol || LastRow < FirstRow) return true;
    Left -= (LastCol - FirstCol + 1) * (LastRow - FirstRow + 1);
    if (Left < 0) return false;
    for (long long Row = FirstRow; Row <= LastRow; Row++) {
        for (long long Col = FirstCol; Col <= LastCol; Col++) {
            const double PX = (static_cast<double>(Col) + 0.5) * Side - Centre.first;
            const double PY = (static_cast<double>(Row) + 0.5) * Side - Centre.second;
            // Turned back: the ellipse's own axes.
            const double U = PX * C + PY * S, V = -PX * S + PY * C;
            if ((U * U) / (RX * RX) + (V * V) / (RY * RY) <= 1.0) Mark(Col, Row);
        }
    }
    return true;
}
