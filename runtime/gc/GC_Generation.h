// The collector's five generation records: remembered sets (objects that
// act as roots when the generation is the oldest one collected), extra
// roots, the slot range of the generation's objects and its statistics.
#pragma once

#include "base/containers/HashMap.h"

#include <cstdint>
#include <vector>

class ZqObjectBase;

using RememberedSet = CHashMap<ZqObjectBase*, ZqObjectBase*, HashObjectPointerKey>;

constexpr int32_t GC_NO_LOWEST_SLOT = 2147483647;

struct GC_Generation
{
    GC_Generation();
    GC_Generation(const GC_Generation&) = delete;
    GC_Generation& operator=(const GC_Generation&) = delete;

    RememberedSet* remembered;
    std::vector<ZqObjectBase*> roots;
    int32_t lowestSlot = GC_NO_LOWEST_SLOT;
    int32_t highestSlot = -1;
    int32_t lastCollectionFrame = -1;
    int32_t decisionMarkedCount = 0;
    int32_t firstCollectedCount = 0;
    int32_t objectsTouched = 0;
    int32_t objectsCollected = 0;
    float survivalFactor = 4096.0f;
    int64_t traversalTime = 0;
};

GC_Generation& GC_GetGeneration(int32_t generation);

// Widens the generation's slot range to include the slot.
void GC_GenerationAddSlot(int32_t generation, int32_t slot);
// Inserts the object into the generation's remembered set (flags bit 5).
void GC_Remember(int32_t generation, ZqObjectBase* object);
// Removes the object from every remembered set.
void GC_RemoveFromRememberedSets(ZqObjectBase* object);
// The roots of a cycle: the entries of its oldest generation's set when it
// starts, handed out a few at a time as marking needs them. An object that
// leaves the sets meanwhile is not handed out.
void GC_BeginRootWalk(int32_t generation);
// Up to max roots not handed out yet, their objects fetched ahead; 0 when
// none is left.
int32_t GC_NextRoots(ZqObjectBase** out, int32_t max);
void GC_EndRootWalk();
// Moves up to count entries of the generation's remembered set up: each goes
// into the set of the generation above and back into its own while its
// object is of that generation or younger. The first call takes the set out
// and gives the generation an empty one of the same capacity; an object
// that leaves the sets before its entry has moved is dropped. True once
// every entry has moved.
bool GC_MoveRememberedUp(int32_t generation, int32_t count);
// Shrinks a sparse remembered set (count x 16 below its capacity).
void GC_ShrinkRemembered(int32_t generation);
// Back to the start state (final shutdown).
void GC_ResetGeneration(int32_t generation);
