// Pools of layer and element records. Records are never handed back to the
// memory manager while the program runs: creating and deleting elements in
// play reuses them (the free list's capacity covers every record made). A pool refills, when empty, with a batch that starts at
// its initial count and doubles after every refill.
#pragma once

#include "world/rooms/CLayer.h"

#include <memory>
#include <vector>

template <typename T>
class LayerPool
{
public:
    explicit LayerPool(int32_t initialCount) : m_batch(initialCount) {}

    void Fill()
    {
        if (m_free.empty())
            Refill();
    }
    T* Take()
    {
        if (m_free.empty())
            Refill();
        T* node = m_free.back();
        m_free.pop_back();
        return node;
    }
    // The record, reset to its defaults, goes back on the free list.
    void Give(T* node)
    {
        *node = T{};
        m_free.push_back(node);
    }

private:
    void Refill()
    {
        m_blocks.push_back(std::make_unique<T[]>(static_cast<size_t>(m_batch)));
        T* block = m_blocks.back().get();
        m_free.reserve(m_free.size() + static_cast<size_t>(m_batch));
        for (int32_t i = m_batch - 1; i >= 0; --i)
            m_free.push_back(&block[i]);
        m_batch *= 2;
    }

    int32_t m_batch;
    std::vector<T*> m_free; // the next record to hand out is at the back
    std::vector<std::unique_ptr<T[]>> m_blocks;
};

// Fills every pool once, before the first room's layers are read.
void Layer_InitPools();

CLayer* Layer_TakeLayer();
// Frees the layer's own name and hands it back.
void Layer_GiveLayer(CLayer* layer);

// Hands an element back to the pool of its kind.
void Layer_GiveElement(CLayerElement* element);

CLayerBackgroundElement* Layer_NewBackgroundElement();
CLayerInstanceElement* Layer_NewInstanceElement();
CLayerSpriteElement* Layer_NewSpriteElement();
CLayerTilemapElement* Layer_NewTilemapElement();
CLayerParticleSystemElement* Layer_NewParticleSystemElement();
CLayerTileElement* Layer_NewTileElement();
CLayerSequenceElement* Layer_NewSequenceElement();
