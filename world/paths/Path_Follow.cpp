/*
 * Moves instances along paths step by step, using the path state kept on each instance.
 * Instance_StartPath checks the path, then sets position, speed, scale, orientation, end action
 * and the anchor where the path's first point lies. Each Instance_FollowPath call advances the
 * position by a fraction of the path's length, lets the end action correct it at 0 or 1, and
 * places the instance last, because an end action may change both position and anchor.
 */
#include "world/paths/Path_Follow.h"

#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceState.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Main.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

struct Offset
{
    float x;
    float y;
};

// A path offset turned by the orientation (degrees, counter-clockwise on
// screen) and scaled.
Offset Turn(const CPathAndTimeline& state, float dx, float dy)
{
    // With orientation 90 and scale 2, an offset of (10, 0) becomes (0, -20), which is up because
    // screen y grows downwards.
    const float o = state.pathOrientation * kPi / 180.0f;
    const float c = std::cos(o);
    const float s = std::sin(o);
    return {(c * dx + s * dy) * state.pathScale, (c * dy - s * dx) * state.pathScale};
}

// Applies the end action at an end of the path. Positions are kept in 0..1,
// so an end is reached exactly at 0 or 1.
void ApplyEndAction(CInstance* instance, const CPath& path)
{
    CPathAndTimeline& state = *instance->m_pPathAndTimeline;
    const float position = state.pathPosition;
    const float speed = state.pathSpeed;
    // At exactly 0 or 1 the sign of the speed decides: an instance at 0 that moves forwards has
    // not reached an end.
    const bool atStart = position < 0.0f || (position == 0.0f && speed < 0.0f);
    const bool atFinish = position > 1.0f || (position == 1.0f && speed > 0.0f);
    switch (state.pathEndAction) {
    case PATH_END_STOP:
        if (atStart || atFinish) {
            Instance_SetPathPosition(instance, atStart ? 0.0f : 1.0f);
            Instance_SetPathIndex(instance, -1);
        }
        break;
    case PATH_END_RESTART:
        if (atStart)
            Instance_SetPathPosition(instance, position + 1.0f);
        else if (atFinish)
            Instance_SetPathPosition(instance, position - 1.0f);
        break;
    case PATH_END_CONTINUE:
        if (atStart || atFinish) {
            const PathPoint from = path.GetPosition(0.0f);
            const PathPoint to = path.GetPosition(1.0f);
            // A path from (0, 0) to (100, 0) at scale 1 without turning moves the anchor 100 to
            // the right while position 1 becomes 0, so the next lap begins where this one ended.
            const Offset span = Turn(state, to.x - from.x, to.y - from.y);
            const float sign = atStart ? -1.0f : 1.0f;
            Instance_SetPathXStart(instance, state.pathStartX + sign * span.x);
            Instance_SetPathYStart(instance, state.pathStartY + sign * span.y);
            Instance_SetPathPosition(instance, position - sign);
        }
        break;
    case PATH_END_REVERSE:
        if (atStart) {
            Instance_SetPathPosition(instance, -position);
            // The new sign of the speed keeps the same end from triggering again on the next step.
            Instance_SetPathSpeed(instance, std::fabs(speed));
        } else if (atFinish) {
            Instance_SetPathSpeed(instance, -std::fabs(speed));
            Instance_SetPathPosition(instance, 2.0f - position);
        }
        break;
    default:
        Instance_SetPathPosition(instance, 1.0f);
        Instance_SetPathIndex(instance, -1);
        break;
    }
}

// Puts the instance at its place on the path. The move shows as this step's
// hspeed and vspeed, so direction follows it; speed then returns to 0.
void PlaceOnPath(CInstance* instance, const CPath& path)
{
    const CPathAndTimeline& state = *instance->m_pPathAndTimeline;
    // The path comes from the caller because a stopping end action has already set the index to
    // -1, yet this last placement is still due.
    const PathPoint at = path.GetPosition(state.pathPosition);
    const PathPoint start = path.GetPosition(0.0f);
    const Offset offset = Turn(state, at.x - start.x, at.y - start.y);
    const float x = offset.x + state.pathStartX;
    const float y = offset.y + state.pathStartY;
    // Both speeds are differences from the old place, so they must be set before the position is.
    Instance_SetHspeed(instance, x - instance->m_x);
    Instance_SetVSpeed(instance, y - instance->m_y);
    Instance_SetSpeed(instance, 0.0f);
    Instance_SetPosition(instance, x, y);
}

} // namespace

void Instance_StartPath(CInstance* instance, int32_t path, float speed, float scale, float orientation, bool relative,
                        int32_t endAction)
{
    Instance_SetPathIndex(instance, path);
    if (path < 0)
        return;
    const CPath* data = Path_Data(path);
    // Instance_FollowPath divides by the length, so a path without one is refused here.
    if (data != nullptr && data->GetLength() > 0.0f) {
        const float position = speed >= 0.0f ? 0.0f : 1.0f;
        Instance_SetPathSpeed(instance, speed);
        Instance_SetPathPosition(instance, position);
        Instance_SetPathPositionPrevious(instance, position);
        Instance_SetPathScale(instance, scale);
        if (scale >= 0.0f) {
            Instance_SetPathOrientation(instance, orientation);
            Instance_SetPathEndAction(instance, endAction);
            if (relative) {
                Instance_SetPathXStart(instance, instance->m_x);
                Instance_SetPathYStart(instance, instance->m_y);
            } else {
                const PathPoint at = data->GetPosition(position);
                const PathPoint start = data->GetPosition(0.0f);
                Instance_SetPosition(instance, at.x, at.y);
                // The anchor is the path's first point even when the instance begins at the
                // finish, since PlaceOnPath measures offsets from position 0.
                Instance_SetPathXStart(instance, start.x);
                Instance_SetPathYStart(instance, start.y);
            }
            return;
        }
    }
    Instance_SetPathIndex(instance, -1);
}

bool Instance_FollowPath(CInstance* instance)
{
    CPathAndTimeline* state = instance->m_pPathAndTimeline;
    if (state == nullptr)
        return false;
    // An index of -1 finds no path, so an instance whose path has stopped returns here.
    const CPath* path = Path_Data(state->pathIndex);
    if (path == nullptr || !(path->GetLength() > 0.0f))
        return false;
    const float factor = path->GetPosition(state->pathPosition).speed;
    // Speed 4, factor 50, scale 2 and length 200 give 1 / 200 = 0.005; dividing by the scale keeps
    // the speed a screen distance on an enlarged path.
    float advance = state->pathSpeed * factor / (100.0f * state->pathScale) / path->GetLength();
    // A scale of 0 with no speed gives 0 / 0: the instance stays put.
    if (std::isnan(advance))
        advance = 0.0f;
    Instance_SetPathPosition(instance, state->pathPosition + advance);
    bool ended = false;
    if (state->pathPosition >= 1.0f || state->pathPosition <= 0.0f) {
        ended = state->pathSpeed != 0.0f;
        ApplyEndAction(instance, *path);
    }
    PlaceOnPath(instance, *path);
    return ended;
}
