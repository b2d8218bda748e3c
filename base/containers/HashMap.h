// CHashMap: the runner's open-addressing hash map. Robin Hood displacement
// keeps probe runs short, deletion shifts the following entries back instead
// of leaving marks, and the map doubles when the count before an insert passes
// 0.6 of its capacity. Entries live inline in one memory-managed block.
#pragma once

#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Raw key hashes; the map clears bit 31 of the result before use. The slot
// order these hashes give is what scripts see when they list a struct's
// members, so they stay as they are: sequential ids land in sequential slots.

// The golden-ratio multiplicative hash plus one.
inline uint32_t CHashMap_HashInt(int32_t key)
{
    return 1u - static_cast<uint32_t>(key) * 0x61C8864Fu;
}

inline uint32_t CHashMap_HashInt64(int64_t key)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull) >> 32) + 1u;
}

inline uint32_t Hash_StringKey(const char* key)
{
    return key != nullptr ? MurmurHash3_32(key, static_cast<int>(std::strlen(key)), 0) : 0u;
}

inline bool Hash_StringKeyEquals(const char* a, const char* b)
{
    if (a == b)
        return true;
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Key policies: Hash gives the raw hash, Equals tells whether two keys are the
// same entry.
struct HashIntKey
{
    static uint32_t Hash(int32_t key) { return CHashMap_HashInt(key); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};

struct HashInt64Key
{
    static uint32_t Hash(int64_t key) { return CHashMap_HashInt64(key); }
    static bool Equals(int64_t a, int64_t b) { return a == b; }
};

struct HashStringKey
{
    static uint32_t Hash(const char* key) { return Hash_StringKey(key); }
    static bool Equals(const char* a, const char* b) { return Hash_StringKeyEquals(a, b); }
};

inline uint32_t CHashMap_HashPointer(const void* key)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key) >> 8) + 1u;
}

// Pointers compared by address.
struct HashPointerKey
{
    static uint32_t Hash(const void* key) { return CHashMap_HashPointer(key); }
    static bool Equals(const void* a, const void* b) { return a == b; }
};

// Script objects in the collector's object sets and the root container: they
// are at least 64 bytes apart, so the shift keeps neighbours in distinct slots.
inline uint32_t CHashMap_HashObjectPointer(const void* key)
{
    return static_cast<uint32_t>(static_cast<int32_t>(reinterpret_cast<intptr_t>(key) >> 6)) * 7u + 1u;
}

struct HashObjectPointerKey
{
    static uint32_t Hash(const void* key) { return CHashMap_HashObjectPointer(key); }
    static bool Equals(const void* a, const void* b) { return a == b; }
};

// Default policies by key type; const char* keys are texts, other pointers
// are compared by address.
template <typename K>
struct CHashMapDefaultHash;
template <>
struct CHashMapDefaultHash<int32_t> : HashIntKey {};
template <>
struct CHashMapDefaultHash<int64_t> : HashInt64Key {};
template <>
struct CHashMapDefaultHash<const char*> : HashStringKey {};
template <typename T>
struct CHashMapDefaultHash<T*> : HashPointerKey {};

template <typename K, typename V, typename KeyHash = CHashMapDefaultHash<K>>
class CHashMap
{
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>,
                  "entries are moved as raw memory");

public:
    struct Element
    {
        V value;
        K key;
        uint32_t hash; // 0: empty slot; bit 31 always clear
    };

    // Called with the key and value of an entry that an insert replaces or
    // that a delete removes.
    using DeleteCallback = void (*)(K* key, V* value);

    explicit CHashMap(int capacity = 128, DeleteCallback onDelete = nullptr)
        : m_curSize(RoundCapacity(capacity))
        , m_deleteCallback(onDelete)
    {
        Allocate(m_curSize);
    }

    ~CHashMap()
    {
        MemoryManager::Free(m_elements);
        m_elements = nullptr;
    }

    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    // Empties the map at its current capacity; live entries go through the
    // delete callback.
    void Init()
    {
        if (m_elements != nullptr) {
            if (m_deleteCallback != nullptr)
                ForEach([this](Element& e) { m_deleteCallback(&e.key, &e.value); });
            MemoryManager::Free(m_elements);
        }
        Allocate(m_curSize);
    }

    // Empties the map in place at its capacity (no new block); live entries
    // go through the delete callback.
    void Clear()
    {
        if (m_deleteCallback != nullptr)
            ForEach([this](Element& e) { m_deleteCallback(&e.key, &e.value); });
        std::memset(static_cast<void*>(m_elements), 0, sizeof(Element) * static_cast<size_t>(m_curSize));
        m_numUsed = 0;
    }

    // Makes the map a copy of other: its capacity and every entry where
    // other has it. The entries replaced are not passed to the callback.
    void CopyFrom(const CHashMap& other)
    {
        if (m_curSize != other.m_curSize)
        {
            MemoryManager::Free(m_elements);
            Allocate(other.m_curSize);
        }
        std::memcpy(static_cast<void*>(m_elements), other.m_elements, sizeof(Element) * static_cast<size_t>(m_curSize));
        m_numUsed = other.m_numUsed;
    }

    // Inserts the pair, or replaces the value of an equal key.
    void Insert(K key, V value)
    {
        if (m_numUsed > m_growThreshold)
            Rebuild(m_curSize * 2);
        Place(StoredHash(key), key, value);
    }

    Element* Find(K key) { return ElementOrNull(FindIndex(key)); }
    const Element* Find(K key) const { return ElementOrNull(FindIndex(key)); }

    V* FindValue(K key)
    {
        Element* e = Find(key);
        return e != nullptr ? &e->value : nullptr;
    }

    // The value of the key's entry when it stands at index (as FindIndex
    // gave it), else null: a caller that found the key there once looks
    // again without hashing.
    V* FindValueAt(int index, K key)
    {
        if (index < 0 || index >= m_curSize)
            return nullptr;
        Element& e = m_elements[index];
        return e.hash != 0 && KeyHash::Equals(e.key, key) ? &e.value : nullptr;
    }

    // Index of the key's entry, or -1. Keys are compared, not just hashes:
    // distinct keys can share a stored hash.
    int FindIndex(K key) const
    {
        const uint32_t h = StoredHash(key);
        int s = static_cast<int>(h) & m_curMask;
        for (int i = 0; m_elements[s].hash != 0; ++i) {
            const Element& e = m_elements[s];
            if (e.hash == h && KeyHash::Equals(e.key, key))
                return s;
            if (i > Distance(s))
                break;
            s = (s + 1) & m_curMask;
        }
        return -1;
    }

    // Removes the key's entry; false when there is none.
    bool Delete(K key)
    {
        int s = FindIndex(key);
        if (s < 0)
            return false;
        if (m_deleteCallback != nullptr)
            m_deleteCallback(&m_elements[s].key, &m_elements[s].value);
        // Backward shift: pull the displaced entries that follow one slot
        // nearer their home, so no deletion marks are needed.
        int next = (s + 1) & m_curMask;
        while (m_elements[next].hash != 0 && Distance(next) != 0) {
            m_elements[s] = m_elements[next];
            s = next;
            next = (next + 1) & m_curMask;
        }
        m_elements[s].hash = 0;
        --m_numUsed;
        return true;
    }

    // Moves every entry into a new block of the given capacity (a power of
    // two, raised until it is larger than the count). Growth uses it, and
    // owners use it to shrink.
    void Rebuild(int capacity)
    {
        int newSize = RoundCapacity(capacity);
        while (newSize <= m_numUsed)
            newSize *= 2;
        Element* old = m_elements;
        const int oldSize = m_curSize;
        Allocate(newSize);
        for (int i = 0; i < oldSize; ++i) {
            if (old[i].hash != 0)
                Place(old[i].hash, old[i].key, old[i].value);
        }
        MemoryManager::Free(old);
    }

    // Visits every entry; the visitor must not insert or delete.
    template <typename F>
    void ForEach(F&& visit)
    {
        for (int i = 0; i < m_curSize; ++i) {
            if (m_elements[i].hash != 0)
                visit(m_elements[i]);
        }
    }

    int Count() const { return m_numUsed; }
    int Capacity() const { return m_curSize; }
    // Asks for the cache lines of the first entries, two at most: a walk
    // over many small maps calls it ahead of their lookups.
    void PrefetchEntries() const
    {
        __builtin_prefetch(m_elements);
        if (sizeof(Element) * static_cast<size_t>(m_curSize) > 64)
            __builtin_prefetch(reinterpret_cast<const char*>(m_elements) + 64);
    }
    int GrowThreshold() const { return m_growThreshold; }
    const Element& ElementAt(int index) const { return m_elements[index]; }
    // Distance of the entry at index from its home slot.
    int Distance(int index) const
    {
        return (index + m_curSize - static_cast<int>(m_elements[index].hash & static_cast<uint32_t>(m_curMask)))
               & m_curMask;
    }

    static uint32_t StoredHash(K key)
    {
        // Hash 0 marks an empty slot, so a key hashing to 0 is stored as 1;
        // keys are compared on lookup, so sharing hash 1 is harmless.
        const uint32_t h = KeyHash::Hash(key) & 0x7FFFFFFFu;
        return h != 0 ? h : 1u;
    }

private:
    static int RoundCapacity(int capacity)
    {
        return capacity > 1 ? static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(capacity))) : 1;
    }

    void Allocate(int capacity)
    {
        m_curSize = capacity;
        m_curMask = capacity - 1;
        m_numUsed = 0;
        m_growThreshold = static_cast<int>(static_cast<float>(capacity) * 0.6f);
        m_elements = static_cast<Element*>(
            MemoryManager::Alloc(sizeof(Element) * static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
    }

    Element* ElementOrNull(int index) const { return index >= 0 ? &m_elements[index] : nullptr; }

    void Place(uint32_t hash, K key, V value)
    {
        ++m_numUsed;
        Element carried{value, key, hash};
        int s = static_cast<int>(hash) & m_curMask;
        for (int d = 0;; ++d, s = (s + 1) & m_curMask) {
            Element& resident = m_elements[s];
            if (resident.hash == 0) {
                resident = carried;
                return;
            }
            const int r = Distance(s);
            if (r < d) {
                // Robin Hood: the carried entry is further from home, so it
                // takes the slot and the resident moves on.
                Element displaced = resident;
                resident = carried;
                carried = displaced;
                d = r;
            } else if (r == d && resident.hash == carried.hash && KeyHash::Equals(resident.key, carried.key)) {
                if (m_deleteCallback != nullptr)
                    m_deleteCallback(&resident.key, &resident.value);
                resident = carried;
                --m_numUsed;
                return;
            }
        }
    }

    int m_curSize;
    int m_numUsed = 0;
    int m_curMask = 0;
    int m_growThreshold = 0;
    Element* m_elements = nullptr;

public:
    DeleteCallback m_deleteCallback;
};
