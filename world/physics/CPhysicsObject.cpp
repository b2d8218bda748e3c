/*
 * Passes an instance's forces, speeds, placement and material changes on to its library body, and
 * keeps the list that maps fixture ids to library fixtures. Numbers are checked before they reach
 * the library, which would otherwise stop on them. Destroy removes the joints, then the body, and
 * ends in Detach, which clears the fixture list and both pointers. After that the setters and
 * forces do nothing to a body, and lookups find no fixture. Debug drawing walks the library's own
 * lists instead of the id list.
 */
#include "world/physics/CPhysicsObject.h"

#include "graphics/backend/Primitives.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/physics/PhysicsShapes.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_pulley_joint.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = PHYSICS_PI / 180.0f;
// Half the size of the cross that marks a revolute joint, pixels.
constexpr float kJointMark = 2.0f;

void DrawLine(b2Vec2 a, b2Vec2 b, float k)
{
    GR_Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
}

// Circles and polygons are drawn; edge and chain shapes are passed over. Shape points are in the
// body's frame, so the body's transform is applied before the scaling to pixels.
void DrawFixture(const b2Body* body, const b2Fixture* fixture, float k)
{
    const b2Transform& xf = body->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 c = b2Mul(xf, circle->m_p);
        const float r = circle->m_radius;
        GR_Draw_Ellipse((c.x - r) * k, (c.y - r) * k, (c.x + r) * k, (c.y + r) * k, true);
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon)
        return;
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    for (int32_t i = 0; i < polygon->m_count; ++i) {
        const b2Vec2 a = b2Mul(xf, polygon->m_vertices[i]);
        // The remainder closes the outline: with 4 corners, corner 3 is joined to corner 0.
        const b2Vec2 b = b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count]);
        DrawLine(a, b, k);
    }
}

// A joint is in the lists of both its bodies, so it is drawn once from each when both are drawn.
// For a prismatic joint this gives a line from the anchor to each body.
void DrawJoint(const b2Body* body, b2Joint* joint, float k)
{
    const b2Vec2 a = joint->GetAnchorA();
    switch (joint->GetType()) {
    case e_revoluteJoint: {
        // The position is scaled but the cross is not, so the mark keeps its size in pixels at any
        // scale.
        const float x = a.x * k;
        const float y = a.y * k;
        GR_Draw_Line(x - kJointMark, y - kJointMark, x + kJointMark, y + kJointMark);
        GR_Draw_Line(x - kJointMark, y + kJointMark, x + kJointMark, y - kJointMark);
        break;
    }
    case e_prismaticJoint:
        DrawLine(a, body->GetPosition(), k);
        break;
    case e_distanceJoint:
        DrawLine(a, joint->GetAnchorB(), k);
        break;
    case e_pulleyJoint: {
        const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
        // Each body draws its own side of the rope, from its anchor to its ground anchor; the line
        // between the ground anchors is the same from either.
        const bool isA = joint->GetBodyA() == body;
        DrawLine(isA ? a : joint->GetAnchorB(), isA ? pulley->GetGroundAnchorA() : pulley->GetGroundAnchorB(), k);
        DrawLine(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB(), k);
        break;
    }
    default:
        break;
    }
}

} // namespace

// The body must not be null. The previous position starts at the present one, so no movement shows
// before the first step.
CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, float offsetX, float offsetY, int32_t category)
    : m_offsetX(offsetX)
    , m_offsetY(offsetY)
    , m_previousX(body->GetPosition().x)
    , m_previousY(body->GetPosition().y)
    , m_category(category)
    , m_world(world)
    , m_body(body)
{
}

// An id is used up even when the fixture is null or sits on another body; nothing is stored then
// and the id finds nothing. If the first call passes null it returns 0, and the next fixture gets
// 1.
int32_t CPhysicsObject::AddFixture(b2Fixture* fixture)
{
    const int32_t id = m_nextFixtureId++;
    if (fixture != nullptr && fixture->GetBody() == m_body)
        m_fixtures.emplace_back(id, fixture);
    return id;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t id) const
{
    for (const auto& [fixtureId, fixture] : m_fixtures) {
        if (fixtureId == id)
            return fixture;
    }
    return nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t id)
{
    auto it = std::find_if(m_fixtures.begin(), m_fixtures.end(), [id](const auto& e) { return e.first == id; });
    if (it == m_fixtures.end() || m_body == nullptr)
        return false;
    // The world must drop its references while the fixture still exists, as DestroyFixture frees
    // it.
    m_world->ForgetFixture(it->second);
    m_body->DestroyFixture(it->second);
    m_fixtures.erase(it);
    return true;
}

float CPhysicsObject::GetDensity(int32_t id) const
{
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetDensity() : 0.0f;
}

float CPhysicsObject::GetFriction(int32_t id) const
{
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetFriction() : 0.0f;
}

float CPhysicsObject::GetRestitution(int32_t id) const
{
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetRestitution() : 0.0f;
}

// The library does not update a body's mass when a fixture's density changes, hence ResetMassData.
// That works the mass out from the fixtures again and so replaces values given through
// SetMassData. The body needs no null test: Detach empties the fixture list, so a fixture found
// means a body.
void CPhysicsObject::SetDensity(int32_t id, float density)
{
    b2Fixture* fixture = FindFixture(id);
    if (fixture == nullptr || !PhysicsShape_MassIsSound(fixture->GetShape(), density))
        return;
    fixture->SetDensity(density);
    m_body->ResetMassData();
}

// Contacts that already exist keep the friction they were made with; the new value counts for
// later ones.
void CPhysicsObject::SetFriction(int32_t id, float friction)
{
    b2Fixture* fixture = FindFixture(id);
    if (fixture != nullptr && Physics_Check(Physics_Finite(friction), L"b2IsValid(friction)"))
        fixture->SetFriction(friction);
}

void CPhysicsObject::SetRestitution(int32_t id, float restitution)
{
    b2Fixture* fixture = FindFixture(id);
    if (fixture != nullptr && Physics_Check(Physics_Finite(restitution), L"b2IsValid(restitution)"))
        fixture->SetRestitution(restitution);
}

bool CPhysicsObject::IsDynamic() const
{
    return m_body != nullptr && m_body->GetType() == b2_dynamicBody;
}

// Does not test for a body; the callers have done so.
void CPhysicsObject::Wake()
{
    m_body->SetAwake(true);
}

// The numbers are checked before the body type, so a bad one is reported even for a static body. A
// force off the centre of mass also turns the body: 10 N upward along y, 2 m along x from the
// centre, gives a torque of 20. The force lasts through the sub-steps of the next world update,
// while an impulse changes the velocity at once.
void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    if (Physics_Check(Physics_Finite(px, py, fx, fy), L"force.IsValid() && point.IsValid()") && IsDynamic())
        m_body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    if (Physics_Check(Physics_Finite(px, py, ix, iy), L"impulse.IsValid() && point.IsValid()") && IsDynamic())
        m_body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

// The vector is only rotated, the point is rotated and moved. For a body at (5, 0) turned by 90
// degrees, the local point (1, 0) becomes (5, 1) and the local force (10, 0) becomes (0, 10).
void CPhysicsObject::ApplyLocalForce(float lx, float ly, float fx, float fy)
{
    if (Physics_Check(Physics_Finite(lx, ly, fx, fy), L"force.IsValid() && point.IsValid()") && IsDynamic())
        m_body->ApplyForce(m_body->GetWorldVector(b2Vec2(fx, fy)), m_body->GetWorldPoint(b2Vec2(lx, ly)), true);
}

void CPhysicsObject::ApplyLocalImpulse(float lx, float ly, float ix, float iy)
{
    if (Physics_Check(Physics_Finite(lx, ly, ix, iy), L"impulse.IsValid() && point.IsValid()") && IsDynamic())
        m_body->ApplyLinearImpulse(m_body->GetWorldVector(b2Vec2(ix, iy)), m_body->GetWorldPoint(b2Vec2(lx, ly)),
                                   true);
}

void CPhysicsObject::ApplyTorque(float torque)
{
    if (Physics_Check(Physics_Finite(torque), L"b2IsValid(torque)") && IsDynamic())
        m_body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (Physics_Check(Physics_Finite(impulse), L"b2IsValid(impulse)") && IsDynamic())
        m_body->ApplyAngularImpulse(impulse, true);
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy)
{
    if (m_body == nullptr || !Physics_Check(Physics_Finite(vx, vy), L"v.IsValid()"))
        return;
    const b2Vec2 v(vx, vy);
    // The library ignores a velocity on a static body, so the type must change before the velocity
    // is set. A zero velocity leaves the body static, and stopping it later does not make it
    // static again.
    if (b2Dot(v, v) > 0.0f && m_body->GetType() == b2_staticBody)
        m_body->SetType(b2_kinematicBody);
    m_body->SetLinearVelocity(v);
    Wake();
}

void CPhysicsObject::SetAngularVelocity(float degrees)
{
    if (m_body == nullptr || !Physics_Check(Physics_Finite(degrees), L"b2IsValid(w)"))
        return;
    // No change of type here: a static body stays static and the library ignores the spin.
    m_body->SetAngularVelocity(degrees * kDegreesToRadians);
    Wake();
}

// Places the body origin directly, keeping angle and velocity; m_offsetX and m_offsetY are not
// applied. Like SetRotation, it must not be called during a world step, when the library is
// locked.
void CPhysicsObject::SetPosition(float x, float y)
{
    if (m_body == nullptr || !Physics_Check(Physics_Finite(x, y), L"position.IsValid()"))
        return;
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    Wake();
}

void CPhysicsObject::SetRotation(float degrees)
{
    if (m_body == nullptr || !Physics_Check(Physics_Finite(degrees), L"b2IsValid(angle)"))
        return;
    m_body->SetTransform(m_body->GetPosition(), degrees * kDegreesToRadians);
    Wake();
}

void CPhysicsObject::SetMassData(float mass, float centreX, float centreY, float inertia)
{
    if (m_body == nullptr ||
        !Physics_Check(Physics_Finite(mass, centreX, centreY, inertia), L"massData->IsValid()"))
        return;
    // The library takes a mass of 0 or less as 1 and keeps a positive
    // inertia only when something is left of it about the centre.
    const b2MassData data{mass, b2Vec2(centreX, centreY), inertia};
    const float usedMass = mass > 0.0f ? mass : 1.0f;
    // The inertia is given about the body origin, and the library subtracts the mass times the
    // squared distance to the centre. With mass 2 and centre (1, 0), an inertia of 1 would leave
    // -1 and is refused, while 3 leaves 1.
    const bool checksInertia = IsDynamic() && inertia > 0.0f && !m_body->IsFixedRotation();
    if (checksInertia &&
        !Physics_Check(inertia - usedMass * b2Dot(data.center, data.center) > 0.0f, L"m_I > 0.0f"))
        return;
    m_body->SetMassData(&data);
}

void CPhysicsObject::DebugDraw(float pixelsPerMetre) const
{
    if (m_body == nullptr)
        return;
    for (const b2Fixture* f = m_body->GetFixtureList(); f != nullptr; f = f->GetNext())
        DrawFixture(m_body, f, pixelsPerMetre);
    for (b2JointEdge* e = m_body->GetJointList(); e != nullptr; e = e->next)
        DrawJoint(m_body, e->joint, pixelsPerMetre);
}

// Joints go first because the library frees those still attached along with the body, and their
// table entries would be left pointing at nothing. A second call finds both pointers null and does
// no harm.
void CPhysicsObject::Destroy()
{
    if (m_world != nullptr && m_body != nullptr) {
        // From the head each time: deleting a joint may take gear joints
        // with it.
        while (b2JointEdge* e = m_body->GetJointList())
            m_world->DeleteJoint(e->joint);
        m_world->DestroyBody(this);
    }
    Detach();
}

void CPhysicsObject::Detach()
{
    m_fixtures.clear();
    m_body = nullptr;
    m_world = nullptr;
}
