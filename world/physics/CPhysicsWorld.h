// A room's physics world: the library world with its contact listener,
// contact filter and debug renderer, the contact stack that turns the
// contacts of one world step into Collision events, the 32 collision
// categories that decide which bodies collide, the joints between its
// bodies and its particles.
//
// Units: scale is metres per pixel; positions and lengths cross into the
// library multiplied by it and come back divided by it, with y downwards on
// both sides. A body's angle in radians is -image_angle * pi / 180.
#pragma once

#include "world/physics/PhysicsCategories.h"
#include "world/physics/PhysicsContacts.h"
#include "world/physics/PhysicsParticles.h"

#include <box2d/b2_world.h>

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;
class CPhysicsDebugRender;
class CPhysicsFixture;
class CPhysicsJoint;
class CPhysicsObject;
class CRoom;

// pi as the glue converts angles with it.
constexpr float PHYSICS_PI = 3.1415927f;
constexpr float PHYSICS_DEFAULT_GRAVITY_Y = 10.0f;
constexpr int32_t PHYSICS_DEFAULT_ITERATIONS = 10;

class CPhysicsWorld
{
public:
    // A new world with gravity (0, 10) and 10 iterations. The scale must be
    // a positive finite number (Physics_ValidScale).
    CPhysicsWorld(float scale, int32_t updateSpeed);
    // A fresh world with another world's settings and gravity (room copies):
    // no bodies, joints or categories come along.
    explicit CPhysicsWorld(const CPhysicsWorld* settingsOf);
    // Every body's instance loses its physics object; the joints leave the
    // joint table before the library world goes.
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Unscaled, metres per second squared; a non-zero gravity wakes every
    // dynamic body.
    void SetGravity(float gx, float gy);
    // The world step of one frame at fps frames per second: path motion,
    // bodies of destroyed instances, the library sub-steps, write-back and
    // the Collision events. Nothing at all when fps <= 0.
    void Update(int32_t fps, bool pathsActive);

    // The contact stack (world/physics/PhysicsContacts.cpp).
    void PushContact(b2Contact* contact);
    // The newest record, taken off the stack; null when it is empty.
    ContactRecord* PopContact();
    // Clears the fixture out of every pending record and the current one.
    void ForgetFixture(b2Fixture* fixture);
    // Contact queries of the Collision event that is running, for one of its
    // two instances; points in pixels, normals unscaled.
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t index, float& x, float& y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t index, float& x, float& y) const;

    // Collision categories (world/physics/PhysicsCategories.cpp): the slot of
    // the object's family, made on first use; -1 when it collides with
    // nothing. Reports when all 32 slots are taken.
    int32_t AssignCollisionCategory(int32_t objectIndex);
    // Every fixture of every body with a category takes its slot's bits.
    void RefreshFilters();

    // Binding (world/physics/PhysicsBinding.cpp): the fixture's id within
    // the instance's body, or -1. Offsets in pixels.
    int32_t AddFixture(CPhysicsFixture* definition, CInstance* instance, float offsetX, float offsetY,
                       bool keepOffset);
    // Forgets the body's fixtures in the contact records, then destroys the
    // body with its fixtures and joints.
    void DestroyBody(CPhysicsObject* object);

    // Joints (world/physics/PhysicsJointCreate.cpp): the library makes the
    // joint from the definition and the joint table numbers it. Null when
    // the two bodies are one or not both of this world (reported): the
    // library would stop on either.
    CPhysicsJoint* CreateJoint(const b2JointDef& definition);
    // False when no joint of this world has the id.
    bool DeleteJoint(int32_t id);
    // Removes a library joint with its table entry; the gear joints built
    // over it go first, since they keep pointers to it.
    void DeleteJoint(b2Joint* joint);

    // Debug drawing of the whole world (world/physics/PhysicsDebugRender.cpp):
    // bit 0 shapes, 1 joints, 2 centres of mass, 3 bounding boxes, 6 pairs.
    void DrawDebug(uint32_t flags);

    b2World* Library() { return m_world.get(); }
    // The world's particles, stepped after each library step.
    PhysicsParticles& Particles() { return m_particles; }
    float Scale() const { return m_scale; }
    const ContactRecord* CurrentContact() const { return m_currentContact; }
    int32_t ContactCount() const { return m_contactCount; }
    int32_t ContactCapacity() const { return m_contactCapacity; }
    const PhysicsCategory& Category(int32_t slot) const { return m_categories[slot]; }

    int32_t m_updateSpeed;
    int32_t m_iterations = PHYSICS_DEFAULT_ITERATIONS;
    float m_scale;
    bool m_paused = false;

private:
    void Install();
    void FollowPaths();
    void ReleaseDestroyedBodies();
    void SubSteps(int32_t fps);
    void WriteBack();
    void DispatchCollisions();
    void DispatchRecord(ContactRecord& record);
    // Index of the pending record of the fixture pair, or -1.
    int32_t FindRecord(const b2Fixture* a, const b2Fixture* b);
    void GrowContacts();
    void IndexRecord(int32_t record);
    // The world data of the current record's manifold that holds the point
    // index, and the point within it; null when there is none.
    const ContactWorldData* LocateContactPoint(const CInstance* instance, int32_t index, int32_t& point) const;

    std::unique_ptr<ContactRecord[]> m_contacts;
    int32_t m_contactCount = 0;
    int32_t m_contactCapacity = 0;
    // Open-addressing index of the pending records by fixture pair; rebuilt
    // when the stack grows, emptied when a step starts with an empty stack.
    std::vector<int32_t> m_contactIndex;
    ContactRecord* m_currentContact = nullptr;
    std::unique_ptr<b2World> m_world;
    PhysicsParticles m_particles;
    std::unique_ptr<CPhysicsDebugRender> m_renderer;
    std::unique_ptr<CRunnerContactListener> m_listener;
    CRunnerContactFilter m_filter;
    PhysicsCategory m_categories[PHYSICS_CATEGORY_SLOTS];
};

// The instance a body stands for (its user data), or null.
CInstance* Physics_InstanceOf(const b2Body* body);
// Whether a scale can stand for metres per pixel: positive and finite.
bool Physics_ValidScale(float scale);
// The current room's world, or null.
CPhysicsWorld* Physics_CurrentWorld();
// Steps per second of the game: the game clock's rate when it paces the
// game, else the current room's speed (0 without a room).
float Physics_StepRate();
