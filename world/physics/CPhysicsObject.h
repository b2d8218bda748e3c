// An instance's link to its body: the body in the room's world, the offset
// from the body origin to the instance position, the body position before
// the current world step, the collision-category slot and the body's
// fixtures by id. Forces, impulses, velocities, position and rotation reach
// the body through it. Lengths in metres, forces in newtons.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class b2Body;
class b2Fixture;
class CPhysicsWorld;

class CPhysicsObject
{
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, float offsetX, float offsetY, int32_t category);
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // Numbers the fixture with the next id (ids are never reused).
    int32_t AddFixture(b2Fixture* fixture);
    // False for an id the body does not have.
    bool RemoveFixture(int32_t id);
    b2Fixture* FindFixture(int32_t id) const;
    // 0 for an id the body does not have.
    float GetDensity(int32_t id) const;
    float GetFriction(int32_t id) const;
    float GetRestitution(int32_t id) const;
    // The body's mass follows a density change. Unknown ids are ignored.
    void SetDensity(int32_t id, float density);
    void SetFriction(int32_t id, float friction);
    void SetRestitution(int32_t id, float restitution);

    // Dynamic bodies only, each woken first; world point and vector, or
    // point and vector in the body's own frame for the local forms.
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float lx, float ly, float fx, float fy);
    void ApplyLocalImpulse(float lx, float ly, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // Metres per second; a static body given a speed becomes kinematic.
    void SetLinearVelocity(float vx, float vy);
    // Degrees per second, the sign as the library's (not image_angle's).
    void SetAngularVelocity(float degrees);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetMassData(float mass, float centreX, float centreY, float inertia);

    // Outlines of the fixtures and marks of the joints, positions times
    // pixelsPerMetre, in the draw colour.
    void DebugDraw(float pixelsPerMetre) const;
    // Takes the joints out of the joint table and destroys the body, unless
    // its world went first; the fixture map is emptied in any case.
    void Destroy();
    // The world is going: forget the body without touching the library.
    void Detach();

    b2Body* Body() const { return m_body; }
    CPhysicsWorld* World() const { return m_world; }
    const std::vector<std::pair<int32_t, b2Fixture*>>& Fixtures() const { return m_fixtures; }

    float m_offsetX;
    float m_offsetY;
    float m_previousX;
    float m_previousY;
    int32_t m_category;
    int32_t m_nextFixtureId = 0;

private:
    void Wake();
    bool IsDynamic() const;

    CPhysicsWorld* m_world;
    b2Body* m_body;
    std::vector<std::pair<int32_t, b2Fixture*>> m_fixtures;
};
