#include "world/rooms/Room_InstanceList.h"

#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

void Room_ForEachInstance(InstanceVisitor visit, void* data)
{
    if (Run_CurrentRoom == nullptr)
        return;
    const RoomInstanceList& list = Run_CurrentRoom->m_active;
    // The successor is taken first so that a visit may remove its instance.
    CInstance* next = nullptr;
    for (CInstance* instance = list.Head(); instance != nullptr; instance = next) {
        next = list.Next(instance);
        visit(instance, data);
    }
}
