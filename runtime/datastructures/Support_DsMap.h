// CDS_Map: the script map, key-value entries in a chained hash table.
// Iteration order is bucket order, then insertion order within a bucket.
// The bucket count never changes (saved texts follow the order it gives);
// an index beside the chains, which grows, finds a key's node.
#pragma once

#include "base/containers/CHash.h"
#include "base/containers/CHashIndex.h"
#include "runtime/code/RValue.h"

#include <cstdint>

class CDS_Map;
class DS_GCProxy;

struct DsMapEntry
{
    RValue key;
    RValue value;
    // The entry's node in the chains, for walks and removal.
    void* node;
    const CDS_Map* owner;
};

template <>
struct CHashEntryRelease<DsMapEntry>
{
    static void Release(DsMapEntry* entry);
    static void Delete(DsMapEntry* entry);
};

constexpr int32_t DS_MAP_DEFAULT_BUCKETS = 256;
constexpr int32_t DS_MAP_MAX_BUCKETS = 1 << 20;

// A positive power of two: other counts are rounded up, within 1 .. 2^20.
int32_t DsMap_BucketCount(int32_t requested);

class CDS_Map
{
public:
    explicit CDS_Map(int32_t bucketCount = DS_MAP_DEFAULT_BUCKETS);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    DsMapEntry* Find(const RValue* key) const;
    int32_t BucketMask() const { return m_table.Mask(); }
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    int32_t Size() const { return m_table.Count(); }
    bool Empty() const { return m_table.Count() == 0; }
    // False, and no change, when the key is already there.
    bool Add(const RValue* key, const RValue* value);
    // A string key with the text value when given, else the number.
    bool AddNamed(const char* key, double number, const char* text);
    void Set(const RValue* key, const RValue* value, RValue* previous);
    // True when an existing value was replaced, false when the pair was added.
    bool Replace(const RValue* key, const RValue* value);
    void Delete(const RValue* key);
    DsMapEntry* FindFirst() const;
    DsMapEntry* FindLast() const;
    DsMapEntry* FindNext(const RValue* key) const;
    DsMapEntry* FindPrevious(const RValue* key) const;
    // Destroys the structures the values own by mark, then empties the map.
    void Clear();
    void Assign(const CDS_Map* source);

    // Visits the entries in iteration order.
    template <typename F>
    void ForEach(F&& visit) const
    {
        m_table.ForEach(visit);
    }

    // Adds an entry already built, without looking for its key: a text read
    // back from a map holds each key once.
    void Append(DsMapEntry* entry);

    uint32_t m_visitStamp = 0;
    DS_GCProxy* m_pProxy = nullptr;
    // Set while Clear runs, so a mark that leads back here is skipped.
    bool m_clearing = false;

private:
    using Node = CHash<DsMapEntry>::Node;

    DsMapEntry* FindEntry(const RValue* key) const;
    // The entry a text key's record names, when it is this map's and still
    // has that record as its key; else null.
    DsMapEntry* HintedEntry(const RValue* key) const;
    Node* FindNode(const RValue* key) const;
    Node* FirstEqualNode(const RValue* key) const;
    void Insert(const RValue* key, const RValue* value);
    void EnsureProxyFor(const RValue* a, const RValue* b);
    void DropAll(int mode);

    CHash<DsMapEntry> m_table;
    CHashIndex<DsMapEntry> m_index;
    int32_t m_looseKeys = 0;
};
