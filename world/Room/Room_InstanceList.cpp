#include "world/Room/Room_InstanceList.h"

#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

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
