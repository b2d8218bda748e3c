#include "runtime/datastructures/Support_DsMap.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"
#include "runtime/code/RefString.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsNested.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <atomic>

void CHashEntryRelease<DsMapEntry>::Release(DsMapEntry* entry)
{
    DS_Release(&entry->key);
    DS_Release(&entry->value);
}

void CHashEntryRelease<DsMapEntry>::Delete(DsMapEntry* entry) { MemoryManager::Free(entry); }

int32_t DsMap_BucketCount(int32_t requested)
{
    if (requested <= 1)
        return 1;
    if (requested >= DS_MAP_MAX_BUCKETS)
        return DS_MAP_MAX_BUCKETS;
    return static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(requested)));
}

namespace
{
// A map key compares with the stored key's marks cut off.
bool KeyEquals(const RValue* stored, const RValue* key)
{
    // A key copied from the stored one shares its text: equal unread.
    if (RValue_GetKind(key) == VALUE_STRING && RValue_GetKind(stored) == VALUE_STRING &&
        stored->pRefString == key->pRefString && key->pRefString != nullptr)
        return true;
    RValue plain = *stored;
    plain.kind &= RVALUE_KIND_MASK;
    return DS_Equal(&plain, key);
}

// Kinds that cannot be map keys: vectors, matrices, accessors, null,
// iterators and anything beyond the known kinds.
bool IllegalKeyKind(const RValue* key)
{
    const uint32_t kind = RValue_GetKind(key);
    return kind > 15 || kind == VALUE_VEC3 || kind == VALUE_VEC4 || kind == VALUE_VEC44 || kind == VALUE_ACCESSOR ||
           kind == VALUE_NULL || kind == VALUE_ITERATOR;
}
// Keys that may compare equal to a text of another hash: numbers of every
// kind, and strings without text (they read as empty).
bool IsLooseKey(const RValue* key)
{
    switch (RValue_GetKind(key))
    {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_REF:
    case VALUE_INT64:
        return true;
    case VALUE_STRING:
        return key->pRefString == nullptr || key->pRefString->m_pText == nullptr;
    default:
        return false;
    }
}
// Moves on whenever any map frees entries, so a key record's entry is known
// to be alive while its epoch is current. It stops at kHintsOff rather than
// wrap (an epoch seen again could name a freed entry): hints end there.
constexpr uint32_t kHintsOff = 0xFFFFFFFFu;
std::atomic<uint32_t> s_mapEpoch{1};

void EntriesFreed()
{
    uint32_t epoch = s_mapEpoch.load(std::memory_order_relaxed);
    while (epoch != kHintsOff && !s_mapEpoch.compare_exchange_weak(epoch, epoch + 1, std::memory_order_relaxed)) {}
}

RefString* TextKeyRecord(const RValue* key)
{
    return RValue_GetKind(key) == VALUE_STRING ? key->pRefString : nullptr;
}

void RememberEntry(DsMapEntry* entry)
{
    const uint32_t epoch = s_mapEpoch.load(std::memory_order_relaxed);
    if (RefString* record = TextKeyRecord(&entry->key); record != nullptr && epoch != kHintsOff) {
        record->m_keyEpoch = epoch;
        record->m_pKeyEntry = entry;
    }
}
} // namespace

CDS_Map::CDS_Map(int32_t bucketCount) : m_table(DsMap_BucketCount(bucketCount)) { Crc32_InitTable(); }

CDS_Map::~CDS_Map()
{
    Clear();
    DropAll(1);
    DS_GCProxy_Release(&m_pProxy);
}

// With no number keys (a text may compare equal to one) and keys unique, the
// entry whose key is this very record is the one the index would give.
DsMapEntry* CDS_Map::HintedEntry(const RValue* key) const
{
    const RefString* record = TextKeyRecord(key);
    if (record == nullptr || m_looseKeys != 0 || record->m_keyEpoch != s_mapEpoch.load(std::memory_order_relaxed))
        return nullptr;
    auto* entry = static_cast<DsMapEntry*>(record->m_pKeyEntry);
    return entry->owner == this && entry->key.pRefString == record ? entry : nullptr;
}

DsMapEntry* CDS_Map::FindEntry(const RValue* key) const
{
    if (DsMapEntry* hinted = HintedEntry(key))
        return hinted;
    return m_index.Find(DS_HashValue(key), [key](const DsMapEntry* entry) { return KeyEquals(&entry->key, key); });
}

CDS_Map::Node* CDS_Map::FindNode(const RValue* key) const
{
    DsMapEntry* entry = FindEntry(key);
    return entry != nullptr ? static_cast<Node*>(entry->node) : nullptr;
}

DsMapEntry* CDS_Map::Find(const RValue* key) const { return FindEntry(key); }

void CDS_Map::EnsureProxyFor(const RValue* a, const RValue* b)
{
    if (DS_IsGCVisible(a) || DS_IsGCVisible(b))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_MAP, this);
}

void CDS_Map::Insert(const RValue* key, const RValue* value)
{
    auto* entry = static_cast<DsMapEntry*>(MemoryManager::Alloc(sizeof(DsMapEntry), __FILE__, __LINE__, true));
    RValue_CopyConstruct(&entry->key, key);
    RValue_CopyConstruct(&entry->value, value);
    Append(entry);
}

void CDS_Map::Append(DsMapEntry* entry)
{
    const uint32_t hash = DS_HashValue(&entry->key);
    m_looseKeys += IsLooseKey(&entry->key) ? 1 : 0;
    entry->node = m_table.Insert(static_cast<int32_t>(hash), entry);
    entry->owner = this;
    m_index.Add(hash, entry);
    RememberEntry(entry);
}

void CDS_Map::DropAll(int mode)
{
    EntriesFreed();
    m_index.Clear();
    m_looseKeys = 0;
    m_table.DeleteAll(mode);
}

bool CDS_Map::Add(const RValue* key, const RValue* value)
{
    if (Find(key) != nullptr)
        return false;
    // Only stores of collector-visible values are bracketed on the root stack.
    if (!DS_IsGCVisible(key) && !DS_IsGCVisible(value))
    {
        Insert(key, value);
        return true;
    }
    DS_GCProxy_Ensure(&m_pProxy, DS_KIND_MAP, this);
    DS_StoreGuard guard(m_pProxy);
    Insert(key, value);
    return true;
}

bool CDS_Map::AddNamed(const char* key, double number, const char* text)
{
    RValue k;
    RValue v;
    RValue_InitString(&k, key);
    if (text != nullptr)
        RValue_InitString(&v, text);
    else
        RValue_FromReal(&v, number);
    const bool added = Add(&k, &v);
    RValue_Destroy(&k);
    RValue_Destroy(&v);
    return added;
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* previous)
{
    if (IllegalKeyKind(key))
        ReportError_Plain("Illegal key type for ds_map");
    EnsureProxyFor(key, value);
    DS_StoreGuard guard(m_pProxy);
    if (DsMapEntry* entry = Find(key))
    {
        if (previous != nullptr)
            RValue_CopyConstruct(previous, &entry->value);
        m_looseKeys += (IsLooseKey(key) ? 1 : 0) - (IsLooseKey(&entry->key) ? 1 : 0);
        DS_CopySlots(&entry->key, key, 1);
        DS_CopySlots(&entry->value, value, 1);
        return;
    }
    if (previous != nullptr)
        RValue_CopyConstruct(previous, value);
    Insert(key, value);
}

bool CDS_Map::Replace(const RValue* key, const RValue* value)
{
    DsMapEntry* entry = Find(key);
    if (entry == nullptr)
    {
        Add(key, value);
        return false;
    }
    EnsureProxyFor(value, value);
    DS_StoreGuard guard(m_pProxy);
    DS_CopySlots(&entry->value, value, 1);
    return true;
}

void CDS_Map::Delete(const RValue* key)
{
    Node* node = FindNode(key);
    if (node == nullptr)
        return;
    DsMapEntry* entry = node->payload;
    m_looseKeys -= IsLooseKey(&entry->key) ? 1 : 0;
    m_index.Remove(node->hash, entry);
    m_table.Remove(node);
    CHashEntryRelease<DsMapEntry>::Release(entry);
    CHashEntryRelease<DsMapEntry>::Delete(entry);
    EntriesFreed();
}

DsMapEntry* CDS_Map::FindFirst() const
{
    for (int32_t b = 0; b <= m_table.Mask(); ++b)
        if (m_table.BucketAt(b).head != nullptr)
            return m_table.BucketAt(b).head->payload;
    return nullptr;
}

DsMapEntry* CDS_Map::FindLast() const
{
    for (int32_t b = m_table.Mask(); b >= 0; --b)
        if (m_table.BucketAt(b).tail != nullptr)
            return m_table.BucketAt(b).tail->payload;
    return nullptr;
}

// Walks ask for the first entry in iteration order whose key compares
// equal. A text key compares equal to texts of the same hash alone unless
// the map holds number keys (a text may read as one) or keys without text,
// so the index answers then; any other key is looked for along the walk.
CDS_Map::Node* CDS_Map::FirstEqualNode(const RValue* key) const
{
    if (RValue_GetKind(key) == VALUE_STRING && key->pRefString != nullptr && key->pRefString->m_pText != nullptr &&
        m_looseKeys == 0)
        return FindNode(key);
    for (int32_t b = 0; b <= m_table.Mask(); ++b)
        for (Node* node = m_table.BucketAt(b).head; node != nullptr; node = node->next)
            if (KeyEquals(&node->payload->key, key))
                return node;
    return nullptr;
}

DsMapEntry* CDS_Map::FindNext(const RValue* key) const
{
    const Node* node = FirstEqualNode(key);
    if (node == nullptr)
        return nullptr;
    if (node->next != nullptr)
        return node->next->payload;
    for (int32_t b = static_cast<int32_t>(node->hash & static_cast<uint32_t>(m_table.Mask())) + 1; b <= m_table.Mask();
         ++b)
        if (m_table.BucketAt(b).head != nullptr)
            return m_table.BucketAt(b).head->payload;
    return nullptr;
}

DsMapEntry* CDS_Map::FindPrevious(const RValue* key) const
{
    const Node* node = FirstEqualNode(key);
    if (node == nullptr)
        return nullptr;
    if (node->prev != nullptr)
        return node->prev->payload;
    for (int32_t b = static_cast<int32_t>(node->hash & static_cast<uint32_t>(m_table.Mask())) - 1; b >= 0; --b)
        if (m_table.BucketAt(b).tail != nullptr)
            return m_table.BucketAt(b).tail->payload;
    return nullptr;
}

void CDS_Map::Clear()
{
    DsLock lock;
    m_clearing = true;
    m_table.ForEach([](DsMapEntry* entry) {
        DS_DestroyNested(&entry->value);
        CHashEntryRelease<DsMapEntry>::Release(entry);
    });
    // Keys and values are released already: only the blocks go.
    DropAll(2);
    m_clearing = false;
    DS_GCProxy_Release(&m_pProxy);
}

void CDS_Map::Assign(const CDS_Map* source)
{
    if (source == this)
        return;
    DropAll(1);
    if (m_pProxy == nullptr && source->m_pProxy != nullptr)
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_MAP, this);
    DS_StoreGuard guard(m_pProxy);
    source->ForEach([this](const DsMapEntry* entry) { Insert(&entry->key, &entry->value); });
}
