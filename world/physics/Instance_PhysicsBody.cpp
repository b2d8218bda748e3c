/*
 * Turns the physics settings stored on an object into a temporary fixture definition, hands it to
 * the room's world to be bound, and tears the result down again. Creation fills in the shape
 * first, then damping, material and flags, and CPhysicsWorld::AddFixture makes the body and hangs
 * the physics object on the instance. The two teardown functions share one helper and differ only
 * in the member function that runs before the physics object is deleted.
 */
#include "world/physics/Instance_PhysicsBody.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/sprites/MaskSprite.h"
#include "runtime/objects/CInstance.h"
#include "world/objects/CObject.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/rooms/CRoom.h"

#include <cmath>

namespace {

constexpr int32_t kShapeCircle = 0;
// Circles need one image scale for both axes.
constexpr float kScaleTolerance = 0.0001f;

// The temporary definition goes whichever way the binding ends.
struct TemporaryFixture
{
    CPhysicsFixture* definition = PhysicsFixture_Create();
    ~TemporaryFixture() { PhysicsFixture_Delete(definition->m_id); }
};

// A circle's point data holds its centre in p[0] and p[1] and its radius in p[2]. The centre goes
// out negated because AddFixture subtracts the kept offset from the instance's position. With p =
// {4, 0, 10}, an image scale of 2 and 0.1 metres per pixel, the offset is (-8, 0) pixels and the
// radius 2 metres.
bool ShapeFromObject(CPhysicsFixture* f, const CInstance* instance, const CObject* object, float scale,
                     float& offsetX, float& offsetY)
{
    const float* p = object->m_pShapePoints;
    const int32_t n = object->m_shapePointCount;
    const float xs = instance->m_imageXScale;
    const float ys = instance->m_imageYScale;
    if (object->m_shapeKind == kShapeCircle) {
        if (n < 2) {
            ReportError("Corrupt shape data for %s\n", Physics_ObjectName(object->m_index));
            return false;
        }
        // Written as a negated less-than so that a NaN scale, which fails every comparison, is
        // refused as well.
        if (!(std::fabs(xs - ys) < kScaleTolerance)) {
            ReportError("Image scale for physics object using circle collision should not vary across axes: %s\n",
                        Physics_ObjectName(object->m_index));
            return false;
        }
        offsetX = -p[0] * xs;
        offsetY = -p[1] * xs;
        return f->SetCircleShape(p[2] * xs * scale);
    }
    // A mirrored instance takes the points backwards to keep them clockwise.
    const bool reverse = xs * ys < 0.0f;
    f->SetPolygonShape();
    // Mirroring one axis flips the winding, while mirroring both is only a half turn, hence the
    // test on the sign of the product. With n = 4 a mirrored instance takes points 3, 2, 1, 0.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = reverse ? n - 1 - i : i;
        f->AddPoint(p[2 * k] * xs * scale, p[2 * k + 1] * ys * scale);
    }
    // Polygon points are already relative to the instance's position, so the body can stand
    // exactly there.
    offsetX = 0.0f;
    offsetY = 0.0f;
    return true;
}

} // namespace

void Instance_CreatePhysicsBody(CInstance* instance, CRoom* room)
{
    const CObject* object = instance->m_pObject;
    if (object == nullptr || object->m_usesPhysics == 0 || MaskSprite_Find(instance->m_spriteIndex) == nullptr ||
        room == nullptr || room->m_pPhysicsWorld == nullptr)
        return;
    if (object->m_shapePointCount <= 0) {
        g_pMainConsole->Output("Physics data with no vertices found, ignoring\n");
        return;
    }
    CPhysicsWorld* world = room->m_pPhysicsWorld;
    TemporaryFixture temporary;
    CPhysicsFixture* f = temporary.definition;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (!ShapeFromObject(f, instance, object, world->Scale(), offsetX, offsetY))
        return;
    f->m_linearDamping = object->m_linearDamping;
    f->m_angularDamping = object->m_angularDamping;
    f->m_definition.isSensor = object->m_sensor != 0;
    f->m_definition.filter.groupIndex = static_cast<int16_t>(object->m_collisionGroup);
    f->m_definition.density = object->m_density;
    f->m_definition.restitution = object->m_restitution;
    f->m_definition.friction = object->m_friction;
    f->m_awake = object->m_awake != 0;
    f->m_kinematic = object->m_kinematic != 0;
    world->AddFixture(f, instance, offsetX, offsetY, true);
}

namespace {

// Frees the physics object after the teardown given.
void FreePhysicsObject(CInstance* instance, void (CPhysicsObject::*teardown)())
{
    // The teardown works on the physics object and so must come before the delete. Clearing the
    // pointer afterwards turns a second call into a no-op.
    CPhysicsObject* physics = instance->m_pPhysicsObject;
    if (physics == nullptr)
        return;
    (physics->*teardown)();
    delete physics;
    instance->m_pPhysicsObject = nullptr;
}

} // namespace

void Instance_DestroyPhysicsBody(CInstance* instance)
{
    FreePhysicsObject(instance, &CPhysicsObject::Destroy);
}

void Instance_RecreatePhysicsBody(CInstance* instance, CRoom* room)
{
    // The old body has to go first: AddFixture would otherwise find the physics object and add the
    // new fixture to the old body. If creation then declines, the instance is left without a body.
    Instance_DestroyPhysicsBody(instance);
    Instance_CreatePhysicsBody(instance, room);
}

void Instance_ReleasePhysicsObject(CInstance* instance)
{
    FreePhysicsObject(instance, &CPhysicsObject::Detach);
}
