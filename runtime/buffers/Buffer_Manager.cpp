/*
 * Keeps the table that maps script indices to buffers. Making a buffer takes two steps: a slot is
 * reserved under the lock with a marker, then the finished buffer is stored in it, so construction
 * runs outside the lock. Lookups treat a reserved slot as empty. Freeing empties the slot first
 * and deletes the buffer afterwards, and the lowest freed index is handed out again first.
 */
#include "runtime/buffers/Buffer_Manager.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Fast.h"
#include "runtime/buffers/Buffer_Standard.h"

#include <algorithm>

namespace
{
IBuffer** s_slots = nullptr;
int32_t s_capacity = 0;
// Every slot below it is taken: the lowest free slot is found without a
// walk over a burst of buffers made just before (one per network packet).
int32_t s_firstFree = 0;

// Marks a reserved slot whose buffer is still being made.
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(uintptr_t{1});

Mutex* AllocMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("Buffer_Alloc");
    return s_mutex;
}

// Holds the table lock for a scope; copying is disabled so that one Lock is matched by one Unlock.
struct AllocLock
{
    AllocLock() { AllocMutex()->Lock(); }
    ~AllocLock() { AllocMutex()->Unlock(); }
    AllocLock(const AllocLock&) = delete;
    AllocLock& operator=(const AllocLock&) = delete;
};

// Any type other than BUFFER_FAST becomes a standard buffer, so BufferManager_Create checks the
// range first.
IBuffer* NewBuffer(int32_t size, int32_t type, int32_t alignment)
{
    if (type == BUFFER_FAST)
        return new Buffer_Fast(size, type, alignment);
    return new Buffer_Standard(size, type, alignment);
}

// Clears the table entry without deleting the buffer. Taking the minimum keeps the rule of
// s_firstFree: with 5 as first free, releasing 2 makes 2 the next index handed out.
void Release(int32_t index)
{
    AllocLock lock;
    s_slots[index] = nullptr;
    s_firstFree = std::min(s_firstFree, index);
}
} // namespace

int32_t BufferManager_AllocIndex()
{
    AllocLock lock;
    for (int32_t i = s_firstFree; i < s_capacity; ++i)
        if (s_slots[i] == nullptr)
        {
            s_slots[i] = kReserved;
            s_firstFree = i + 1;
            return i;
        }
    // No slot is free, so the first new one is the old capacity: a full table of 32 grows to 64
    // and returns 32.
    const int32_t first = s_capacity;
    const int32_t capacity = s_capacity == 0 ? 32 : s_capacity * 2;
    MemoryManager::ReAllocInto(&s_slots, static_cast<uint64_t>(capacity) * sizeof(IBuffer*), __FILE__, __LINE__);
    // The added entries must be null, since null is what marks a slot as free.
    for (int32_t i = first; i < capacity; ++i)
        s_slots[i] = nullptr;
    s_capacity = capacity;
    s_slots[first] = kReserved;
    s_firstFree = first + 1;
    return first;
}

// There is no bounds check; index has to come from BufferManager_AllocIndex.
void BufferManager_Store(int32_t index, IBuffer* buffer)
{
    AllocLock lock;
    s_slots[index] = buffer;
}

int32_t BufferManager_Create(int32_t size, int32_t type, int32_t alignment)
{
    const int32_t index = BufferManager_AllocIndex();
    if (type < BUFFER_FIXED || type > BUFFER_VERTEX)
    {
        // The index is still returned, but lookups give null for it until another buffer takes the
        // slot.
        Release(index);
        ReportError_Plain(
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer");
        return index;
    }
    BufferManager_Store(index, NewBuffer(size, type, alignment));
    return index;
}

int32_t BufferManager_CreateFromMemory(uint8_t* data, int32_t size, bool owns, int32_t type, int32_t alignment)
{
    const int32_t index = BufferManager_AllocIndex();
    IBuffer* buffer;
    if (type == BUFFER_FAST)
    {
        buffer = new Buffer_Fast(size, type, alignment);
        // The fast buffer has its own block, so the bytes are copied in and data stays the
        // caller's.
        buffer->WriteBytes(BUFFER_U8, data, size);
    }
    else
        buffer = new Buffer_Standard(data, size, type, alignment, owns);
    buffer->m_usedSize = buffer->m_size;
    BufferManager_Store(index, buffer);
    return index;
}

IBuffer* BufferManager_Get(int32_t index)
{
    if (index < 0 || index >= s_capacity)
        return nullptr;
    IBuffer* buffer = s_slots[index];
    // The marker is not a real address and must not reach a caller.
    return buffer == kReserved ? nullptr : buffer;
}

IBuffer* BufferManager_GetReported(int32_t index)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        ReportError("Illegal Buffer Index %d", index);
    return buffer;
}

// Ignores m_inUseCount; buffer_delete tests that before calling. An invalid index does nothing.
void BufferManager_Free(int32_t index)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        return;
    // The slot is emptied before the delete, so the index no longer leads to a buffer being
    // destroyed.
    Release(index);
    delete buffer;
}

// Leaves the table at its capacity, ready for reuse; reserved slots are skipped because the lookup
// gives null for them.
void BufferManager_FreeAll()
{
    for (int32_t i = 0; i < s_capacity; ++i)
        BufferManager_Free(i);
}

int32_t BufferManager_Count(int32_t* highest, int32_t* capacity)
{
    int32_t live = 0;
    int32_t top = -1;
    for (int32_t i = 0; i < s_capacity; ++i)
        if (BufferManager_Get(i) != nullptr)
        {
            ++live;
            top = i;
        }
    *highest = top;
    *capacity = s_capacity;
    return live;
}

int32_t BufferManager_Write(int32_t index, int32_t kind, const RValue* value)
{
    IBuffer* buffer = BufferManager_GetReported(index);
    return buffer != nullptr ? buffer->Write(kind, value) : -1;
}

int32_t BufferManager_WriteBytes(int32_t index, const void* data, int32_t count)
{
    IBuffer* buffer = BufferManager_GetReported(index);
    return buffer != nullptr ? buffer->WriteBytes(BUFFER_U8, data, count) : -1;
}
