/*
 * Turns the object table's event maps into one index vector per event key, kept in s_lists.
 * Rebuild starts from nothing and visits indices in ascending order, which is what orders each
 * list. Free also empties the collision pairs that Rebuild creates.
 */
#include "world/Object/ObjectLists.h"

#include "runtime/Object/InstanceTable.h"
#include "world/Object/CObject.h"
#include "world/Object/CollisionPairs.h"
#include "world/Object/ObjectTable.h"

#include <unordered_map>
#include <vector>

namespace
{
std::unordered_map<int64_t, std::vector<int32_t>> s_lists;
} // namespace

void ObjectLists_Rebuild()
{
    s_lists.clear();
    const int32_t count = Object_Count();
    for (int32_t index = 0; index < count; ++index)
    {
        CObject* object = Object_Find(index);
        if (object == nullptr)
            continue;
        const ObjectEventMap& events = object->m_events;
        for (int i = 0; i < events.Capacity(); ++i)
        {
            const ObjectEventMap::Element& element = events.ElementAt(i);
            if (element.hash != 0 && element.value != nullptr)
                s_lists[element.key].push_back(index);
        }
    }
    CreateColPairs();
}

ObjectEventList ObjectLists_Get(int32_t type, int32_t subtype)
{
    // A find, unlike operator[], adds no empty list for an event nobody has.
    const auto found = s_lists.find(Event_Key(type, subtype));
    if (found == s_lists.end())
        return {nullptr, 0};
    // Points into the stored vector, so it must not be kept across a rebuild or free.
    return {found->second.data(), static_cast<int32_t>(found->second.size())};
}

void ObjectLists_Free()
{
    s_lists.clear();
    CollisionPairs_Clear();
}
