// Contacts of one world step: a record per touching fixture pair holding
// the manifolds the library reported at each sub-step, and the listener
// that records them.
#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>

class CPhysicsWorld;

constexpr int32_t PHYSICS_MAX_MANIFOLDS = 8;
constexpr int32_t PHYSICS_CONTACT_GROWTH = 10;

// The world manifold of one recorded manifold, metres.
struct ContactWorldData
{
    float normalX;
    float normalY;
    float point0X;
    float point0Y;
    float point1X;
    float point1Y;
};

struct ContactRecord
{
    int32_t manifoldCount;
    // Cleared to null when the fixture goes away.
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Manifold manifolds[PHYSICS_MAX_MANIFOLDS];
    ContactWorldData worldData[PHYSICS_MAX_MANIFOLDS];
};

// Records sensor contacts when they begin and every solved contact at every
// sub-step.
class CRunnerContactListener : public b2ContactListener
{
public:
    explicit CRunnerContactListener(CPhysicsWorld* world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* m_world;
};
