/*
 * Keeps oldest, newest and count in step as nodes come and go. The nodes belong to the list; the
 * instances are only pointed to and are not freed here.
 */
#include "world/Object/InstanceList.h"

#include "runtime/Platform/MemoryManager.h"

void InstanceList::Append(CInstance* instance)
{
    auto* node = static_cast<InstanceListNode*>(MemoryManager::Alloc(sizeof(InstanceListNode), __FILE__, __LINE__, true));
    node->instance = instance;
    node->older = newest;
    // An empty list has no newest node, so the first node becomes oldest as well.
    if (newest != nullptr)
        newest->newer = node;
    else
        oldest = node;
    newest = node;
    ++count;
}

bool InstanceList::Remove(CInstance* instance)
{
    for (InstanceListNode* node = oldest; node != nullptr; node = node->newer)
    {
        // Only the first match from the oldest end goes. Each neighbour link falls back to a list
        // end, so removing the sole node leaves both ends null.
        if (node->instance != instance)
            continue;
        (node->older != nullptr ? node->older->newer : oldest) = node->newer;
        (node->newer != nullptr ? node->newer->older : newest) = node->older;
        MemoryManager::Free(node);
        --count;
        return true;
    }
    return false;
}

bool InstanceList::Contains(const CInstance* instance) const
{
    for (const InstanceListNode* node = oldest; node != nullptr; node = node->newer)
    {
        if (node->instance == instance)
            return true;
    }
    return false;
}

void InstanceList::Clear()
{
    while (oldest != nullptr)
    {
        // The successor is read before its node is freed.
        InstanceListNode* next = oldest->newer;
        MemoryManager::Free(oldest);
        oldest = next;
    }
    newest = nullptr;
    count = 0;
}
