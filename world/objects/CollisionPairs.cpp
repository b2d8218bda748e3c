/*
 * Scans the objects' event maps for collision events, flags the objects on both sides and, when
 * wanted, records each object pair once. The flags are set on every run, so the pair set may be
 * empty while they are in place. The maps are read as they stand, so inherited events must be in
 * them before the scan.
 */
#include "world/objects/CollisionPairs.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/Timing.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"

#include <algorithm>

namespace
{
// Kept in insertion order; the set is small (object pairs with events).
std::vector<uint64_t> s_pairs;

// Header option bit 57 asks for the pair set even when neither managed
// objects nor physics need it.
constexpr uint64_t kPairSetOption = 1ull << 57;

bool AnyObjectUsesPhysics()
{
    for (int32_t index = 0; index < Object_Count(); ++index)
    {
        const CObject* object = Object_Find(index);
        if (object != nullptr && object->m_usesPhysics != 0)
            return true;
    }
    return false;
}

// Two objects with events for each other produce the same key and are kept once. Objects 3 and 7
// give 7 in the upper half and 3 in the lower, whichever declares the event.
void AddPair(uint64_t key)
{
    if (std::find(s_pairs.begin(), s_pairs.end(), key) == s_pairs.end())
        s_pairs.push_back(key);
}
} // namespace

void CreateColPairs()
{
    const int64_t start = Timing_GetTime();
    s_pairs.clear();
    const bool pairsWanted = g_fAnyObjectManaged || AnyObjectUsesPhysics();
    // The header bit, a managed object or an object with physics is each enough on its own.
    const bool pairsKept = (g_GameHeader.optionFlags & kPairSetOption) != 0 || pairsWanted;
    int32_t withEvents = 0;
    const int32_t count = Object_Count();
    for (int32_t index = 0; index < count; ++index)
    {
        CObject* object = Object_Find(index);
        if (object == nullptr)
            continue;
        bool counted = false;
        const ObjectEventMap& events = object->m_events;
        for (int i = 0; i < events.Capacity(); ++i)
        {
            // The walk covers the map's slots, not its entries, so empty slots (hash 0) are
            // skipped.
            const ObjectEventMap::Element& e = events.ElementAt(i);
            if (e.hash == 0 || e.value == nullptr || Event_KeyType(e.key) != EVENT_COLLISION)
                continue;
            // Both sides need the flag because Instance_AddToCandidates goes by it: if just the
            // other object moves, it must still query the tree and find this one.
            object->m_flags |= OBJECT_HAS_COLLISION_EVENTS;
            const int32_t otherIndex = Event_KeySubtype(e.key);
            CObject* other = Object_Find(otherIndex);
            if (other != nullptr)
                other->m_flags |= OBJECT_HAS_COLLISION_EVENTS;
            if (!pairsKept)
                continue;
            // Counts an object once, however many collision events it has.
            if (!counted)
            {
                counted = true;
                ++withEvents;
            }
            if (other != nullptr)
                AddPair(CollisionPair_Key(index, otherIndex));
        }
    }
    const int64_t elapsed = Timing_GetTime() - start;
    // The integer division drops the odd microseconds first, so 1234567 is reported as 1.234
    // seconds.
    g_pMainConsole->Output(
        "CreateColPairs took %lfs %lld usecs for %d object types obj_col_numb=%d physobjcount=%d resizes %d final size %d\n",
        static_cast<double>(elapsed / 1000) / 1000.0, static_cast<long long>(elapsed), count, 0, withEvents, 0,
        static_cast<int>(s_pairs.size()));
}

const std::vector<uint64_t>& CollisionPairs_Keys()
{
    return s_pairs;
}

void CollisionPairs_Clear()
{
    s_pairs.clear();
}
