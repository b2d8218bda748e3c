/*
 * Forwards the run loop's calls to the room in Run_CurrentRoom, testing the pointer on each call
 * so that they may be made while no room is current. Nothing is cached here: a speed set without a
 * room is dropped, not kept for the next one.
 */
#include "world/Room/Room_Current.h"

#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

int32_t Room_GetSpeed()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_speed : 0;
}

void Room_SetSpeed(int32_t speed)
{
    if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->m_speed = speed;
}

bool Room_IsPersistent()
{
    return Run_CurrentRoom != nullptr && Run_CurrentRoom->m_persistent != 0;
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
