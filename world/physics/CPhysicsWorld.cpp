/*
 * Runs one room's physics world and ties it to the instances, which the bodies reach through their
 * user data. Update moves path followers, drops the bodies of deleted instances, steps the
 * library, copies the bodies' places back to the instances and then runs the Collision events. The
 * events come from records taken up after the stepping, so scripts run when the library is no
 * longer locked and see the new positions. The scale is in metres per pixel: multiply to enter the
 * library, divide to leave it.
 */
#include "world/physics/CPhysicsWorld.h"

#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "runtime/debug/Profiler.h"
#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"
#include "world/paths/Path_Follow.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/physics/PhysicsDebugRender.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <bit>
#include <cmath>

namespace {

// Instances whose events no longer run: destroyed, or destroyed under
// rollback and waiting for confirmation.
constexpr uint32_t kDestroyed = INSTANCE_DELETED | INSTANCE_EXCLUDED;

} // namespace

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : m_updateSpeed(updateSpeed)
    , m_scale(scale)
    , m_world(std::make_unique<b2World>(b2Vec2(0.0f, PHYSICS_DEFAULT_GRAVITY_Y)))
{
    Install();
}

// Takes over the settings and gravity but no bodies, joints or contacts; the given world must not
// be null.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld* settingsOf)
    : m_updateSpeed(settingsOf->m_updateSpeed)
    , m_iterations(settingsOf->m_iterations)
    , m_scale(settingsOf->m_scale)
    , m_world(std::make_unique<b2World>(settingsOf->m_world->GetGravity()))
{
    Install();
}

void CPhysicsWorld::Install()
{
    m_contacts = std::make_unique<ContactRecord[]>(PHYSICS_CONTACT_GROWTH);
    m_contactCapacity = PHYSICS_CONTACT_GROWTH;
    // At least four slots for each record, rounded up to a power of two: a growth of 100 would
    // give 400, so 512. No record has the index -1.
    m_contactIndex.assign(std::bit_ceil(size_t{4} * PHYSICS_CONTACT_GROWTH), -1);
    // Forces stay on the bodies through every sub-step of a frame.
    m_world->SetAutoClearForces(false);
    // The library keeps bare pointers to the listener, filter and renderer, so they must stay
    // alive as long as it can call them.
    m_listener = std::make_unique<CRunnerContactListener>(this);
    m_world->SetContactListener(m_listener.get());
    m_world->SetContactFilter(&m_filter);
    m_renderer = std::make_unique<CPhysicsDebugRender>(this);
    m_world->SetDebugDraw(m_renderer.get());
}

CPhysicsWorld::~CPhysicsWorld()
{
    // Taken out before it is freed, so that nothing done below can call a listener that is gone.
    m_world->SetContactListener(nullptr);
    m_listener.reset();
    // The library frees the bodies with the world: their instances keep no
    // link to them.
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        // The loop reads the next body from this one afterwards, so the release must leave the
        // body in the library's list.
        if (CInstance* instance = Physics_InstanceOf(body))
            Instance_ReleasePhysicsObject(instance);
    }
    // From the head each time: deleting a joint may take gear joints with it.
    while (b2Joint* joint = m_world->GetJointList())
        DeleteJoint(joint);
    // The world goes before the renderer it points to.
    m_world.reset();
    m_renderer.reset();
}

// Sleeping bodies would not feel the new gravity, so dynamic ones are woken. Zero gravity pulls on
// nothing and lets them sleep.
void CPhysicsWorld::SetGravity(float gx, float gy)
{
    m_world->SetGravity(b2Vec2(gx, gy));
    if (gx == 0.0f && gy == 0.0f)
        return;
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody)
            body->SetAwake(true);
    }
}

// The fixtures are forgotten first because the library frees them with the body. The object still
// points at the body afterwards; CPhysicsObject::Destroy clears that with Detach.
void CPhysicsWorld::DestroyBody(CPhysicsObject* object)
{
    b2Body* body = object->Body();
    if (body == nullptr)
        return;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        ForgetFixture(f);
    m_world->DestroyBody(body);
}

void CPhysicsWorld::Update(int32_t fps, bool pathsActive)
{
    // SubSteps divides by fps.
    if (fps <= 0)
        return;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_PHYSICS_WORLD_UPDATE);
    // Comes before the pause test, so instances go on along their paths while the world is paused.
    if (pathsActive)
        FollowPaths();
    if (m_paused)
        return;
    // Must come before the stepping: deleted instances' bodies should not collide again, and the
    // previous positions have to be those from before the step.
    ReleaseDestroyedBodies();
    SubSteps(fps);
    WriteBack();
    DispatchCollisions();
}

// Static and kinematic bodies follow their instances' paths; dynamic bodies
// are moved by the world alone.
void CPhysicsWorld::FollowPaths()
{
    if (Run_CurrentRoom == nullptr)
        return;
    const RoomInstanceList& active = Run_CurrentRoom->m_active;
    for (CInstance* instance = active.Head(); instance != nullptr; instance = active.Next(instance)) {
        if (instance->m_pPathAndTimeline == nullptr)
            continue;
        if (Instance_FollowPath(instance))
            PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
        // Read after the event, whose script may have changed or removed the body.
        CPhysicsObject* physics = instance->m_pPhysicsObject;
        if (physics != nullptr && physics->Body() != nullptr && physics->Body()->GetType() != b2_dynamicBody)
            physics->SetPosition(instance->m_x * m_scale, instance->m_y * m_scale);
    }
}

// Bodies of destroyed instances go; the others remember where they stand.
void CPhysicsWorld::ReleaseDestroyedBodies()
{
    for (b2Body* body = m_world->GetBodyList(); body != nullptr;) {
        // Taken first: the body may go.
        b2Body* next = body->GetNext();
        CInstance* instance = Physics_InstanceOf(body);
        if (instance != nullptr && instance->m_pPhysicsObject != nullptr) {
            // An instance marked only INSTANCE_EXCLUDED keeps its body; DispatchRecord holds back
            // its events.
            if ((instance->m_instanceFlags & INSTANCE_DELETED) != 0) {
                Instance_DestroyPhysicsBody(instance);
            } else {
                instance->m_pPhysicsObject->m_previousX = body->GetPosition().x;
                instance->m_pPhysicsObject->m_previousY = body->GetPosition().y;
            }
        }
        body = next;
    }
}

// updateSpeed / fps library steps of 1 / updateSpeed seconds, the last one
// cut to the fraction left, each followed by a particle step of its length.
void CPhysicsWorld::SubSteps(int32_t fps)
{
    const float speed = static_cast<float>(m_updateSpeed);
    // At 60 updates and 40 frames a second n starts at 1.5: one step of 1/60 s and one of 0.5/60
    // s, together 1/40 s. At 30 frames n starts at 2 and gives two full steps.
    for (float n = speed / static_cast<float>(fps); n > 0.0f; n -= 1.0f) {
        const float dt = n > 1.0f ? 1.0f / speed : n / speed;
        m_world->Step(dt, m_iterations, m_iterations);
        m_particles.Step(*m_world, dt);
    }
    // Automatic clearing is off, so without this the forces would pile up from frame to frame.
    m_world->ClearForces();
}

void CPhysicsWorld::WriteBack()
{
    const float toDegrees = 180.0f / PHYSICS_PI;
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* instance = Physics_InstanceOf(body);
        if (instance == nullptr || instance->m_pPhysicsObject == nullptr)
            continue;
        const CPhysicsObject* physics = instance->m_pPhysicsObject;
        const float a = body->GetAngle();
        float ox = physics->m_offsetX;
        float oy = physics->m_offsetY;
        // The offset turns with the body and is added after the division by the scale, so it
        // counts in pixels. An offset of (10, 0) on a body turned by 90 degrees becomes (0, 10);
        // with the body at (5, 3) m and a scale of 0.1 the instance stands at (50, 40).
        if (ox != 0.0f || oy != 0.0f) {
            const float c = std::cos(a);
            const float s = std::sin(a);
            // Kept apart from ox because the next line still needs the unrotated value.
            const float rx = ox * c - oy * s;
            oy = oy * c + ox * s;
            ox = rx;
        }
        instance->m_x = body->GetPosition().x / m_scale + ox;
        instance->m_y = body->GetPosition().y / m_scale + oy;
        // The image angle runs the other way from the library's, hence the minus sign.
        Instance_SetImageAngle(instance, -a * toDegrees);
        // The position was written directly, so the bounding box and the collision data must be
        // marked as out of date.
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(instance);
    }
}

// One Collision event per instance for each touching fixture pair, newest
// pair first.
void CPhysicsWorld::DispatchCollisions()
{
    while (ContactRecord* record = PopContact())
        DispatchRecord(*record);
}

void CPhysicsWorld::DispatchRecord(ContactRecord& record)
{
    if (record.fixtureA == nullptr || record.fixtureB == nullptr)
        return;
    const b2Body* bodyA = record.fixtureA->GetBody();
    const b2Body* bodyB = record.fixtureB->GetBody();
    CInstance* a = bodyA != nullptr ? Physics_InstanceOf(bodyA) : nullptr;
    CInstance* b = bodyB != nullptr ? Physics_InstanceOf(bodyB) : nullptr;
    if (a == nullptr || b == nullptr)
        return;
    // Set only while the two events run, so that code called from them can reach the contact.
    m_currentContact = &record;
    // Checked once: an instance that B destroys in its event still gets
    // this record's second event.
    if (((a->m_instanceFlags | b->m_instanceFlags) & kDestroyed) == 0) {
        // Each instance gets the event with the other one as its partner and the other's object
        // index as the event number.
        PerformInstanceEvent(a, b, EVENT_COLLISION, b->m_objectIndex);
        PerformInstanceEvent(b, a, EVENT_COLLISION, a->m_objectIndex);
    }
    m_currentContact = nullptr;
}

// Null for a body without an instance; the body itself must not be null.
CInstance* Physics_InstanceOf(const b2Body* body)
{
    return reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Zero has to be refused because positions are divided by the scale on their way back to pixels.
bool Physics_ValidScale(float scale)
{
    return std::isfinite(scale) && scale > 0.0f;
}

CPhysicsWorld* Physics_CurrentWorld()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_pPhysicsWorld : nullptr;
}

// The game clock's rate when it sets the pace, otherwise the room's speed, or 0 without a room.
float Physics_StepRate()
{
    if (Run_GameClockPaces())
        return static_cast<float>(FrameClock_GetFPS(&g_GameClock));
    return Run_CurrentRoom != nullptr ? static_cast<float>(Run_CurrentRoom->m_speed) : 0.0f;
}
