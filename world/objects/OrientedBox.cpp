/*
 * Tests a turned rectangle against other shapes by projecting both onto edge normals and comparing
 * the intervals. One axis on which the intervals are apart, or only touch, settles the answer as
 * false; true needs every tested axis to overlap. Each test builds its axes afresh from the
 * corners, which must be in order around the box, and a box with a zero-length side matches
 * nothing.
 */
#include "world/objects/OrientedBox.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Axis
{
    float x;
    float y;
    bool valid;
};

struct Interval
{
    float min;
    float max;
};

// Unit normal of the edge from corner i to corner i + 1; a zero-length edge
// has none.
Axis EdgeNormal(const OrientedBox& box, int i)
{
    const float dx = box.x[i + 1] - box.x[i];
    const float dy = box.y[i + 1] - box.y[i];
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
        return Axis{0.0f, 0.0f, false};
    // The edge turned by 90 degrees and scaled to length 1: edge (3, 4) has length 5 and gives
    // (-0.8, 0.6). Unit length keeps projections in the units of the corners, which the ellipse
    // test needs to add its radius to them.
    return Axis{-dy / length, dx / length, true};
}

Interval Project(const OrientedBox& box, const Axis& axis)
{
    Interval r{box.x[0] * axis.x + box.y[0] * axis.y, box.x[0] * axis.x + box.y[0] * axis.y};
    for (int i = 1; i < 4; ++i)
    {
        const float p = box.x[i] * axis.x + box.y[i] * axis.y;
        r.min = std::min(r.min, p);
        r.max = std::max(r.max, p);
    }
    return r;
}

Interval ProjectSegment(float x1, float y1, float x2, float y2, const Axis& axis)
{
    const float a = x1 * axis.x + y1 * axis.y;
    const float b = x2 * axis.x + y2 * axis.y;
    return Interval{std::min(a, b), std::max(a, b)};
}
} // namespace

bool OrientedBox::Overlaps(const OrientedBox& other) const
{
    // Opposite sides of a rectangle are parallel, so two neighbouring edges of each box give all
    // the directions needed.
    const Axis axes[4] = {EdgeNormal(*this, 0), EdgeNormal(*this, 1), EdgeNormal(other, 0), EdgeNormal(other, 1)};
    for (const Axis& axis : axes)
    {
        // A box without area holds nothing.
        if (!axis.valid)
            return false;
        const Interval a = Project(*this, axis);
        const Interval b = Project(other, axis);
        // Equality counts as apart: intervals 0 to 4 and 4 to 9 do not overlap.
        if (a.max <= b.min || a.min >= b.max)
            return false;
    }
    return true;
}

bool OrientedBox::OverlapsLine(float x1, float y1, float x2, float y2) const
{
    // The third axis is the segment's own normal. The whole segment projects to one value there,
    // which rejects a box lying entirely to one side of its line.
    Axis axes[3] = {EdgeNormal(*this, 0), EdgeNormal(*this, 1), {0.0f, 0.0f, false}};
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f)
        axes[2] = Axis{-dy / length, dx / length, true};
    for (int i = 0; i < 3; ++i)
    {
        // A point segment has no normal of its own; the box axes decide.
        if (!axes[i].valid)
        {
            // Only the first two axes come from the box, so a missing one means a box without
            // area.
            if (i < 2)
                return false;
            continue;
        }
        const Interval a = Project(*this, axes[i]);
        const Interval s = ProjectSegment(x1, y1, x2, y2, axes[i]);
        if (a.max <= s.min || s.max <= a.min)
            return false;
    }
    return true;
}

bool OrientedBox::ContainsPoint(float px, float py) const
{
    for (int i = 0; i < 2; ++i)
    {
        const Axis axis = EdgeNormal(*this, i);
        if (!axis.valid)
            return false;
        // The point must lie strictly inside the box's extent along both directions; with an
        // extent of 0 to 4, a projection of 4 is outside.
        const Interval a = Project(*this, axis);
        const float p = px * axis.x + py * axis.y;
        if (p >= a.max || p <= a.min)
            return false;
    }
    return true;
}

bool OrientedBox::OverlapsEllipse(float centreX, float centreY, float halfWidth, float halfHeight) const
{
    // Zero width would divide by zero below. Zero height gives k = 0, which flattens every x to 0,
    // and also ends in false.
    if (halfWidth == 0.0f)
        return false;
    // Squeezing x by k turns the ellipse into a circle of radius |halfHeight|.
    const float k = std::fabs(halfHeight / halfWidth);
    // Only x is scaled, on a copy, and the normals are taken again from the scaled corners because
    // squeezing a turned box changes its angles. Half sizes 4 and 2 give k = 0.5 and a circle of
    // radius 2.
    OrientedBox scaled = *this;
    for (float& cx : scaled.x)
        cx *= k;
    const float cx = centreX * k;
    const float r = std::fabs(halfHeight);
    for (int i = 0; i < 2; ++i)
    {
        const Axis axis = EdgeNormal(scaled, i);
        if (!axis.valid)
            return false;
        const Interval a = Project(scaled, axis);
        // On any unit axis the circle covers its projected centre plus and minus r, so no corners
        // are needed for it.
        const float p = cx * axis.x + centreY * axis.y;
        if (p - r >= a.max || p + r <= a.min)
            return false;
    }
    return true;
}
