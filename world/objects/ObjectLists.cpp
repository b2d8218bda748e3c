#include "world/objects/ObjectLists.h"

#include "world/objects/CObject.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"

#include <vector>

namespace
{
constexpr int32_t kTypeCount = 15;
constexpr int32_t kSubtypeCount = 256;

// The events that have lists, by type: their last subtype (-1: no lists).
// Collisions are found through the collision tree, user-trigger and
// CleanUp events are raised on one instance at a time.
constexpr int32_t kLastSubtype[kTypeCount] = {
    0,   // Create
    0,   // Destroy
    12,  // Alarm
    16,  // Step
    -1,  // Collision
    128, // Keyboard
    128, // Mouse
    128, // Other
    77,  // Draw
    128, // Key Press
    128, // Key Release
    -1,  // trigger
    -1,  // CleanUp
    128, // Gesture
    0,   // PreCreate
};

std::vector<int32_t> s_lists[kTypeCount][kSubtypeCount];

void ClearType(int32_t type)
{
    for (std::vector<int32_t>& list : s_lists[type])
        list.clear();
}
} // namespace

void ObjectLists_Rebuild()
{
    const int32_t count = Object_Count();
    for (int32_t type = 0; type < kTypeCount; ++type)
    {
        ClearType(type);
        for (int32_t subtype = 0; subtype <= kLastSubtype[type]; ++subtype)
        {
            for (int32_t index = 0; index < count; ++index)
            {
                CObject* object = Object_Find(index);
                if (object != nullptr && object->GetEvent(type, subtype) != nullptr)
                    s_lists[type][subtype].push_back(index);
            }
        }
    }
    CreateColPairs();
}

ObjectEventList ObjectLists_Get(int32_t type, int32_t subtype)
{
    if (type < 0 || type >= kTypeCount || subtype < 0 || subtype >= kSubtypeCount)
        return {nullptr, 0};
    const std::vector<int32_t>& list = s_lists[type][subtype];
    return {list.data(), static_cast<int32_t>(list.size())};
}

void ObjectLists_Free()
{
    for (int32_t type = 0; type < kTypeCount; ++type)
    {
        ClearType(type);
        for (std::vector<int32_t>& list : s_lists[type])
            list.shrink_to_fit();
    }
    CollisionPairs_Clear();
}
