// The instance lists of an object: doubly linked, oldest first, new
// instances appended after the newest node, so a walk in progress reaches
// instances added during it.
#pragma once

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

    void Append(CInstance* instance);
    // Removes the node of the instance; false when the list does not hold it.
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    // Frees every node.
    void Clear();
};
