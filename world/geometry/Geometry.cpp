/*
 * Answers containment and distance questions about points, rectangles, triangles and circles,
 * keeping no state between calls. The rectangle tests give a three-way answer and decide full
 * containment by the four corners, which is enough because the outer shapes are convex. What
 * remains is split into overlap and separation by crossing sides for two rectangles, by separating
 * axes for a triangle and by the nearest point for a circle. Touching is not treated alike: it
 * counts as overlap for rectangles and circles but as apart on the triangle's axes.
 */
#include "world/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
bool InRange(float v, float low, float high)
{
    return low <= v && v <= high;
}

struct Rect
{
    float x1;
    float y1;
    float x2;
    float y2;

    bool Contains(float x, float y) const { return InRange(x, x1, x2) && InRange(y, y1, y2); }
    // How many of the four corners lie in other.
    int32_t CornersIn(const Rect& other) const
    {
        return other.Contains(x1, y1) + other.Contains(x2, y1) + other.Contains(x1, y2) + other.Contains(x2, y2);
    }
};

Rect Normalised(float x1, float y1, float x2, float y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A vertical side of a and a horizontal side of b cross at (x, y): the
// point must lie on both sides.
bool SidesCross(const Rect& a, const Rect& b)
{
    // Catches a plus-shaped overlap, where neither rectangle holds a corner of the other: a with x
    // 4..6, y 0..10 and b with x 0..10, y 4..6 cross at (4, 4).
    for (float x : {a.x1, a.x2})
    {
        for (float y : {b.y1, b.y2})
        {
            if (InRange(x, b.x1, b.x2) && InRange(y, a.y1, a.y2))
                return true;
        }
    }
    return false;
}

// True when the projections of the two point sets on the axis do not
// overlap; touching counts as apart.
bool SeparatedOn(const float* triangle, const float* rectangle, float axisX, float axisY)
{
    float tMin = 0.0f;
    float tMax = 0.0f;
    float rMin = 0.0f;
    float rMax = 0.0f;
    Geom_ProjectPoints(triangle, 3, axisX, axisY, &tMin, &tMax);
    Geom_ProjectPoints(rectangle, 4, axisX, axisY, &rMin, &rMax);
    return tMin >= rMax || rMin >= tMax;
}

float SquaredDistance(float x, float y, float cx, float cy)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

// The result is signed, negative when b lies before a; the caller squares it, so the sign drops
// out. For a 0..10 and b 15..20 it is 5.
double AxisGap(double aLow, double aHigh, double bLow, double bHigh)
{
    if (bHigh < aLow)
        return bHigh - aLow;
    if (bLow > aHigh)
        return bLow - aHigh;
    return 0.0;
}
} // namespace

bool Geom_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float ax = x2 - x1;
    const float ay = y2 - y1;
    const float bx = x3 - x1;
    const float by = y3 - y1;
    const float qx = px - x1;
    const float qy = py - y1;
    const float aa = ax * ax + ay * ay;
    const float ab = ax * bx + ay * by;
    const float bb = bx * bx + by * by;
    const float pa = qx * ax + qy * ay;
    const float pb = qx * bx + qy * by;
    const float k = 1.0f / (aa * bb - ab * ab);
    const float u = (aa * pb - pa * ab) * k;
    const float v = (pa * bb - pb * ab) * k;
    // u is the weight of the third corner and v that of the second. With corners (0, 0), (4, 0),
    // (0, 4) the point (1, 1) gives 0.25 for both and is inside; (2, 2) gives 0.5 for both and is
    // outside, as the side opposite the first corner is excluded.
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

void Geom_ProjectPoints(const float* points, int32_t count, float axisX, float axisY, float* minimum, float* maximum)
{
    // The range is seeded from the first point, so count must be at least 1.
    float low = points[0] * axisX + points[1] * axisY;
    float high = low;
    for (int32_t i = 1; i < count; ++i)
    {
        const float d = points[2 * i] * axisX + points[2 * i + 1] * axisY;
        low = std::min(low, d);
        high = std::max(high, d);
    }
    *minimum = low;
    *maximum = high;
}

GeomContainment Geom_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                          float dx2, float dy2)
{
    const Rect source = Normalised(sx1, sy1, sx2, sy2);
    const Rect destination = Normalised(dx1, dy1, dx2, dy2);
    const int32_t inside = source.CornersIn(destination);
    if (inside == 4)
        return GEOM_INSIDE;
    // A source that encloses the destination counts as overlapping, found through the
    // destination's corners. SidesCross pairs vertical sides of its first argument with horizontal
    // sides of its second, hence both orders.
    if (inside > 0 || destination.CornersIn(source) > 0 || SidesCross(source, destination) ||
        SidesCross(destination, source))
        return GEOM_OVERLAPPING;
    return GEOM_APART;
}

GeomContainment Geom_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                         float y2, float x3, float y3)
{
    const float corners[8] = {sx1, sy1, sx2, sy1, sx2, sy2, sx1, sy2};
    int32_t inside = 0;
    for (int32_t i = 0; i < 4; ++i)
        inside += Geom_PointInTriangle(corners[2 * i], corners[2 * i + 1], x1, y1, x2, y2, x3, y3);
    if (inside == 4)
        return GEOM_INSIDE;
    if (inside > 0)
        return GEOM_OVERLAPPING;
    const float triangle[6] = {x1, y1, x2, y2, x3, y3};
    // The rectangle's two side directions, then a normal to each triangle side. If convex shapes
    // are apart, one of these axes shows it. Their lengths don't matter, since both projections
    // scale alike.
    const float axes[5][2] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {y1 - y2, x2 - x1}, {y2 - y3, x3 - x2}, {y3 - y1, x1 - x3}};
    for (const auto& axis : axes)
    {
        if (SeparatedOn(triangle, corners, axis[0], axis[1]))
            return GEOM_APART;
    }
    return GEOM_OVERLAPPING;
}

GeomContainment Geom_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r)
{
    // Clamping the centre into the rectangle gives the rectangle's nearest point. For a rectangle
    // 0..10 on both axes, centre (13, 4) and r 5, that is (10, 4): squared distance 9 against 25,
    // so they meet.
    const float nearestX = std::min(sx2, std::max(sx1, cx));
    const float nearestY = std::min(sy2, std::max(sy1, cy));
    const float r2 = r * r;
    if (SquaredDistance(nearestX, nearestY, cx, cy) > r2)
        return GEOM_APART;
    const bool allInside = SquaredDistance(sx1, sy1, cx, cy) <= r2 && SquaredDistance(sx2, sy1, cx, cy) <= r2 &&
                           SquaredDistance(sx1, sy2, cx, cy) <= r2 && SquaredDistance(sx2, sy2, cx, cy) <= r2;
    return allInside ? GEOM_INSIDE : GEOM_OVERLAPPING;
}

double Geom_BoxDistance(const GeomBox& a, const GeomBox& b)
{
    const double dx = AxisGap(a.left, a.right, b.left, b.right);
    const double dy = AxisGap(a.top, a.bottom, b.top, b.bottom);
    return std::sqrt(dx * dx + dy * dy);
}
