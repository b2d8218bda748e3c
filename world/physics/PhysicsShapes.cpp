/*
 * Guards Box2D's shape building by working out the same geometry first and passing each condition
 * through Physics_Check. A polygon is welded, wrapped into a hull and measured in local buffers;
 * the library's own Set gets the original points once that rehearsal passes. Chains are checked
 * edge by edge, then built as a loop or an open chain. Mass is judged by computing it and looking
 * at the inertia that remains about the centre. PhysicsBindShape::Make shifts a fixture
 * definition's shape into its own members and reuses the chain check.
 */
#include "world/physics/PhysicsShapes.h"

#include "world/physics/CPhysicsFixture.h"
#include "world/physics/PhysicsAssert.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
// The inertia about a shape's centre is its inertia about the origin less a
// parallel-axis term; the library insists that what is left is positive.
// Keeping it above this share of the whole leaves room for rounding.
constexpr float kInertiaMargin = 1e-5f;

// The points with near neighbours merged, as the library welds them.
int32_t Weld(const b2Vec2* points, int32_t count, b2Vec2* out)
{
    // Each point is compared with those already kept, so the first of a close cluster survives.
    // The output needs room for count points.
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        bool unique = true;
        for (int32_t j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(points[i], out[j]) >= kWeldDistanceSquared;
        if (unique)
            out[n++] = points[i];
    }
    return n;
}

// The gift-wrapped hull the library computes; 0 when wrapping does not
// close within the vertex limit.
int32_t Hull(const b2Vec2* ps, int32_t n, b2Vec2* out)
{
    // Starts at the rightmost point, the lower one on a tie, which is certain to be a hull corner.
    int32_t i0 = 0;
    float x0 = ps[0].x;
    for (int32_t i = 1; i < n; ++i) {
        if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = ps[i].x;
        }
    }
    int32_t hull[b2_maxPolygonVertices];
    int32_t m = 0;
    int32_t ih = i0;
    for (;;) {
        // Tested before the write, so hull[] cannot overflow when the walk fails to come back to
        // i0.
        if (m >= b2_maxPolygonVertices)
            return 0;
        hull[m] = ih;
        int32_t ie = 0;
        for (int32_t j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, so the finished hull
            // runs counter-clockwise. On a straight line the farther point wins, which drops
            // middle points: from (2,0), candidate (1,0) gives way to (0,0).
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }
    for (int32_t i = 0; i < m; ++i)
        out[i] = ps[hull[i]];
    return m;
}

// Area of a vertex loop as the library sums it: triangles fanned from the
// first vertex.
float FanArea(const b2Vec2* vs, int32_t count)
{
    const b2Vec2 s = vs[0];
    float area = 0.0f;
    // The first and last passes add nothing, as one of their edges is zero. Counter-clockwise
    // loops come out positive: (0,0), (2,0), (0,2) gives 2 from the middle pass.
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2 e1 = vs[i] - s;
        const b2Vec2 e2 = (i + 1 < count ? vs[i + 1] : vs[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

bool EdgesHaveLength(const b2Vec2* vs, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2 edge = vs[(i + 1) % count] - vs[i];
        // Written as a negated comparison so that a NaN length is refused too.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon))
            return false;
    }
    return true;
}

} // namespace

bool PhysicsShape_SetPolygon(b2PolygonShape* polygon, const b2Vec2* points, int32_t count)
{
    if (!Physics_Check(count >= 3 && count <= b2_maxPolygonVertices, L"3 <= count && count <= b2_maxPolygonVertices"))
        return false;
    b2Vec2 welded[b2_maxPolygonVertices];
    b2Vec2 hull[b2_maxPolygonVertices];
    const int32_t n = Weld(points, count, welded);
    const int32_t m = n >= 3 ? Hull(welded, n, hull) : 0;
    // The count test must come first: Hull fills the buffer only when it succeeds, and the other
    // two tests read it.
    if (!Physics_Check(m >= 3 && EdgesHaveLength(hull, m) && FanArea(hull, m) > b2_epsilon, L"area > b2_epsilon"))
        return false;
    polygon->Set(points, count);
    return true;
}

bool PhysicsShape_SetChain(b2ChainShape* chain, const b2Vec2* points, int32_t count, bool loop)
{
    if (!Physics_Check(count >= (loop ? 3 : 2), loop ? L"count >= 3" : L"count >= 2"))
        return false;
    // A loop's closing edge needs a length as much as the others.
    for (int32_t i = loop ? 0 : 1; i < count; ++i) {
        const b2Vec2& previous = points[i > 0 ? i - 1 : count - 1];
        if (!Physics_Check(b2DistanceSquared(previous, points[i]) > b2_linearSlop * b2_linearSlop,
                           L"b2DistanceSquared(v1, v2) > b2_linearSlop * b2_linearSlop"))
            return false;
    }
    // Clearing waits until the checks have passed, so a refused call leaves the old chain intact.
    // The library's create calls assert that the chain is empty.
    chain->Clear();
    if (loop) {
        chain->CreateLoop(points, count);
        return true;
    }
    // Mirrors the neighbour through the end point: (0,0) followed by (1,0) gives (-1,0).
    const b2Vec2 before = points[0] + (points[0] - points[1]);
    const b2Vec2 after = points[count - 1] + (points[count - 1] - points[count - 2]);
    chain->CreateChain(points, count, before, after);
    return true;
}

bool PhysicsShape_MassIsSound(const b2Shape* shape, float density)
{
    if (!Physics_Check(std::isfinite(density) && density >= 0.0f, L"b2IsValid(density) && density >= 0.0f"))
        return false;
    // Bodies leave fixtures without density out of their mass.
    if (density == 0.0f || shape->GetType() == b2Shape::e_edge || shape->GetType() == b2Shape::e_chain)
        return true;
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        // Must precede ComputeMass, which asserts the same area.
        if (!Physics_Check(FanArea(polygon->m_vertices, polygon->m_count) > b2_epsilon, L"area > b2_epsilon"))
            return false;
    }
    b2MassData mass;
    shape->ComputeMass(&mass, density);
    // A mass of exactly zero, as from a circle of radius 0, passes; NaN fails the equality and is
    // reported.
    if (!(mass.mass > 0.0f))
        return Physics_Check(mass.mass == 0.0f, L"b2IsValid(massData.mass)");
    const float aboutCentre = mass.I - mass.mass * b2Dot(mass.center, mass.center);
    return Physics_Check(std::isfinite(mass.I) && aboutCentre > kInertiaMargin * mass.I, L"m_I > 0.0f");
}

bool PhysicsBindShape::Make(const CPhysicsFixture& definition, b2Vec2 offset)
{
    const b2Shape* shape = definition.Shape();
    // Cleared first so that Get() gives null after a failure. On success it points into this
    // object, so the shape lasts no longer than the object or the next Make.
    m_shape = nullptr;
    if (shape == nullptr)
        return false;
    switch (shape->GetType()) {
    case b2Shape::e_circle:
        m_circle = *static_cast<const b2CircleShape*>(shape);
        m_circle.m_p += offset;
        m_shape = &m_circle;
        return true;
    case b2Shape::e_polygon:
        // The centroid stays where the definition has it.
        m_polygon = *static_cast<const b2PolygonShape*>(shape);
        for (int32_t i = 0; i < m_polygon.m_count; ++i)
            m_polygon.m_vertices[i] += offset;
        m_shape = &m_polygon;
        return true;
    case b2Shape::e_edge:
        m_edge = *static_cast<const b2EdgeShape*>(shape);
        // Vertices 0 and 3 are the neighbours used for smooth collision; they must move with the
        // edge itself.
        m_edge.m_vertex0 += offset;
        m_edge.m_vertex1 += offset;
        m_edge.m_vertex2 += offset;
        m_edge.m_vertex3 += offset;
        m_shape = &m_edge;
        return true;
    case b2Shape::e_chain:
        // Built afresh from the definition's points, because a chain shape holds its vertices by
        // raw pointer and assigning one would share that array.
        m_points.assign(definition.Points(), definition.Points() + definition.PointCount());
        for (b2Vec2& p : m_points)
            p += offset;
        if (!PhysicsShape_SetChain(&m_chain, m_points.data(), static_cast<int32_t>(m_points.size()),
                                   definition.m_loop))
            return false;
        m_shape = &m_chain;
        return true;
    default:
        return false;
    }
}
