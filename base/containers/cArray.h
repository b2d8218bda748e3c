// Pointer arrays: cArray (slots only), its owning variants that delete or
// free their elements when a slot is cleared, and the plain cARRAY_MEMORY.
// Slot blocks come from the memory manager.
#pragma once

#include "base/memory/MemoryManager.h"

#include <cstdint>

// T is the element pointer type (cArray<CInstance*>).
template <typename T>
class cArray
{
public:
    cArray() = default;
    virtual ~cArray() { Clear(); }
    cArray(const cArray&) = delete;
    cArray& operator=(const cArray&) = delete;

    // Empties the slot; false when the index is past the end or there are no
    // slots. Owning variants release the element first.
    virtual bool ClearSlot(uint64_t index)
    {
        return ReleaseSlot(index, [](T) {});
    }

    // Clears every slot and frees the slot block.
    void Clear()
    {
        if (m_length == 0)
            return;
        for (uint64_t i = 0; i < m_length; ++i)
            ClearSlot(i);
        MemoryManager::Free(m_pItems);
        m_pItems = nullptr;
        m_length = 0;
    }

    // Shrinking clears the slots past n (releasing their elements in the
    // owning variants); growing adds empty slots.
    void SetLength(uint64_t n)
    {
        if (n == m_length)
            return;
        if (n < m_length && m_pItems != nullptr) {
            for (uint64_t i = n; i < m_length; ++i)
                ClearSlot(i);
        }
        if (n == 0) {
            MemoryManager::Free(m_pItems);
            m_pItems = nullptr;
        } else {
            T* items = static_cast<T*>(MemoryManager::ReAlloc(m_pItems, n * sizeof(T), __FILE__, __LINE__));
            if (items == nullptr)
                return; // out of memory: the old slots stay as they were
            m_pItems = items;
            for (uint64_t i = m_length; i < n; ++i)
                m_pItems[i] = nullptr;
        }
        m_length = n;
    }

    uint64_t Length() const { return m_length; }
    T* Items() { return m_pItems; }
    T& operator[](uint64_t index) { return m_pItems[index]; }
    const T& operator[](uint64_t index) const { return m_pItems[index]; }

protected:
    // Hands a non-null element to release, then empties the slot.
    template <typename Release>
    bool ReleaseSlot(uint64_t index, Release release)
    {
        if (index >= m_length || m_pItems == nullptr)
            return false;
        if (m_pItems[index] != nullptr)
            release(m_pItems[index]);
        m_pItems[index] = nullptr;
        return true;
    }

    uint64_t m_length = 0;
    T* m_pItems = nullptr;
};

// Owns its elements: clearing a slot deletes the element.
template <typename T>
class cOwningArrayDelete : public cArray<T>
{
public:
    cOwningArrayDelete() = default;
    // Cleared here, while ClearSlot still deletes; the base's own Clear then
    // finds nothing left.
    ~cOwningArrayDelete() override { this->Clear(); }

    bool ClearSlot(uint64_t index) override
    {
        return this->ReleaseSlot(index, [](T element) { delete element; });
    }
};

// Owns memory-managed elements: clearing a slot frees the element.
template <typename T>
class cOwningArrayFree : public cArray<T>
{
public:
    cOwningArrayFree() = default;
    ~cOwningArrayFree() override { this->Clear(); }

    bool ClearSlot(uint64_t index) override
    {
        return this->ReleaseSlot(
            index, [](T element) { MemoryManager::Free(const_cast<void*>(static_cast<const void*>(element))); });
    }
};

// Plain pointer array without virtual operations (timelines, textures, audio
// tables). Its owner releases it with SetLength(0).
template <typename T>
struct cARRAY_MEMORY
{
    int m_length = 0;
    T* m_pItems = nullptr;

    // Growing adds empty slots (the memory manager clears what a reallocation
    // adds); shrinking drops slots without touching their elements. Length 0
    // (or less) frees every element the memory manager owns and the slots.
    void SetLength(int n)
    {
        if (n <= 0) {
            for (int i = 0; i < m_length; ++i) {
                void* item = const_cast<void*>(static_cast<const void*>(m_pItems[i]));
                if (item != nullptr && MemoryManager::IsAllocated(item))
                    MemoryManager::Free(item);
                m_pItems[i] = nullptr;
            }
            MemoryManager::Free(m_pItems);
            m_pItems = nullptr;
            m_length = 0;
            return;
        }
        T* items = static_cast<T*>(
            MemoryManager::ReAlloc(m_pItems, static_cast<uint64_t>(n) * sizeof(T), __FILE__, __LINE__));
        if (items == nullptr)
            return; // out of memory: the old slots stay as they were
        m_pItems = items;
        m_length = n;
    }

    int Length() const { return m_length; }
    T& operator[](int index) { return m_pItems[index]; }
    const T& operator[](int index) const { return m_pItems[index]; }
};
