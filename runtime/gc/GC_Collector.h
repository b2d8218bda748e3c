// The generational, incremental collector: its state, the per-frame driver
// and full collections. Collections run on the main thread, from the end of
// the step and from explicit requests, never inside translated code.
#pragma once

#include <cstdint>
#include <vector>

class ZqObjectBase;

constexpr int32_t GC_GENERATION_COUNT = 5;

struct GC_State
{
    bool enabled = true;
    bool requested = false;        // gc_collect asked for a collection
    uint32_t cycle = 1;            // stamped into objects marked by the current cycle
    int32_t frame = 0;             // collector frame number
    int32_t generationsToCollect = 0;
    int32_t generationsCollected = 0;
    int32_t cycleInProgress = 0;
    int32_t phase = 0;             // GC_Phase of the cycle in progress
    int32_t collecting = 0;        // the highest generation of the cycle in progress
    int32_t rangeStart = 0;        // [rangeStart, rangeEnd): slots being collected
    int32_t rangeEnd = 0;
    int32_t highestMarked = 5;     // generation limit of unforced marking
    bool forceMark = false;        // read and cleared by ZqObjectBase::MarkForGC
    int32_t markedCount = 0;
    int64_t cycleStart = 0;        // microseconds
    std::vector<uint32_t> bitmap;  // one bit per object-table slot
    int32_t currentGeneration = 0; // birth generation of new objects
    int64_t targetTime = 100;      // microseconds per slice
    float minimumWork = 0.0f;      // entries marked before the clock is read
    int32_t previousObjectCount = -1;
    bool threadSwitch = true;      // releasing on "GC Thread" wanted
    bool threadActive = false;     // ... and in use for the current cycle
    bool statsValid = false;
    int64_t collectionTime = 0;    // microseconds the collector thread spent on its last batch
    int32_t disposeSlot = 0;       // next slot the dispose step looks at
    bool disposedAny = false;      // ... and whether it has called a dispose method
    int32_t sweepSlot = 0;         // next slot the sweep looks at
    int32_t sweptCount = 0;        // objects released by the sweep so far
    int32_t movingGeneration = 0;  // next generation whose remembered set moves up
    int32_t compactSlot = 0;       // next slot compaction looks at
    int32_t compactEnd = 0;        // last slot compaction looks at
    int32_t compactCursor = 0;     // every slot below it up to compactSlot is taken
    uint64_t registeredBefore = 0; // objects ever registered, at the previous slice
    int64_t createdSinceSlice = 0; // objects registered since the previous slice
};

// A cycle marks, calls the dispose methods of unreachable objects, then
// sweeps, then (collections of more than two generations) moves the
// remembered sets up, promotes and compacts; each part proceeds in slices
// that keep the time budget, so the end of a cycle never stalls a frame.
enum GC_Phase : int32_t
{
    GC_PHASE_MARKING = 0,
    GC_PHASE_DISPOSING = 1,
    GC_PHASE_SWEEPING = 2,
    GC_PHASE_MOVING_REMEMBERED = 3,
    GC_PHASE_COMPACTING = 4,
};

extern GC_State g_GC;

// Clock of the collector, in microseconds.
int64_t GC_Now();

// The per-frame driver: -1 lets the statistics choose the generations,
// 0 to 4 forces a collection of that many.
void GC_Collect(int32_t generations);
// A forced collection of everything, drained to the end (nothing while the
// runner is headless).
void GC_CollectAll();
// One collection pass of generations 0..n; forced passes ignore the budget.
void GCCollect(int32_t n, int32_t frame, bool forced);

// Whether the cycle in progress moves its remembered sets up or promotes.
bool GC_PromotionUnderway();
// The object's generation once the cycle in progress has promoted what it
// still promotes (its generation when no promotion is underway).
int32_t GC_GenerationAfterCycle(const ZqObjectBase* object);

// gc_collect: collect generations 0..3 at the next driver call.
void GC_RequestCollection();
// Birth generation of new objects (4 while the game data loads).
void GC_SetCurrentGeneration(int32_t generation);
int32_t GC_CurrentGeneration();
// Makes the object a root of every collection (the global object).
void GC_AddRoot(ZqObjectBase* object);

// Before the objects go: waits for the collector thread, drains, and lets
// go of the root container and the shared prototypes.
void GC_Shutdown();
// Final shutdown: stops the collector thread and puts every generation
// record back to its start state.
void GC_ResetGenerations();

// Statistics of generation g's last collection (gc_get_stats).
struct GC_Stats
{
    int32_t objectsTouched;
    int32_t objectsCollected;
    int64_t traversalTime;
    int64_t collectionTime;
    int32_t collectorFrame;
    int32_t generationsCollected;
    int32_t objectsPerGeneration[GC_GENERATION_COUNT];
};
bool GC_GetStats(GC_Stats* out);
