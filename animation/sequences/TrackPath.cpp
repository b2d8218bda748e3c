/*
 * Keeps one process-wide stack of pointers that walks push and pop, and makes, frees, hashes and
 * compares keys taken from it. Keys compare by pointer identity and order, so the same track
 * reached by another route is another key.
 */
#include "animation/sequences/TrackPath.h"

#include "base/memory/MemoryManager.h"

#include <cstring>
#include <vector>

namespace
{
// Grows to the deepest nesting met and keeps that capacity, so pushes in
// the steady frame allocate nothing.
std::vector<const void*>& Stack()
{
    static std::vector<const void*> stack;
    return stack;
}
} // namespace

void SequenceTrackPath_Push(const void* item)
{
    Stack().push_back(item);
}

void SequenceTrackPath_Pop()
{
    if (!Stack().empty())
        Stack().pop_back();
}

int32_t SequenceTrackPath_Count()
{
    return static_cast<int32_t>(Stack().size());
}

void SequenceTrackPath_Truncate(int32_t count)
{
    if (count >= 0 && static_cast<size_t>(count) < Stack().size())
        Stack().resize(static_cast<size_t>(count));
}

TrackPathKey SequenceTrackPath_Current()
{
    return {SequenceTrackPath_Count(), Stack().data()};
}

const TrackPathKey* TrackPathKey_CopyCurrent()
{
    const int32_t count = SequenceTrackPath_Count();
    // The header and its pointers share one block: items points just past the header, so a single
    // Free releases both.
    const size_t bytes = sizeof(TrackPathKey) + sizeof(const void*) * static_cast<size_t>(count);
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    auto* items = reinterpret_cast<const void**>(block + sizeof(TrackPathKey));
    if (count > 0)
        std::memcpy(items, Stack().data(), sizeof(const void*) * static_cast<size_t>(count));
    auto* key = reinterpret_cast<TrackPathKey*>(block);
    key->count = count;
    key->items = items;
    return key;
}

void TrackPathKey_Free(const TrackPathKey* key)
{
    MemoryManager::Free(const_cast<TrackPathKey*>(key));
}

uint32_t TrackPathKey_Hash(const TrackPathKey& key)
{
    uint32_t h = 0;
    for (int32_t j = 0; j < key.count; ++j)
    {
        const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key.items[j]));
        // Both shifts stay within 0..31. At j = 0, s is 7, so low = 0x80 gives 0x80000000 | 1.
        // Because s depends on j, swapping two entries usually changes the hash.
        const uint32_t s = static_cast<uint32_t>(j + 7) % 32u;
        h ^= (low << (31u - s)) | (low >> s);
    }
    return h;
}

bool TrackPathKey_Equals(const TrackPathKey& a, const TrackPathKey& b)
{
    return a.count == b.count &&
           (a.count == 0 || std::memcmp(a.items, b.items, sizeof(const void*) * static_cast<size_t>(a.count)) == 0);
}
