// Fixture definitions: a shape and its material that scripts fill in and
// bind to instances, numbered from 1 in one run-wide table. Shapes are in
// metres at the scale of the room that was current when they were set.
// Binding copies a definition into the library; later changes of the
// definition do not reach fixtures already bound.
#pragma once

#include "world/physics/PhysicsCategories.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>

class b2Shape;
class CInstance;

constexpr int32_t PHYSICS_POLYGON_MAX_POINTS = 8;

class CPhysicsFixture
{
public:
    explicit CPhysicsFixture(int32_t id);
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    // Each setter drops the previous shape and point list first. False when
    // a number is not finite (reported).
    bool SetCircleShape(float radius);
    bool SetBoxShape(float halfWidth, float halfHeight);
    bool SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetChainShape(bool loop);
    void SetPolygonShape();
    // Appends a polygon or chain point. False for a shape that takes no
    // point, a full polygon, or a point that would make the polygon concave
    // or anti-clockwise (reported, and the point is not kept).
    bool AddPoint(float x, float y);
    // Sets the points into the library shape; false when they cannot make
    // one (reported, naming the instance's object).
    bool FinaliseShape(const CInstance* instance);

    // The shape as the library takes it, or null.
    const b2Shape* Shape() const { return m_shape.get(); }
    int32_t PointCount() const { return m_pointCount; }
    int32_t PointCapacity() const { return m_pointCapacity; }
    const b2Vec2* Points() const { return m_points.get(); }
    bool IsPolygonWithPoints() const;
    bool IsChain() const;

    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_awake = true;
    bool m_kinematic = false;
    bool m_loop = false;
    int32_t m_id;
    // Material, sensor flag and group index as the library takes them; the
    // shape is set per binding.
    b2FixtureDef m_definition;
    // The 32-bit category and mask; binding sets them from the category slot.
    PhysicsFilterBits m_filterBits{1, 0xFFFF};

private:
    void DropShape();
    void AllocatePoints(int32_t capacity);
    void AppendPoint(float x, float y);
    bool PolygonIsConvexClockwise() const;

    std::unique_ptr<b2Shape> m_shape;
    std::unique_ptr<b2Vec2[]> m_points;
    int32_t m_pointCount = 0;
    int32_t m_pointCapacity = 0;
};

// A new definition with the next id, entered in the table.
CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
// False when no definition has the id.
bool PhysicsFixture_Delete(int32_t id);
// Deletes every definition; the next one is numbered 1 again (a new game).
void PhysicsFixture_FreeAll();
