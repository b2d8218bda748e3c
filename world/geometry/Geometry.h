// Plane geometry of the query builtins: point-in-triangle, projections onto
// an axis, the rectangle containment tests and the distance between boxes.
#pragma once

#include <cstdint>

// How a rectangle lies against another shape.
enum GeomContainment : int32_t
{
    GEOM_APART = 0,
    GEOM_INSIDE = 1,
    GEOM_OVERLAPPING = 2,
};

// Barycentric test in single precision; a degenerate triangle contains
// nothing (its comparisons meet a NaN).
bool Geom_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
// The smallest and largest dot product of count points (x, y pairs) with
// the axis.
void Geom_ProjectPoints(const float* points, int32_t count, float axisX, float axisY, float* minimum, float* maximum);
// Both rectangles are normalised; bounds are inclusive.
GeomContainment Geom_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                          float dx2, float dy2);
// The source corners are taken as given (sx1 <= sx2, sy1 <= sy2 expected).
GeomContainment Geom_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                         float y2, float x3, float y3);
GeomContainment Geom_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r);

struct GeomBox
{
    double left;
    double top;
    double right;
    double bottom;
};
// The gap between two boxes (0 when they overlap or touch).
double Geom_BoxDistance(const GeomBox& a, const GeomBox& b);
