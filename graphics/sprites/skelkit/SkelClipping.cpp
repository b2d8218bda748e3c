/*
 * Cuts triangles to a convex polygon taken from a clipping attachment. ClipStart stores the
 * polygon in world space, ClipTriangles can then run for any number of triangle lists, and ClipEnd
 * closes the range at the end slot. ClipTriangles does not look at the clipping state itself, so
 * ask IsClipping before calling it.
 */
#include "graphics/sprites/skelkit/SkelClipping.h"

#include <algorithm>

void SkelClipper::ClipStart(const SkelSkeleton& skeleton, int32_t slot, const SkelAttachment& clip)
{
    // A clip that starts while another is active is ignored, as is a polygon of fewer than three
    // points.
    if (m_clipSlot >= 0 || clip.vertices.size() < 6)
        return;
    m_clipSlot = slot;
    m_endSlot = clip.endSlot;
    m_polygon.resize(clip.vertices.size());
    skeleton.ComputeWorldVertices(slot, clip, m_polygon.data());
    // Keep one winding so that "inside" is the same side of every edge.
    double area = 0;
    const size_t n = m_polygon.size() / 2;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++)
        area += static_cast<double>(m_polygon[2 * prev]) * m_polygon[2 * i + 1] -
                static_cast<double>(m_polygon[2 * i]) * m_polygon[2 * prev + 1];
    // The sum is twice the signed area, 32 for the square (0,0), (4,0), (4,4), (0,4). A negative
    // sum means the opposite winding, and the points are reversed in place so that side() >= 0
    // means inside.
    if (area < 0)
        for (size_t i = 0; i < n / 2; ++i)
        {
            std::swap(m_polygon[2 * i], m_polygon[2 * (n - 1 - i)]);
            std::swap(m_polygon[2 * i + 1], m_polygon[2 * (n - 1 - i) + 1]);
        }
}

void SkelClipper::ClipEnd(int32_t slot)
{
    if (m_clipSlot >= 0 && slot == m_endSlot)
        ClipEnd();
}

// Ends clipping whatever slot has been reached.
void SkelClipper::ClipEnd()
{
    m_clipSlot = m_endSlot = -1;
}

void SkelClipper::ClipTriangles(const float* vertices, const uint16_t* triangles, int32_t triangleCount,
                                const float* uvs)
{
    outVertices.clear();
    outUVs.clear();
    outTriangles.clear();
    const size_t edges = m_polygon.size() / 2;
    for (int32_t t = 0; t < triangleCount; ++t)
    {
        m_work.clear();
        for (int k = 0; k < 3; ++k)
        {
            const uint16_t i = triangles[3 * t + k];
            m_work.insert(m_work.end(), {vertices[2 * i], vertices[2 * i + 1], uvs[2 * i], uvs[2 * i + 1]});
        }
        // Sutherland-Hodgman against each edge of the polygon.
        for (size_t e = 0; e < edges && !m_work.empty(); ++e)
        {
            const float ax = m_polygon[2 * e], ay = m_polygon[2 * e + 1];
            const float bx = m_polygon[2 * ((e + 1) % edges)], by = m_polygon[2 * ((e + 1) % edges) + 1];
            const auto side = [&](const float* p) { return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax); };
            // Output goes to a second buffer because cur and nxt point into m_work.
            m_next.clear();
            const size_t points = m_work.size() / 4;
            for (size_t p = 0; p < points; ++p)
            {
                const float* cur = &m_work[4 * p];
                const float* nxt = &m_work[4 * ((p + 1) % points)];
                const float sc = side(cur), sn = side(nxt);
                if (sc >= 0)
                    m_next.insert(m_next.end(), cur, cur + 4);
                if ((sc >= 0) != (sn >= 0))
                {
                    // The signs differ here, so the divisor is not 0. With sc = 3 and sn = -1 the
                    // cut lies at f = 0.75, and u and v are interpolated along with x and y.
                    const float f = sc / (sc - sn);
                    for (int c = 0; c < 4; ++c)
                        m_next.push_back(cur[c] + (nxt[c] - cur[c]) * f);
                }
            }
            m_work.swap(m_next);
        }
        const size_t points = m_work.size() / 4;
        if (points < 3)
            continue;
        // Indices refer to the output vertices; each input triangle adds its own points and shares
        // none with its neighbours.
        const auto base = static_cast<uint16_t>(outVertices.size() / 2);
        for (size_t p = 0; p < points; ++p)
        {
            outVertices.insert(outVertices.end(), {m_work[4 * p], m_work[4 * p + 1]});
            outUVs.insert(outUVs.end(), {m_work[4 * p + 2], m_work[4 * p + 3]});
        }
        // Five points, for example, give the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (size_t p = 1; p + 1 < points; ++p)
            outTriangles.insert(outTriangles.end(), {base, static_cast<uint16_t>(base + p), static_cast<uint16_t>(base + p + 1)});
    }
}
