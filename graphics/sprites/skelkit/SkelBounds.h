// The bounding polygons of a posed skeleton: the world polygons of the
// slots that show a bounding-box attachment, with the box around them, and
// the point and segment queries of collision tests.
#pragma once

#include "graphics/sprites/skelkit/SkelPose.h"

#include <vector>

struct SkelBounds
{
    // Polygons in slot order; the storage grows to the largest pose seen.
    void Update(const SkelSkeleton& skeleton);
    // The box over every point of every polygon (all zero without one).
    void UpdateBox();
    bool ContainsPoint(float x, float y) const;
    // Whether the segment crosses an edge of some polygon.
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
    static bool PolygonContainsPoint(const std::vector<float>& polygon, float x, float y);
    static bool PolygonIntersectsSegment(const std::vector<float>& polygon, float x1, float y1, float x2, float y2);

    int32_t count = 0;
    std::vector<const SkelAttachment*> attachments;
    std::vector<std::vector<float>> polygons; // x, y pairs; the first `count` are live
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};
