// Library shapes made only from points the library accepts: each check
// follows the library's own assertion so that a bad shape is reported
// instead of stopping the process.
#pragma once

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

class CPhysicsFixture;

// Sets 3 to 8 convex points; false when, once points closer than the
// library's weld distance are merged, they do not enclose an area.
bool PhysicsShape_SetPolygon(b2PolygonShape* polygon, const b2Vec2* points, int32_t count);
// Sets the points as a loop (3 or more) or an open chain (2 or more) whose
// ends continue straight on; consecutive points must lie apart.
bool PhysicsShape_SetChain(b2ChainShape* chain, const b2Vec2* points, int32_t count, bool loop);
// Whether the library can give a body the mass of the shape at this density:
// a polygon needs an area, and every shape an inertia about its centre that
// survives single precision.
bool PhysicsShape_MassIsSound(const b2Shape* shape, float density);

// A definition's shape moved by an offset, made for one binding; the
// library copies it into the fixture.
class PhysicsBindShape
{
public:
    // False when the moved shape cannot be made (reported).
    bool Make(const CPhysicsFixture& definition, b2Vec2 offset);
    const b2Shape* Get() const { return m_shape; }

private:
    b2CircleShape m_circle;
    b2PolygonShape m_polygon;
    b2EdgeShape m_edge;
    b2ChainShape m_chain;
    std::vector<b2Vec2> m_points;
    const b2Shape* m_shape = nullptr;
};
