/*
 * Forwards room queries and per-step upkeep to the room that Run_CurrentRoom points at, testing
 * the pointer on each such call and keeping no state of its own. View lookups share one
 * bounds-checked helper, so a bad index and a missing room look the same to callers.
 */
#include "world/rooms/Room_Current.h"

#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

namespace
{
const RoomView* CurrentView(int32_t n)
{
    // The range test comes before the array access; a null result covers no room and an index
    // outside 0 .. ROOM_VIEW_SLOTS - 1 alike.
    if (Run_CurrentRoom == nullptr || n < 0 || n >= ROOM_VIEW_SLOTS)
        return nullptr;
    return Run_CurrentRoom->m_pViews[n];
}
} // namespace

int32_t Room_GetWidth()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_width : 0;
}

int32_t Room_GetHeight()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_height : 0;
}

int32_t Room_GetSpeed()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_speed : 0;
}

void Room_SetSpeed(int32_t speed)
{
    // Without a room the value is dropped, not kept for the next one.
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->m_speed = speed;
}

bool Room_IsPersistent()
{
    return Run_CurrentRoom != nullptr && Run_CurrentRoom->m_persistent != 0;
}

int32_t Room_GetCurrentView()
{
    return g_ViewCurrent;
}

bool Room_ViewOnSurface(int32_t n)
{
    const RoomView* view = CurrentView(n);
    // A surfaceId of -1 marks a view without a surface of its own.
    return view != nullptr && view->visible != 0 && view->surfaceId == -1;
}

int32_t Room_ViewCamera(int32_t n)
{
    const RoomView* view = CurrentView(n);
    return view != nullptr ? view->cameraId : -1;
}

void Room_StepLayers()
{
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->UpdateLayers();
}

void Room_UpdateActiveLists()
{
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->UpdateActiveLists();
}

void Room_RemoveDeadInstances()
{
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->RemoveDeadInstances(false);
}

void Room_ScrollBackgrounds()
{
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->ScrollBackgrounds();
}
