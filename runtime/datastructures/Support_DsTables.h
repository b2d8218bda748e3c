// The index tables of the data structures: a script names a structure by its
// slot in the table of its kind. Freed slots are reused by the next create of
// that kind; tables grow by 16 slots and never shrink. "DsMutex" guards the
// map and list tables and the contents of maps against the threads that
// build event maps; the main thread takes it without a locked instruction
// while no other thread wants it (base/threads/MainBiasedLock.h).
#pragma once

#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstdint>

class CDS_List;
class CDS_Map;
class CDS_Queue;
class CDS_Stack;
class CDS_Priority;
class CDS_Grid;

template <typename T>
struct DsTable
{
    T** slots = nullptr;
    int32_t length = 0;   // slots handed out so far
    int32_t capacity = 0; // slots allocated
    // Every slot below it is taken: the search for the lowest free slot
    // starts here, so a burst of creates (one map per network event) costs
    // no walk over the slots it filled.
    int32_t firstFree = 0;

    // The container at index, or null for an invalid index.
    T* Get(int32_t index) const { return (index >= 0 && index < length) ? slots[index] : nullptr; }

    // The first free slot below the high-water mark, else a new one.
    int32_t AllocIndex()
    {
        for (int32_t i = firstFree; i < length; ++i)
            if (slots[i] == nullptr)
            {
                firstFree = i + 1;
                return i;
            }
        if (length >= capacity)
        {
            MemoryManager::ReAllocInto(&slots, static_cast<uint64_t>(length + 16) * sizeof(T*), __FILE__, __LINE__);
            capacity = length + 16;
        }
        firstFree = length + 1;
        return length++;
    }

    // Live containers; highest is the largest live index or -1.
    int32_t CountInfo(int32_t* highest, int32_t* outLength) const
    {
        int32_t live = 0;
        int32_t top = -1;
        for (int32_t i = 0; i < length; ++i)
            if (slots[i] != nullptr)
            {
                ++live;
                top = i;
            }
        if (highest != nullptr)
            *highest = top;
        if (outLength != nullptr)
            *outLength = length;
        return live;
    }

    // Empties the slot and deletes its container; false for an empty slot.
    // The slot is emptied first so that a mark leading back to this
    // container during its destruction finds nothing.
    bool Destroy(int32_t index)
    {
        T* container = Get(index);
        if (container == nullptr)
            return false;
        slots[index] = nullptr;
        firstFree = std::min(firstFree, index);
        delete container;
        return true;
    }
};

extern DsTable<CDS_Map> g_DsMaps;
extern DsTable<CDS_List> g_DsLists;
extern DsTable<CDS_Stack> g_DsStacks;
extern DsTable<CDS_Queue> g_DsQueues;
extern DsTable<CDS_Priority> g_DsPriorities;
extern DsTable<CDS_Grid> g_DsGrids;

// "DsMutex": named, re-entrant, biased to the main thread, created on first
// use on the C heap.
void DsMutex_Lock();
void DsMutex_Unlock();

class DsLock
{
public:
    DsLock() { DsMutex_Lock(); }
    ~DsLock() { DsMutex_Unlock(); }
    DsLock(const DsLock&) = delete;
    DsLock& operator=(const DsLock&) = delete;
};

// The map at index, or null for a negative index or one beyond the table;
// read under DsMutex; reports nothing.
CDS_Map* DsMap_Get(int32_t index);
// The list at index; an invalid index is reported and gives null.
CDS_List* DsList_Get(int32_t index);

CDS_Stack** DsStack_GetPool(int32_t* length);
CDS_Queue** DsQueue_GetPool(int32_t* length);
CDS_Priority** DsPriority_GetPool(int32_t* length);
CDS_Grid** DsGrid_GetPool(int32_t* length);

// A free index; the caller stores its new container there.
int32_t DsMap_AllocIndex();
int32_t DsList_AllocIndex();
// A free grid index holding a new grid of the size; no lock.
int32_t DsGrid_Create(int32_t width, int32_t height);

int32_t DsList_CountInfo(int32_t* highest, int32_t* length);
int32_t DsMap_CountInfo(int32_t* highest, int32_t* length);
int32_t DsStack_CountInfo(int32_t* highest, int32_t* length);
int32_t DsQueue_CountInfo(int32_t* highest, int32_t* length);
int32_t DsPriority_CountInfo(int32_t* highest, int32_t* length);
int32_t DsGrid_CountInfo(int32_t* highest, int32_t* length);

// The error of every ds builtin given an index that names no structure.
void DS_ReportMissing();

// Destroys every container of every kind; the tables keep their lengths.
void DS_FreeAll();
