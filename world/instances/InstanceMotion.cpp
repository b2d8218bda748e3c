/*
 * Keeps two views of an instance's velocity in step: direction with speed, and hspeed with vspeed.
 * Writing one pair recomputes the other, and both conversions end by marking the instance as
 * moved. The per-step function applies friction along the direction first, then adds gravity to
 * the components.
 */
#include "world/instances/InstanceMotion.h"

#include "runtime/objects/CInstance.h"
#include "world/objects/CollisionTree.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kSnap = 0.0001f;

float ToRadians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Values within 0.0001 of a whole number become that number.
float SnapToWhole(float value)
{
    // Speed 5 at direction 90 gives an hspeed of about -0.0000002 because pi is rounded; snapping
    // turns it into 0, so the instance does not drift sideways.
    const float whole = std::nearbyint(value);
    return std::fabs(value - whole) < kSnap ? whole : value;
}

void MarkMoved(CInstance* instance)
{
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_MarkCollisionDirty(instance);
}
} // namespace

void Instance_ApplyFrictionAndGravity(CInstance* instance)
{
    if (instance->m_friction != 0.0f)
    {
        const float s = instance->m_speed;
        // Friction pulls towards zero from either side: with 0.5, speed 3 becomes 2.5 and -3
        // becomes -2.5. Speed 0.3 would become -0.2, and that change of sign stops the instance at
        // 0 instead of reversing it.
        const float n = s > 0.0f ? s - instance->m_friction : s + instance->m_friction;
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f))
        {
            instance->m_speed = 0.0f;
            Instance_ComputeHVSpeed(instance);
        }
        else if (s != 0.0f && n != s)
        {
            // A negative friction accelerates.
            instance->m_speed = n;
            Instance_ComputeHVSpeed(instance);
        }
    }
    if (instance->m_gravity != 0.0f)
    {
        const float a = ToRadians(instance->m_gravityDirection);
        instance->m_hspeed += std::cos(a) * instance->m_gravity;
        // The sine is subtracted because y grows downwards: gravity 0.5 at direction 270 adds 0.5
        // to vspeed.
        instance->m_vspeed -= std::sin(a) * instance->m_gravity;
        Instance_ComputeDirectionSpeed(instance);
    }
}

void Instance_ComputeDirectionSpeed(CInstance* instance)
{
    instance->ComputeDirectionSpeed();
    MarkMoved(instance);
}

void Instance_ComputeHVSpeed(CInstance* instance)
{
    const float a = ToRadians(instance->m_direction);
    instance->m_hspeed = SnapToWhole(std::cos(a) * instance->m_speed);
    instance->m_vspeed = SnapToWhole(-std::sin(a) * instance->m_speed);
    MarkMoved(instance);
}

void Instance_SetDirection(CInstance* instance, float direction)
{
    // fmod keeps the sign of its input, so -90 stays -90 and needs the 360 added to become 270;
    // 450 becomes 90.
    float d = std::fmod(direction, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    instance->m_direction = d;
    Instance_ComputeHVSpeed(instance);
}

void Instance_SetSpeed(CInstance* instance, float speed)
{
    if (speed == instance->m_speed)
        return;
    instance->m_speed = speed;
    Instance_ComputeHVSpeed(instance);
}

void Instance_SetHspeed(CInstance* instance, float hspeed)
{
    if (hspeed == instance->m_hspeed)
        return;
    instance->m_hspeed = hspeed;
    Instance_ComputeDirectionSpeed(instance);
}

void Instance_SetVSpeed(CInstance* instance, float vspeed)
{
    if (vspeed == instance->m_vspeed)
        return;
    instance->m_vspeed = vspeed;
    Instance_ComputeDirectionSpeed(instance);
}

void Instance_SetPosition(CInstance* instance, float x, float y)
{
    // Skeleton sprites re-pose on every placement; others only when moved.
    // The position first: the skeleton lies on a line of its own.
    if (x == instance->m_x && y == instance->m_y && instance->m_pSkeleton == nullptr)
        return;
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    instance->m_x = x;
    instance->m_y = y;
    Instance_MarkCollisionDirty(instance);
}
