/*
 * Reads and writes an instance's alarms and its path and timeline fields. Alarms lie in a fixed
 * array behind a range check. The path and timeline setters go through PathAndTimeline(), which
 * makes the record on first use, so callers need not check for one.
 */
#include "world/instances/InstanceState.h"

#include "runtime/objects/CInstance.h"

#include <algorithm>

int32_t Instance_GetAlarm(const CInstance* instance, int32_t index)
{
    // The cast covers both ends with one comparison: -1 becomes 4294967295 and fails it like 12
    // does. A result of -1 can therefore also be the value stored in a valid alarm.
    return static_cast<uint32_t>(index) < INSTANCE_ALARM_COUNT ? instance->m_alarms[index] : -1;
}

void Instance_SetAlarm(CInstance* instance, int32_t index, int32_t value)
{
    if (static_cast<uint32_t>(index) < INSTANCE_ALARM_COUNT)
        instance->m_alarms[index] = value;
}

void Instance_SetPathIndex(CInstance* instance, int32_t path)
{
    instance->PathAndTimeline()->pathIndex = path;
}

void Instance_SetPathPosition(CInstance* instance, float position)
{
    // 1.25 is stored as 1 and -0.5 as 0, so a position past the path's end does not wrap around.
    instance->PathAndTimeline()->pathPosition = std::clamp(position, 0.0f, 1.0f);
}

void Instance_SetPathPositionPrevious(CInstance* instance, float position)
{
    instance->PathAndTimeline()->pathPositionPrevious = std::clamp(position, 0.0f, 1.0f);
}

void Instance_SetPathSpeed(CInstance* instance, float speed)
{
    instance->PathAndTimeline()->pathSpeed = speed;
}

void Instance_SetPathScale(CInstance* instance, float scale)
{
    instance->PathAndTimeline()->pathScale = scale;
}

void Instance_SetPathOrientation(CInstance* instance, float orientation)
{
    instance->PathAndTimeline()->pathOrientation = orientation;
}

void Instance_SetPathEndAction(CInstance* instance, int32_t action)
{
    instance->PathAndTimeline()->pathEndAction = action;
}

void Instance_SetPathXStart(CInstance* instance, float x)
{
    instance->PathAndTimeline()->pathStartX = x;
}

void Instance_SetPathYStart(CInstance* instance, float y)
{
    instance->PathAndTimeline()->pathStartY = y;
}

void Instance_SetTimelineIndex(CInstance* instance, int32_t timeline)
{
    instance->PathAndTimeline()->timelineIndex = timeline;
}

void Instance_SetTimelinePositionPrevious(CInstance* instance, float position)
{
    instance->PathAndTimeline()->timelinePrevious = position;
}

void Instance_SetTimelinePosition(CInstance* instance, float position)
{
    // Timeline positions are stored without any clamp, unlike path positions.
    instance->PathAndTimeline()->timelinePosition = position;
}

void Instance_SetTimelineSpeed(CInstance* instance, float speed)
{
    instance->PathAndTimeline()->timelineSpeed = speed;
}
