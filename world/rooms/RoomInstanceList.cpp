/*
 * Keeps the linked list, the instance index and the walk's cursor in step as instances come and
 * go.
 */
#include "world/rooms/RoomInstanceList.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"

void RoomInstanceList::Append(CInstance* instance)
{
    // A repeated append is ignored, so one node per instance is enough for Remove.
    if (Contains(instance))
        return;
    RoomInstanceNode* node = m_nodes.Take();
    node->instance = instance;
    m_list.Append(node);
    m_index.Insert(instance, node);
    // An instance a room holds stays in the root container until it is
    // freed, so the collector never frees it under the room.
    GC_AddToRootContainer(instance);
}

bool RoomInstanceList::Remove(CInstance* instance)
{
    RoomInstanceNode** found = m_index.FindValue(instance);
    if (found == nullptr)
        return false;
    RoomInstanceNode* node = *found;
    // The node is about to be recycled, so the cursor must not keep it. A walk that removes its
    // current instance has to fetch the next one beforehand.
    if (m_cursor == node)
        m_cursor = nullptr;
    m_index.Delete(instance);
    m_list.Unlink(node);
    *node = RoomInstanceNode{};
    m_nodes.Give(node);
    return true;
}

bool RoomInstanceList::Contains(const CInstance* instance) const
{
    return m_index.Find(const_cast<CInstance*>(instance)) != nullptr;
}

CInstance* RoomInstanceList::Head() const { return Hand(m_list.head); }

CInstance* RoomInstanceList::NextFar(const CInstance* instance) const
{
    const auto* found = m_index.Find(const_cast<CInstance*>(instance));
    if (found == nullptr)
        return nullptr;
    // Hand also moves the cursor here, so the following steps need no lookup.
    return Hand(found->value->next);
}
