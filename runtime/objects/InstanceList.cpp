/*
 * Keeps three things in step: the linked nodes, the index from instance to node, and the count.
 * The nodes belong to the pool, so a node must not be used once it has been given back.
 */
#include "runtime/objects/InstanceList.h"

void InstanceList::Append(CInstance* instance)
{
    if (nodes.Find(instance) != nullptr)
        return;
    InstanceListNode* node = pool.Take();
    node->instance = instance;
    node->newer = nullptr;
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
    // A null neighbour means the node is at that end, so oldest or newest moves instead.
    InstanceListNode* node = *found;
    nodes.Delete(instance);
    (node->older != nullptr ? node->older->newer : oldest) = node->newer;
    (node->newer != nullptr ? node->newer->older : newest) = node->older;
    pool.Give(node);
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
    pool.Clear();
    oldest = nullptr;
    newest = nullptr;
    count = 0;
    // Moves by one for the whole list, even an empty one.
    ++removals;
    nodes.Init();
}
