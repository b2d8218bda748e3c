/*
 * Keeps two cached lists of the current room's instances, one of the active and one of the
 * deactivated, and refills each only when it is asked for after being marked stale. The returned
 * references point at the cached vectors themselves, so a later rebuild changes what a holder
 * sees.
 */
#include "world/builtins/InstanceSnapshots.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/PendingActivation.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

namespace {

constexpr uint32_t kLiveness = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;
constexpr size_t kInitialCapacity = 32;

struct Snapshot
{
    std::vector<CInstance*> items;
    // Starts true, so the first request fills the list.
    bool stale = true;
};

Snapshot s_active;
Snapshot s_deactivated;

template <typename Keep>
void Collect(std::vector<CInstance*>& out, const RoomInstanceList& list, Keep&& keep)
{
    for (CInstance* i = list.Head(); i != nullptr; i = list.Next(i)) {
        if (keep(i))
            out.push_back(i);
    }
}

template <typename Keep>
const std::vector<CInstance*>& Rebuild(Snapshot& s, bool activeFirst, Keep&& keep)
{
    // Without a room the empty list is cached as well and stays until the next mark.
    if (!s.stale)
        return s.items;
    s.items.clear();
    s.items.reserve(kInitialCapacity);
    if (Run_CurrentRoom != nullptr) {
        // While activation changes are queued an instance's flags may not match the list it is in,
        // so both lists are walked and keep decides by the flags.
        const bool changesQueued = PendingActivation_Count() > 0;
        if (activeFirst || changesQueued)
            Collect(s.items, Run_CurrentRoom->m_active, keep);
        if (!activeFirst || changesQueued)
            Collect(s.items, Run_CurrentRoom->m_inactive, keep);
    }
    s.stale = false;
    return s.items;
}

} // namespace

void InstanceSnapshots_MarkStale()
{
    s_active.stale = true;
    s_deactivated.stale = true;
}

const std::vector<CInstance*>& InstanceSnapshots_Active()
{
    return Rebuild(s_active, true, [](const CInstance* i) { return (i->m_instanceFlags & kLiveness) == 0; });
}

const std::vector<CInstance*>& InstanceSnapshots_Deactivated()
{
    return Rebuild(s_deactivated, false,
                   [](const CInstance* i) { return (i->m_instanceFlags & kLiveness) == INSTANCE_DEACTIVATED; });
}
