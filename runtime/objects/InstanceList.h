// The instance lists of an object: doubly linked, oldest first, new
// instances appended after the newest node, so a walk in progress reaches
// instances added during it. An index from instance to node makes removal
// and membership tests constant-time: destroying many instances does not
// walk the list once per instance. The nodes come from the list's own
// blocks: the event walks over a long list follow its links one after
// another, and nodes side by side in memory answer them from the cache.
#pragma once

#include "base/containers/HashMap.h"
#include "base/containers/NodePool.h"

#include <cstdint>

class CInstance;

struct InstanceListNode
{
    InstanceListNode* newer;
    InstanceListNode* older;
    CInstance* instance;
};

struct InstanceList
{
    InstanceListNode* oldest = nullptr;
    InstanceListNode* newest = nullptr;
    int32_t count = 0;
    // Moves on at every removal: a walk that holds nodes ahead of the one it
    // visits knows when one of them may be gone.
    uint32_t removals = 0;
    CHashMap<CInstance*, InstanceListNode*> nodes{8};
    NodePool<InstanceListNode, 8> pool;

    // An instance is listed once: appending a listed instance does nothing.
    void Append(CInstance* instance);
    // Removes the node of the instance; false when the list does not hold it.
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    // Frees every node.
    void Clear();
};
