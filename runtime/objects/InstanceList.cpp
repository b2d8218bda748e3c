#include "runtime/objects/InstanceList.h"

#include "base/memory/MemoryManager.h"

void InstanceList::Append(CInstance* instance)
{
    if (nodes.Find(instance) != nullptr)
        return;
    auto* node = static_cast<InstanceListNode*>(MemoryManager::Alloc(sizeof(InstanceListNode), __FILE__, __LINE__, true));
    node->instance = instance;
    node->older = newest;
    if (newest != nullptr)
        newest->newer = node;
    else
        oldest = node;
    newest = node;
    nodes.Insert(instance, node);
    ++count;
}

bool InstanceList::Remove(CInstance* instance)
{
    InstanceListNode** found = nodes.FindValue(instance);
    if (found == nullptr)
        return false;
    InstanceListNode* node = *found;
    nodes.Delete(instance);
    (node->older != nullptr ? node->older->newer : oldest) = node->newer;
    (node->newer != nullptr ? node->newer->older : newest) = node->older;
    MemoryManager::Free(node);
    --count;
    ++removals;
    return true;
}

bool InstanceList::Contains(const CInstance* instance) const
{
    return nodes.Find(const_cast<CInstance*>(instance)) != nullptr;
}

void InstanceList::Clear()
{
    while (oldest != nullptr)
    {
        InstanceListNode* next = oldest->newer;
        MemoryManager::Free(oldest);
        oldest = next;
    }
    newest = nullptr;
    count = 0;
    ++removals;
    nodes.Init();
}
