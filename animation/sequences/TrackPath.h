// The track path: the stack of sequence, track, keyframe, key and nested
// sequence pointers that evaluation and the binding walks push on their way
// down a sequence. A copy of it names one occurrence of a track inside nested
// sequences, and keys the per-instance maps of driven instances and voices.
#pragma once

#include "base/containers/HashMap.h"

#include <cstdint>

void SequenceTrackPath_Push(const void* item);
// Popping an empty path does nothing.
void SequenceTrackPath_Pop();
int32_t SequenceTrackPath_Count();
// Drops the entries above count.
void SequenceTrackPath_Truncate(int32_t count);

// Restores the path's depth when the scope ends, also when a script error
// unwinds through a walk.
class TrackPathScope
{
public:
    TrackPathScope() : m_depth(SequenceTrackPath_Count()) {}
    ~TrackPathScope() { SequenceTrackPath_Truncate(m_depth); }
    TrackPathScope(const TrackPathScope&) = delete;
    TrackPathScope& operator=(const TrackPathScope&) = delete;

private:
    int32_t m_depth;
};

// A path: a count and its pointers. Map keys own a copy; lookups use a view
// of the live stack.
struct TrackPathKey
{
    int32_t count;
    const void* const* items;
};

// A view of the live stack (valid until the next push).
TrackPathKey SequenceTrackPath_Current();
// A heap copy of the live stack, freed with TrackPathKey_Free.
const TrackPathKey* TrackPathKey_CopyCurrent();
void TrackPathKey_Free(const TrackPathKey* key);

// Each pointer's low 32 bits shifted by its place, folded with XOR.
uint32_t TrackPathKey_Hash(const TrackPathKey& key);
bool TrackPathKey_Equals(const TrackPathKey& a, const TrackPathKey& b);

struct TrackPathKeyPolicy
{
    static uint32_t Hash(const TrackPathKey* key) { return TrackPathKey_Hash(*key); }
    static bool Equals(const TrackPathKey* a, const TrackPathKey* b) { return TrackPathKey_Equals(*a, *b); }
};

// A map from track paths to entries of V: the runtime's Robin Hood map,
// starting at 8 slots, that owns its key copies.
template <typename V>
class TrackPathMap
{
public:
    using Map = CHashMap<const TrackPathKey*, V, TrackPathKeyPolicy>;

    TrackPathMap() : m_map(8, FreeKey) {}
    ~TrackPathMap()
    {
        m_map.ForEach([](typename Map::Element& e) { TrackPathKey_Free(e.key); });
    }
    TrackPathMap(const TrackPathMap&) = delete;
    TrackPathMap& operator=(const TrackPathMap&) = delete;

    // The entry of the live path, or null; allocates nothing.
    V* FindCurrent()
    {
        const TrackPathKey view = SequenceTrackPath_Current();
        return m_map.FindValue(&view);
    }
    // Stores the entry under a copy of the live path, replacing an entry there.
    V* InsertCurrent(const V& value)
    {
        const TrackPathKey* key = TrackPathKey_CopyCurrent();
        m_map.Insert(key, value);
        return m_map.FindValue(key);
    }
    void RemoveCurrent()
    {
        const TrackPathKey view = SequenceTrackPath_Current();
        m_map.Delete(&view);
    }
    template <typename F>
    void ForEach(F&& visit)
    {
        m_map.ForEach([&](typename Map::Element& e) { visit(e.value); });
    }
    int Count() const { return m_map.Count(); }
    void Clear() { m_map.Init(); }

private:
    static void FreeKey(const TrackPathKey** key, V*) { TrackPathKey_Free(*key); }

    Map m_map;
};
