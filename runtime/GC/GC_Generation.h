// The collector's five generation records: remembered sets (objects that
// act as roots when the generation is the oldest one collected), extra
// roots, the slot range of the generation's objects and its statistics.
#pragma once

#include "runtime/Platform/HashMap.h"

#include <cstdint>
#include <vector>

class ZqObjectBase;

using RememberedSet = CHashMap<ZqObjectBase*, ZqObjectBase*>;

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
// Empties the generation's remembered set at its capacity.
void GC_ClearRemembered(int32_t generation);
// Shrinks a sparse remembered set (count x 16 below its capacity).
void GC_ShrinkRemembered(int32_t generation);
// Back to the start state (final shutdown).
void GC_ResetGeneration(int32_t generation);
