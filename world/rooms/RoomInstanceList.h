// One of a room's two instance lists (active, inactive): doubly linked in
// insertion order, with an index from instance to node so that removal and
// stepping from an instance cost one lookup. A walk asks for the instance
// after the one it was just given, so the node last handed out is kept and
// such a step follows its link without a lookup. Nodes are recycled.
#pragma once

#include "base/containers/HashMap.h"
#include "base/containers/NodePool.h"
#include "world/rooms/CLayer.h"

#include <cstdint>

class CInstance;

struct RoomInstanceNode
{
    CInstance* instance = nullptr;
    RoomInstanceNode* next = nullptr;
    RoomInstanceNode* prev = nullptr;
};

class RoomInstanceList
{
public:
    RoomInstanceList() = default;
    RoomInstanceList(const RoomInstanceList&) = delete;
    RoomInstanceList& operator=(const RoomInstanceList&) = delete;

    void Append(CInstance* instance);
    // False when the list does not hold the instance.
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    CInstance* Head() const;
    // The instance after this one; null at the end or when it is not listed.
    // In line: a walk's step from the node it was just handed. Long lists
    // read nothing ahead: their nodes lie in blocks and the instances of a
    // room filled in order lie in order, which the hardware reads ahead
    // itself, and asking for lines ahead made a step over 100,000
    // instances slower.
    CInstance* Next(const CInstance* instance) const
    {
        if (m_cursor == nullptr || m_cursor->instance != instance || instance == nullptr)
            return NextFar(instance);
        return Hand(m_cursor->next);
    }
    int32_t Count() const { return m_list.count; }

private:
    // The instance of a node, kept as the walk's cursor.
    CInstance* Hand(const RoomInstanceNode* node) const
    {
        m_cursor = node;
        return node != nullptr ? node->instance : nullptr;
    }
    // Next from another node than the cursor.
    CInstance* NextFar(const CInstance* instance) const;

    LayerList<RoomInstanceNode> m_list;
    CHashMap<CInstance*, RoomInstanceNode*> m_index{64};
    NodePool<RoomInstanceNode, 64> m_nodes;
    // The node last handed out while it is listed, else null.
    mutable const RoomInstanceNode* m_cursor = nullptr;
};
