// How a collision query finds its candidates: the query mode for an object
// filter, the filter match, and the walk over the instances a filter names
// without the collision tree.
#pragma once

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cstdint>

class CDS_List;

// Object filter values besides object indices.
constexpr int32_t COLLISION_FILTER_ALL = -3;
constexpr int32_t COLLISION_FILTER_FIRST_ID = 100000;
// An object with fewer instances than this is scanned instead of putting
// its instances in the tree.
constexpr int32_t COLLISION_TREE_SCAN_THRESHOLD = 8;

enum CollisionQueryMode : int32_t
{
    COLLISION_QUERY_NONE = -1, // nothing can match
    COLLISION_QUERY_TREE = 1,
    COLLISION_QUERY_SCAN = 2,
};

// Decides the mode and, for the tree, first enters the instances the filter
// names; *object receives the filter's object (null for all or an id).
int32_t CollisionTree_PrepareQuery(int32_t filter, CObject** object);
// Destroyed, deactivated, destruction deferred, or not an instance.
bool Collision_SkipCandidate(const CInstance* instance);
// The candidate is the filter's instance, or an instance of the filter's
// object or one of its descendants (any instance for all).
bool Collision_FilterMatches(const CInstance* instance, int32_t filter);
bool Collision_IsInstance(const ZqObjectBase* object);
// Records a hit: without a list it becomes the answer and the search stops
// (false); with a list it is added as a pointer value and the search goes
// on (true).
bool Collision_RecordHit(CDS_List* list, CInstance* instance, CInstance** hit);

// Visits the instances a filter names without the tree, in the order of the
// room's active list (all), the object's instance list (an object) or the
// one instance (an id); skipped instances are left out. Visit (CInstance*)
// returns false to stop.
template <typename Visit>
void Collision_ScanFilter(int32_t filter, Visit&& visit)
{
    if (filter == COLLISION_FILTER_ALL)
    {
        if (Run_CurrentRoom == nullptr)
            return;
        const RoomInstanceList& active = Run_CurrentRoom->m_active;
        for (CInstance* i = active.Head(); i != nullptr; i = active.Next(i))
        {
            if (!Collision_SkipCandidate(i) && !visit(i))
                return;
        }
        return;
    }
    if (filter >= COLLISION_FILTER_FIRST_ID)
    {
        CInstance* i = Instance_FindById(filter);
        if (i != nullptr && !Collision_SkipCandidate(i))
            visit(i);
        return;
    }
    CObject* object = Object_Find(filter);
    if (object == nullptr)
        return;
    for (InstanceListNode* n = object->m_instancesRecursive.oldest; n != nullptr; n = n->newer)
    {
        if (n->instance != nullptr && !Collision_SkipCandidate(n->instance) && !visit(n->instance))
            return;
    }
}
