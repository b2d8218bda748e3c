/*
 * Moves, bounces and snaps an instance by testing trial positions through FreeAt and then writing
 * position, speed or direction through the Instance_Set functions. The contact and outside moves
 * repeat a unit step until the test changes or the step limit runs out. Command_MoveBounce first
 * undoes an overlap, then hands over to BounceSimple, which flips speed components, or
 * BounceAdvanced, which searches for free directions on both sides of the heading.
 */
#include "world/objects/Run_CommandMove.h"

#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/objects/Run_CommandQuery.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr int32_t kDefaultSteps = 1000;
constexpr int32_t kBounceTurns = 35;

bool FreeAt(CInstance* instance, float x, float y, bool all)
{
    return all ? Instance_PlaceEmpty(instance, x, y, COLLISION_FILTER_ALL) : Instance_PlaceFree(instance, x, y);
}

int32_t StepCount(float maxDistance)
{
    // Rounds to a whole number of steps, so a positive distance such as 0.4 gives 0 steps and not
    // the default.
    return maxDistance <= 0.0f ? kDefaultSteps : static_cast<int32_t>(std::nearbyint(maxDistance));
}

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Turns from d0 in steps of 10 degrees (negative step: one way, positive:
// the other) until the position a speed away in that direction is free.
float TurnUntilFree(CInstance* instance, float d0, float step, bool all, bool& blocked)
{
    // The first direction tried is already one step away from d0. If all 35 are blocked, the
    // result is d0 plus or minus 350. The flag is set but never cleared here, so it carries over
    // from one search to the next.
    float d = d0;
    for (int32_t k = 1; k <= kBounceTurns; ++k)
    {
        d = d0 + step * static_cast<float>(k);
        const float x = instance->m_x + instance->m_speed * std::cos(Radians(d));
        // Subtracted because y grows downwards while angles turn counter-clockwise.
        const float y = instance->m_y - instance->m_speed * std::sin(Radians(d));
        if (FreeAt(instance, x, y, all))
            break;
        blocked = true;
    }
    return d;
}

void BounceSimple(CInstance* instance, bool all)
{
    const float x = instance->m_x;
    const float y = instance->m_y;
    const float hs = instance->m_hspeed;
    const float vs = instance->m_vspeed;
    // All three tests use the speeds as they were on entry, before a component is flipped. A block
    // on one axis flips that axis; a block on both, or on the diagonal alone, flips both.
    const bool horizontal = FreeAt(instance, x + hs, y, all);
    const bool vertical = FreeAt(instance, x, y + vs, all);
    const bool diagonal = FreeAt(instance, x + hs, y + vs, all);
    if (!horizontal)
    {
        Instance_SetHspeed(instance, -hs);
        if (!vertical)
            Instance_SetVSpeed(instance, -vs);
    }
    else if (vertical)
    {
        if (!diagonal)
        {
            Instance_SetHspeed(instance, -hs);
            Instance_SetVSpeed(instance, -vs);
        }
    }
    else
        Instance_SetVSpeed(instance, -vs);
}

void BounceAdvanced(CInstance* instance, bool all, bool blocked)
{
    const float d0 = std::nearbyint(instance->m_direction / 10.0f) * 10.0f;
    const float lo = TurnUntilFree(instance, d0, -10.0f, all, blocked);
    const float hi = TurnUntilFree(instance, d0, 10.0f, all, blocked);
    // Mirrors the heading about the blocked surface. With d0 40 and free directions found at 0 and
    // 180, the result is 180 + 0 + 180 - 40 = 320, the upward slant turned downward. If both first
    // tries are free but the caller had to step back, it comes to d0 + 180, a full reversal.
    if (blocked)
        Instance_SetDirection(instance, hi + lo + 180.0f - d0);
}
} // namespace

void Instance_MoveContact(CInstance* instance, float direction, float maxDistance, bool all)
{
    const float sx = std::cos(Radians(direction));
    const float sy = -std::sin(Radians(direction));
    // An instance that already overlaps something stays where it is.
    if (!FreeAt(instance, instance->m_x, instance->m_y, all))
        return;
    const int32_t steps = StepCount(maxDistance);
    for (int32_t i = 0; i < steps; ++i)
    {
        const float x = instance->m_x + sx;
        const float y = instance->m_y + sy;
        if (!FreeAt(instance, x, y, all))
            return;
        Instance_SetPosition(instance, x, y);
    }
}

void Instance_MoveOutside(CInstance* instance, float direction, float maxDistance, bool all)
{
    const float sx = std::cos(Radians(direction));
    const float sy = -std::sin(Radians(direction));
    const int32_t steps = StepCount(maxDistance);
    // Testing before the step leaves a free instance unmoved; when the limit runs out the instance
    // may still overlap.
    for (int32_t i = 0; i < steps && !FreeAt(instance, instance->m_x, instance->m_y, all); ++i)
        Instance_SetPosition(instance, instance->m_x + sx, instance->m_y + sy);
}

void Command_MoveBounce(CInstance* instance, bool advanced, bool all)
{
    bool blocked = false;
    if (!FreeAt(instance, instance->m_x, instance->m_y, all))
    {
        Instance_SetPosition(instance, instance->m_xPrevious, instance->m_yPrevious);
        // Tells the advanced bounce to turn even if its own searches meet no obstacle from the
        // restored position.
        blocked = true;
    }
    if (advanced)
        BounceAdvanced(instance, all, blocked);
    else
        BounceSimple(instance, all);
}

void Instance_MoveTowardsPoint(CInstance* instance, float x, float y, float speed)
{
    // The offset to the target goes in as speed components to give the heading; the wanted speed
    // is set last, so the distance does not remain as the speed.
    Instance_SetHspeed(instance, x - instance->m_x);
    Instance_SetVSpeed(instance, y - instance->m_y);
    Instance_SetSpeed(instance, speed);
}

void Instance_MoveSnap(ZqObjectBase* self, float hsnap, float vsnap)
{
    if (!Collision_IsInstance(self))
    {
        ReportError("current self is not an instance");
        return;
    }
    auto* instance = static_cast<CInstance*>(self);
    float x = instance->m_x;
    float y = instance->m_y;
    // With x 37 and hsnap 16, 37 / 16 rounds to 2 and x becomes 32. The guard also keeps a zero
    // snap from dividing.
    if (hsnap > 0.0f)
        x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0.0f)
        y = std::nearbyint(y / vsnap) * vsnap;
    Instance_SetPosition(instance, x, y);
}
