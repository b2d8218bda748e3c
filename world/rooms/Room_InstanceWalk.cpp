/*
 * Gives iterators the current room's active and inactive lists one link at a time, testing
 * Run_CurrentRoom on each call, so that a walk ends with null if the room goes between two steps.
 */
#include "world/rooms/Room_InstanceWalk.h"

#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

bool Room_HasCurrent()
{
    return Run_CurrentRoom != nullptr;
}

CInstance* Room_ActiveHead()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_active.Head() : nullptr;
}

CInstance* Room_ActiveNext(CInstance* instance)
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_active.Next(instance) : nullptr;
}

CInstance* Room_InactiveHead()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_inactive.Head() : nullptr;
}

CInstance* Room_InactiveNext(CInstance* instance)
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_inactive.Next(instance) : nullptr;
}
