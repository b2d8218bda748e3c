/*
 * Holds the fixtures that scripts put together step by step, and the table that finds them by id.
 * Each shape setter first discards the old shape and points; circles, boxes and edges are then
 * complete, while chains and polygons start empty and gather points through AddPoint.
 * FinaliseShape builds the Box2D shape from those points, so it has to run after the last point is
 * added and before the shape is used. The table owns the fixtures, so a pointer from it is valid
 * only until the fixture is deleted.
 */
#include "world/physics/CPhysicsFixture.h"

#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "world/physics/PhysicsAssert.h"
#include "world/physics/PhysicsShapes.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// A polygon's list is allocated at this size and does not grow, so PHYSICS_POLYGON_MAX_POINTS must
// not exceed it. A chain's list only starts at this size.
constexpr int32_t kListCapacity = 8;
// Cross products down to this (square metres) count as convex: points on a
// line pass.
constexpr float kConvexTolerance = -0.00001f;
constexpr float kDefaultFriction = 0.2f;

std::unordered_map<int32_t, std::unique_ptr<CPhysicsFixture>> s_table;
int32_t s_lastId = 0;

const char* ObjectNameOf(const CInstance* instance)
{
    return Physics_ObjectName(instance != nullptr ? instance->m_objectIndex : -1);
}

} // namespace

CPhysicsFixture::CPhysicsFixture(int32_t id) : m_id(id)
{
    m_definition.friction = kDefaultFriction;
    m_definition.restitution = 0.0f;
    m_definition.density = 0.0f;
    m_definition.isSensor = false;
    m_definition.filter.groupIndex = 0;
}

// The shape setters call this before they test their arguments, so a refused call leaves the
// fixture without a shape and not with its old one.
void CPhysicsFixture::DropShape()
{
    m_shape.reset();
    m_points.reset();
    m_pointCount = 0;
    m_pointCapacity = 0;
}

// The capacity must be at least m_pointCount, or the copy would run past the new array. Right
// after DropShape the count is 0 and nothing is copied.
void CPhysicsFixture::AllocatePoints(int32_t capacity)
{
    auto points = std::make_unique<b2Vec2[]>(static_cast<size_t>(capacity));
    std::copy_n(m_points.get(), m_pointCount, points.get());
    m_points = std::move(points);
    m_pointCapacity = capacity;
}

void CPhysicsFixture::AppendPoint(float x, float y)
{
    m_points[m_pointCount++].Set(x, y);
}

bool CPhysicsFixture::SetCircleShape(float radius)
{
    DropShape();
    if (!Physics_Check(Physics_Finite(radius), L"b2IsValid(radius)"))
        return false;
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = radius;
    m_shape = std::move(circle);
    return true;
}

bool CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    DropShape();
    // A box without extent has no area and no normals.
    if (!Physics_Check(Physics_Finite(halfWidth, halfHeight) && halfWidth > 0.0f && halfHeight > 0.0f,
                       L"hx > 0.0f && hy > 0.0f"))
        return false;
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(halfWidth, halfHeight);
    m_shape = std::move(box);
    return true;
}

bool CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    DropShape();
    if (!Physics_Check(Physics_Finite(x1, y1, x2, y2), L"v1.IsValid() && v2.IsValid()"))
        return false;
    AllocatePoints(2);
    AppendPoint(x1, y1);
    AppendPoint(x2, y2);
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(m_points[0], m_points[1]);
    m_shape = std::move(edge);
    return true;
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    DropShape();
    m_loop = loop;
    AllocatePoints(kListCapacity);
    m_shape = std::make_unique<b2ChainShape>();
}

void CPhysicsFixture::SetPolygonShape()
{
    DropShape();
    AllocatePoints(kListCapacity);
    m_shape = std::make_unique<b2PolygonShape>();
}

bool CPhysicsFixture::IsPolygonWithPoints() const
{
    // A box is an e_polygon shape as well, but it has no point list, so the last test tells the
    // two apart.
    return m_shape != nullptr && m_shape->GetType() == b2Shape::e_polygon && m_points != nullptr;
}

bool CPhysicsFixture::IsChain() const
{
    return m_shape != nullptr && m_shape->GetType() == b2Shape::e_chain;
}

// Every point lies on the inner side of every edge, the last edge closing
// the list; inner is to the right when walking clockwise on screen.
bool CPhysicsFixture::PolygonIsConvexClockwise() const
{
    for (int32_t i = 0; i < m_pointCount; ++i) {
        const b2Vec2& a = m_points[i];
        const b2Vec2& b = m_points[(i + 1) % m_pointCount];
        for (int32_t j = 0; j < m_pointCount; ++j) {
            if (j == i || j == (i + 1) % m_pointCount)
                continue;
            const b2Vec2& p = m_points[j];
            // With y pointing down, (0,0), (1,0), (1,1) runs clockwise, and its first edge gives 1
            // * 1 - 0 * 1 = 1, which passes. In the order (0,0), (1,1), (1,0) it gives -1 and
            // fails. The negated comparison below also refuses NaN.
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (!(cross > kConvexTolerance))
                return false;
        }
    }
    return true;
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    if (m_shape == nullptr) {
        ReportError("physics_fixture_add_point called without shape having been set");
        return false;
    }
    if (IsChain()) {
        if (!Physics_Check(Physics_Finite(x, y), L"b2IsValid(x) && b2IsValid(y)"))
            return false;
        // The list grows by half each time it is full: 8, 12, 18, 27. Integer division would leave
        // a capacity of 1 unchanged, so the starting size must be at least 2.
        if (m_pointCount == m_pointCapacity)
            AllocatePoints(m_pointCount * 3 / 2);
        AppendPoint(x, y);
        return true;
    }
    // Boxes, circles and edges take no points.
    if (!IsPolygonWithPoints() || m_pointCount >= PHYSICS_POLYGON_MAX_POINTS)
        return false;
    if (!Physics_Check(Physics_Finite(x, y), L"b2IsValid(x) && b2IsValid(y)"))
        return false;
    AppendPoint(x, y);
    // A refused point stays in the list: binding takes the hull of the points.
    if (m_pointCount >= 3 && !PolygonIsConvexClockwise()) {
        ReportError("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", m_id);
        return false;
    }
    return true;
}

bool CPhysicsFixture::FinaliseShape(const CInstance* instance)
{
    // Circles and boxes keep no point list and are already complete, so they pass unchanged, as
    // does a fixture without a shape.
    if (m_points == nullptr || m_shape == nullptr)
        return true;
    if (m_shape->GetType() == b2Shape::e_polygon) {
        if (m_pointCount < 3) {
            ReportError("Too few vertices in polygon shape fixture for %s", ObjectNameOf(instance));
            return false;
        }
        Physics_SetAssertContext(ObjectNameOf(instance));
        return PhysicsShape_SetPolygon(static_cast<b2PolygonShape*>(m_shape.get()), m_points.get(), m_pointCount);
    }
    if (m_shape->GetType() == b2Shape::e_chain) {
        Physics_SetAssertContext(ObjectNameOf(instance));
        return PhysicsShape_SetChain(static_cast<b2ChainShape*>(m_shape.get()), m_points.get(), m_pointCount, m_loop);
    }
    // An edge arrives here: it has a point list, but SetEdgeShape has already given both points to
    // the shape.
    return true;
}

CPhysicsFixture* PhysicsFixture_Create()
{
    // Incrementing before use makes 1 the first id.
    const int32_t id = ++s_lastId;
    auto& slot = s_table[id];
    slot = std::make_unique<CPhysicsFixture>(id);
    return slot.get();
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    auto it = s_table.find(id);
    return it != s_table.end() ? it->second.get() : nullptr;
}

bool PhysicsFixture_Delete(int32_t id)
{
    return s_table.erase(id) > 0;
}

void PhysicsFixture_FreeAll()
{
    s_table.clear();
    // Ids start again from 1, so one kept from before this call may later find a different
    // fixture.
    s_lastId = 0;
}
