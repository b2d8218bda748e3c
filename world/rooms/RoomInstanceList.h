// One of a room's two instance lists (active, inactive): doubly linked in
// insertion order, with an index from instance to node so that removal and
// stepping from an instance cost one lookup. A walk asks for the instance
// after the one it was just given, so the node last handed out is kept and
// such a step follows its link without a lookup. Nodes are recycled.
#pragma once

#include "base/containers/HashMap.h"
#include "base/containers/NodePool.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/CLayer.h"

#include <cstdint>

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
    // In line: a walk's step from the node it was just handed, on lists of
    // any length.
    CInstance* Next(const CInstance* instance) const
    {
        if (m_cursor == nullptr || m_cursor->instance != instance || instance == nullptr)
            return NextFar(instance);
        const RoomInstanceNode* next = m_cursor->next;
        if (m_list.count >= kPrefetchFrom)
            PrefetchAhead(next);
        return Hand(next);
    }
    int32_t Count() const { return m_list.count; }

private:
    // Lists this long do not stay in the cache between walks: a walk asks for
    // the step fields of the instance some nodes ahead of the one it is
    // handed.
    static constexpr int32_t kPrefetchFrom = 2048;
    // How far ahead of the node handed a long list's walk asks for the
    // instance (the nodes come in blocks, which the hardware reads ahead).
    static constexpr int32_t kPrefetchDistance = 16;

    // The instance of a node, kept as the walk's cursor.
    CInstance* Hand(const RoomInstanceNode* node) const
    {
        m_cursor = node;
        return node != nullptr ? node->instance : nullptr;
    }
    // Next from another node than the cursor.
    CInstance* NextFar(const CInstance* instance) const;
    // Asks for the instance some nodes after the one about to be handed.
    // Always inlined: GCC takes a function of loads and prefetches alone for
    // one without effect and drops the calls to it.
    [[gnu::always_inline]] void PrefetchAhead(const RoomInstanceNode* handed) const
    {
        // Kept from the last step while nothing was removed: one link on.
        if (m_aheadOf != nullptr && m_aheadOf->next == handed && m_ahead != nullptr) {
            m_ahead = m_ahead->next;
        } else {
            m_ahead = handed;
            for (int32_t i = 0; i < kPrefetchDistance && m_ahead != nullptr; ++i)
                m_ahead = m_ahead->next;
        }
        m_aheadOf = m_ahead != nullptr ? handed : nullptr;
        if (m_ahead == nullptr)
            return;
        Instance_PrefetchStepFields(m_ahead->instance);
        // The node the next step moves to: recycled nodes need not lie in order.
        __builtin_prefetch(m_ahead->next);
    }

    LayerList<RoomInstanceNode> m_list;
    CHashMap<CInstance*, RoomInstanceNode*> m_index{64};
    NodePool<RoomInstanceNode, 64> m_nodes;
    // The node last handed out while it is listed, else null.
    mutable const RoomInstanceNode* m_cursor = nullptr;
    // A long walk's node ahead, and the node handed when it was found; null
    // after a removal.
    mutable const RoomInstanceNode* m_ahead = nullptr;
    mutable const RoomInstanceNode* m_aheadOf = nullptr;
};
