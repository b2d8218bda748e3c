/*
 * Collects the world polygons of the bounding-box attachments a skeleton currently shows and
 * answers point and segment queries against them. Update refills the polygons and then the
 * surrounding box, and the queries read what it left, so they describe the pose of the last
 * Update. Storage is kept between updates, which is why loops stop at count and not at the size of
 * the vectors.
 */
#include "graphics/sprites/skelkit/SkelBounds.h"

#include <algorithm>
#include <cfloat>

void SkelBounds::Update(const SkelSkeleton& skeleton)
{
    count = 0;
    for (size_t i = 0; i < skeleton.slots.size(); ++i)
    {
        const SkelAttachment* a = skeleton.slots[i].attachment;
        if (a == nullptr || a->kind != SKEL_ATTACHMENT_BOUNDINGBOX)
            continue;
        // Both vectors grow together so that one index serves a polygon and its attachment.
        if (static_cast<size_t>(count) == polygons.size())
        {
            polygons.emplace_back();
            attachments.push_back(nullptr);
        }
        std::vector<float>& polygon = polygons[static_cast<size_t>(count)];
        polygon.resize(a->vertices.size());
        skeleton.ComputeWorldVertices(static_cast<int32_t>(i), *a, polygon.data());
        attachments[static_cast<size_t>(count)] = a;
        ++count;
    }
    UpdateBox();
}

void SkelBounds::UpdateBox()
{
    // Starting from inverted limits lets the first point set both ends; if lo still exceeds hi
    // afterwards, there was no point at all.
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    for (int32_t p = 0; p < count; ++p)
    {
        const std::vector<float>& polygon = polygons[static_cast<size_t>(p)];
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            lo[i % 2] = std::min(lo[i % 2], polygon[i]);
            hi[i % 2] = std::max(hi[i % 2], polygon[i]);
        }
    }
    if (lo[0] > hi[0])
        lo[0] = lo[1] = hi[0] = hi[1] = 0;
    minX = lo[0], minY = lo[1], maxX = hi[0], maxY = hi[1];
}

// Even-odd rule: a ray to the left crosses the edges an odd number of times.
bool SkelBounds::PolygonContainsPoint(const std::vector<float>& polygon, float x, float y)
{
    // The half-open test on y counts a corner lying exactly on the ray for one side only, and it
    // skips level edges, so yp - yi is not 0 in the division. In the square from (0,0) to (4,4),
    // the point (2,1) has one crossing to its left and is inside; (6,1) has two and is outside.
    const size_t n = polygon.size() / 2;
    bool inside = false;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++)
    {
        const float xi = polygon[2 * i], yi = polygon[2 * i + 1];
        const float xp = polygon[2 * prev], yp = polygon[2 * prev + 1];
        if ((yi < y && yp >= y) || (yp < y && yi >= y))
            if (xi + (y - yi) / (yp - yi) * (xp - xi) < x)
                inside = !inside;
    }
    return inside;
}

bool SkelBounds::PolygonIntersectsSegment(const std::vector<float>& polygon, float x1, float y1, float x2, float y2)
{
    // Intersects the two infinite lines by determinants, then checks that the point lies within
    // both pieces. Segment (2,1)-(6,1) and edge (4,0)-(4,4) give det 16 and the point (4,1). A
    // segment wholly inside the polygon meets no edge and yields false.
    const size_t n = polygon.size() / 2;
    const double dx = x1 - x2, dy = y1 - y2;
    const double cross1 = static_cast<double>(x1) * y2 - static_cast<double>(y1) * x2;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++)
    {
        const double x3 = polygon[2 * prev], y3 = polygon[2 * prev + 1];
        const double x4 = polygon[2 * i], y4 = polygon[2 * i + 1];
        const double ex = x3 - x4, ey = y3 - y4;
        const double det = dx * ey - dy * ex;
        // Parallel lines, overlapping ones included, have no single crossing point.
        if (det == 0)
            continue;
        const double cross2 = x3 * y4 - y3 * x4;
        const double px = (cross1 * ex - dx * cross2) / det;
        const double py = (cross1 * ey - dy * cross2) / det;
        // The small margin keeps rounding from rejecting a hit on a level or upright piece, whose
        // range in one axis has no width.
        const auto within = [](double v, double a, double b) { return v >= std::min(a, b) - 1e-6 && v <= std::max(a, b) + 1e-6; };
        if (within(px, x1, x2) && within(py, y1, y2) && within(px, x3, x4) && within(py, y3, y4))
            return true;
    }
    return false;
}

bool SkelBounds::ContainsPoint(float x, float y) const
{
    for (int32_t p = 0; p < count; ++p)
        if (PolygonContainsPoint(polygons[static_cast<size_t>(p)], x, y))
            return true;
    return false;
}

bool SkelBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const
{
    for (int32_t p = 0; p < count; ++p)
        if (PolygonIntersectsSegment(polygons[static_cast<size_t>(p)], x1, y1, x2, y2))
            return true;
    return false;
}
