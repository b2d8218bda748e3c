#include "runtime/code/CurrentEvent.h"

int32_t g_EventObjectIndex = -1;
int32_t g_EventType = -1;
int32_t g_EventSubtype = -1;

CurrentEventScope::CurrentEventScope(int32_t objectIndex, int32_t type, int32_t subtype)
    : m_objectIndex(g_EventObjectIndex)
    , m_type(g_EventType)
    , m_subtype(g_EventSubtype)
{
    g_EventObjectIndex = objectIndex;
    g_EventType = type;
    g_EventSubtype = subtype;
}

CurrentEventScope::~CurrentEventScope()
{
    g_EventObjectIndex = m_objectIndex;
    g_EventType = m_type;
    g_EventSubtype = m_subtype;
}
