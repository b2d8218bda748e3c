/*
 * Attaches a fixture definition to an instance, making the body when the instance has none yet.
 * PhysicsFixture_Bind resolves the definition, the current world and the targets, then calls
 * CPhysicsWorld::AddFixture once per instance; bodies built from object settings enter through the
 * same method with keepOffset set. AddFixture settles the shape, the collision category and the
 * validity checks before it creates anything in the library, then refreshes the filters of the
 * whole world.
 */
#include "world/physics/PhysicsBinding.h"

#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/physics/PhysicsShapes.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kCannotBind = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// An offset turned by an angle in radians; (0, 0) stays as it is.
b2Vec2 Rotated(float x, float y, float angle)
{
    if (x == 0.0f && y == 0.0f)
        return b2Vec2(x, y);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return b2Vec2(x * c - y * s, x * s + y * c);
}

// Density decides first: a definition with density above zero gives a dynamic body even when it is
// marked kinematic. The kinematic flag only matters at zero density.
b2BodyType BodyTypeFor(const CPhysicsFixture& definition)
{
    if (definition.m_definition.density > 0.0f)
        return b2_dynamicBody;
    return definition.m_kinematic ? b2_kinematicBody : b2_staticBody;
}

bool MaterialIsValid(const b2FixtureDef& d)
{
    return Physics_Check(Physics_Finite(d.friction, d.restitution), L"b2IsValid(def->friction)");
}

bool BodyDefIsValid(const b2BodyDef& d)
{
    return Physics_Check(d.position.IsValid(), L"bd->position.IsValid()") &&
           Physics_Check(std::isfinite(d.angle), L"b2IsValid(bd->angle)") &&
           Physics_Check(std::isfinite(d.linearDamping) && d.linearDamping >= 0.0f,
                         L"b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f") &&
           Physics_Check(std::isfinite(d.angularDamping) && d.angularDamping >= 0.0f,
                         L"b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f");
}

b2Fixture* CreateFixture(b2Body* body, const CPhysicsFixture& definition, const b2Shape* shape)
{
    // Works on a copy, so the shared definition never points at a shape that lives only for this
    // binding; the library clones the shape. The filter bits can follow the creation because the
    // library looks for new contacts during a step, not here.
    b2FixtureDef def = definition.m_definition;
    def.shape = shape;
    b2Fixture* fixture = body->CreateFixture(&def);
    Physics_SetFixtureBits(fixture, definition.m_filterBits);
    return fixture;
}

} // namespace

int32_t CPhysicsWorld::AddFixture(CPhysicsFixture* definition, CInstance* instance, float offsetX, float offsetY,
                                  bool keepOffset)
{
    Physics_SetAssertContext(Physics_ObjectName(instance->m_objectIndex));
    if (!definition->FinaliseShape(instance))
        return -1;
    if (definition->Shape() == nullptr) {
        ReportError("No fixture shape data present for %s\n", Physics_ObjectName(instance->m_objectIndex));
        return -1;
    }
    const int32_t slot = AssignCollisionCategory(instance->m_objectIndex);
    if (slot == PHYSICS_CATEGORIES_FULL)
        return -1;
    // An object without collision partners gets zero bits, which match nothing. Its fixtures can
    // then collide only through an equal positive group index.
    definition->m_filterBits =
        slot >= 0 ? PhysicsFilterBits{m_categories[slot].category, m_categories[slot].mask} : PhysicsFilterBits{0, 0};
    const b2BodyType type = BodyTypeFor(*definition);
    // Negated because image_angle turns anticlockwise on screen while y points down. At
    // image_angle 90 the angle is about -1.571, and an offset of (10, 0) turns into (0, -10),
    // which is up.
    const float angle = -instance->m_imageAngle * PHYSICS_PI / 180.0f;
    const b2Vec2 turned = Rotated(offsetX, offsetY, angle);

    CPhysicsObject* physics = instance->m_pPhysicsObject;
    // A new body keeping its offset stands at the shape's place, unmoved.
    const bool moveShape = physics != nullptr || !keepOffset;
    PhysicsBindShape shape;
    if (!shape.Make(*definition, moveShape ? m_scale * turned : b2Vec2_zero) ||
        !PhysicsShape_MassIsSound(shape.Get(), definition->m_definition.density) ||
        !MaterialIsValid(definition->m_definition))
        return -1;

    int32_t id = -1;
    if (physics != nullptr) {
        b2Body* body = physics->Body();
        // The type is chosen only while the body has no fixtures. Later fixtures join it as it is,
        // and the damping and awake settings of their definitions are not applied.
        if (body->GetFixtureList() == nullptr)
            body->SetType(type);
        id = physics->AddFixture(CreateFixture(body, *definition, shape.Get()));
    } else {
        b2BodyDef bd;
        bd.type = type;
        bd.angle = angle;
        bd.linearDamping = definition->m_linearDamping;
        bd.angularDamping = definition->m_angularDamping;
        bd.allowSleep = true;
        bd.awake = definition->m_awake;
        bd.userData.pointer = reinterpret_cast<uintptr_t>(instance);
        const b2Vec2 at(instance->m_x, instance->m_y);
        // The subtraction is done in pixels and then scaled. An instance at (100, 50) with a kept
        // offset of (-8, 0), angle 0 and scale 0.1 gets its body at (10.8, 5) metres.
        bd.position = m_scale * (keepOffset ? at - turned : at);
        if (!BodyDefIsValid(bd))
            return -1;
        b2Body* body = m_world->CreateBody(&bd);
        physics = new CPhysicsObject(this, body, keepOffset ? offsetX : 0.0f, keepOffset ? offsetY : 0.0f, slot);
        // Set before RefreshFilters runs, which skips bodies whose instance has no physics object.
        instance->m_pPhysicsObject = physics;
        id = physics->AddFixture(CreateFixture(body, *definition, shape.Get()));
    }
    // Assigning the category may have widened the masks of partner slots, so fixtures on other
    // bodies can need new bits too, not just the one added here.
    RefreshFilters();
    return id;
}

int32_t PhysicsFixture_Bind(ZqObjectBase* self, int32_t definitionId, int32_t target, float offsetX, float offsetY)
{
    CPhysicsFixture* definition = PhysicsFixture_Find(definitionId);
    if (definition == nullptr) {
        ReportError("The physics fixture does not exist");
        return -1;
    }
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) {
        ReportError("Cannot bind a fixture if no physics world exists for the current room");
        return -1;
    }
    // The targets are gathered completely before the first binding, so nothing is bound while the
    // iterator is still running.
    std::vector<CInstance*> targets;
    InstanceIterator it;
    for (it.Begin(target, self, self, false); ZqObjectBase* o = it.Current(); it.Next()) {
        if (o->m_objectKind != OBJECT_KIND_INSTANCE)
            continue;
        auto* instance = static_cast<CInstance*>(o);
        if ((instance->m_instanceFlags & kCannotBind) == 0)
            targets.push_back(instance);
    }
    int32_t id = -1;
    // Each call overwrites the id, so a failure on the last target returns -1 even when earlier
    // targets were bound.
    for (CInstance* instance : targets)
        id = world->AddFixture(definition, instance, offsetX, offsetY, false);
    return id;
}
