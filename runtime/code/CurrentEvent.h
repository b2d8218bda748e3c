// The running event that builtins and error headings read: the object
// owning its code, its type and subtype.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

class CInstance;

// The running event: the object owning its code (a timeline index for a
// timeline moment), its type and subtype. Outside events they hold the
// enclosing dispatch's values.
extern int32_t g_EventObjectIndex;
extern int32_t g_EventType;
extern int32_t g_EventSubtype;

constexpr int32_t EVENT_TYPE_TIMELINE_MOMENT = 100000;
constexpr int32_t EVENT_TYPE_ROOM_CREATION = -2;

// Event types with error headings of their own; shader compilation runs as
// the shader one.
constexpr int32_t ERROR_EVENT_ROOM_CREATION = EVENT_TYPE_ROOM_CREATION;
constexpr int32_t ERROR_EVENT_SHADER = -1;
constexpr int32_t ERROR_EVENT_TIMELINE_MOMENT = EVENT_TYPE_TIMELINE_MOMENT;

// Saves the current-event state and restores it on every exit of its scope.
class CurrentEventScope
{
public:
    // In line: every event run takes one.
    CurrentEventScope(int32_t objectIndex, int32_t type, int32_t subtype)
        : m_objectIndex(g_EventObjectIndex), m_type(g_EventType), m_subtype(g_EventSubtype)
    {
        g_EventObjectIndex = objectIndex;
        g_EventType = type;
        g_EventSubtype = subtype;
    }
    ~CurrentEventScope()
    {
        g_EventObjectIndex = m_objectIndex;
        g_EventType = m_type;
        g_EventSubtype = m_subtype;
    }
    CurrentEventScope(const CurrentEventScope&) = delete;
    CurrentEventScope& operator=(const CurrentEventScope&) = delete;

private:
    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_subtype;
};

// How code below the objects raises an event on an instance (an animation
// event of a skeleton). The objects install theirs at start-up; by default
// no event runs.
// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct EventPerformer
{
    void (*performInstanceEvent)(CInstance* self, CInstance* other, int32_t type, int32_t subtype) =
        [](CInstance*, CInstance*, int32_t, int32_t) {};
};
