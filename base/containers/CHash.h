// CHash: a chained hash table over payload pointers. Each bucket keeps its
// nodes from head to tail in insertion order; the bucket of a hash is
// hash AND mask. Maps store their entries in it, and id tables (instances,
// objects) use the id itself as the hash.
#pragma once

#include "base/memory/MemoryManager.h"

#include <cstdint>

// How DeleteAll releases a map entry's key and value (modes 1 and 3) and
// deletes the entry (mode 1); the map's entry type specialises it.
template <typename T>
struct CHashEntryRelease
{
    static void Release(T* /*payload*/) {}
    static void Delete(T* /*payload*/) {}
};

template <typename T>
class CHash
{
public:
    struct Node
    {
        Node* prev;
        Node* next;
        uint32_t hash;
        T* payload;
    };
    struct Bucket
    {
        Node* head;
        Node* tail;
    };

    // bucketCount is a positive power of two.
    explicit CHash(int32_t bucketCount = 256)
        : m_pBuckets(static_cast<Bucket*>(
              MemoryManager::Alloc(sizeof(Bucket) * static_cast<uint64_t>(bucketCount), __FILE__, __LINE__, true)))
        , m_mask(bucketCount - 1)
    {
    }
    ~CHash()
    {
        DeleteAll(0);
        MemoryManager::Free(m_pBuckets);
    }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    // Appends a node at the tail of the hash's bucket; no duplicate check.
    Node* Insert(int32_t hash, T* payload)
    {
        auto* node = static_cast<Node*>(MemoryManager::Alloc(sizeof(Node), __FILE__, __LINE__, true));
        node->hash = static_cast<uint32_t>(hash);
        node->payload = payload;
        Bucket& bucket = BucketOf(node->hash);
        node->prev = bucket.tail;
        if (bucket.tail != nullptr)
            bucket.tail->next = node;
        else
            bucket.head = node;
        bucket.tail = node;
        ++m_count;
        return node;
    }

    // The payload of the first node whose hash equals the id (id tables).
    T* FindById(int32_t id) const
    {
        const auto hash = static_cast<uint32_t>(id);
        for (Node* node = BucketOf(hash).head; node != nullptr; node = node->next)
        {
            if (node->hash == hash)
                return node->payload;
        }
        return nullptr;
    }

    // Unlinks and frees the node holding the payload under the hash; the
    // payload is left alone. False when there is none.
    bool Delete(int32_t hash, const T* payload)
    {
        Bucket& bucket = BucketOf(static_cast<uint32_t>(hash));
        for (Node* node = bucket.head; node != nullptr; node = node->next)
        {
            if (node->hash == static_cast<uint32_t>(hash) && node->payload == payload)
            {
                Unlink(bucket, node);
                return true;
            }
        }
        return false;
    }

    // Unlinks and frees a node of this table; the payload is left alone.
    void Remove(Node* node) { Unlink(BucketOf(node->hash), node); }

    // Empties every bucket, last to first. Mode 1 releases a map entry and
    // deletes it, 2 frees the payload block, 3 releases and frees it, any
    // other mode leaves the payload.
    void DeleteAll(int mode)
    {
        for (int32_t b = m_mask; b >= 0; --b)
        {
            Bucket& bucket = m_pBuckets[b];
            while (Node* node = bucket.head)
            {
                T* payload = node->payload;
                Unlink(bucket, node);
                ReleasePayload(payload, mode);
            }
        }
    }

    // Visits the payloads in iteration order: buckets 0 .. mask, head to tail.
    template <typename F>
    void ForEach(F&& visit) const
    {
        for (int32_t b = 0; b <= m_mask; ++b)
        {
            for (Node* node = m_pBuckets[b].head; node != nullptr; node = node->next)
                visit(node->payload);
        }
    }

    int32_t Count() const { return m_count; }
    int32_t Mask() const { return m_mask; }
    const Bucket& BucketAt(int32_t b) const { return m_pBuckets[b]; }

private:
    Bucket& BucketOf(uint32_t hash) const { return m_pBuckets[hash & static_cast<uint32_t>(m_mask)]; }

    void Unlink(Bucket& bucket, Node* node)
    {
        (node->prev != nullptr ? node->prev->next : bucket.head) = node->next;
        (node->next != nullptr ? node->next->prev : bucket.tail) = node->prev;
        MemoryManager::Free(node);
        --m_count;
    }

    static void ReleasePayload(T* payload, int mode)
    {
        switch (mode)
        {
        case 1:
            CHashEntryRelease<T>::Release(payload);
            CHashEntryRelease<T>::Delete(payload);
            break;
        case 2:
            MemoryManager::Free(payload);
            break;
        case 3:
            CHashEntryRelease<T>::Release(payload);
            MemoryManager::Free(payload);
            break;
        default:
            break;
        }
    }

    Bucket* m_pBuckets;
    int32_t m_mask;
    int32_t m_count = 0;
};
