// Clipping of a skeleton's triangles by a clipping attachment: from the
// clipping slot up to the attachment's end slot every triangle is cut to
// the clipping polygon (taken as convex) and re-triangulated as a fan.
#pragma once

#include "graphics/sprites/skelkit/SkelPose.h"

#include <cstdint>
#include <vector>

class SkelClipper
{
public:
    void ClipStart(const SkelSkeleton& skeleton, int32_t slot, const SkelAttachment& clip);
    // Ends clipping after the clip's end slot.
    void ClipEnd(int32_t slot);
    void ClipEnd();
    bool IsClipping() const { return m_clipSlot >= 0; }
    // Fills the output with the parts of the triangles inside the polygon;
    // vertices and uvs are x, y pairs.
    void ClipTriangles(const float* vertices, const uint16_t* triangles, int32_t triangleCount, const float* uvs);

    std::vector<float> outVertices, outUVs;
    std::vector<uint16_t> outTriangles;

private:
    int32_t m_clipSlot = -1, m_endSlot = -1;
    std::vector<float> m_polygon;                // counter-clockwise on screen
    std::vector<float> m_work, m_next;           // x, y, u, v per point
};
