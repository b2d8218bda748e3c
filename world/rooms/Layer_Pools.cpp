/*
 * Owns the recycled records behind layers and their elements, with a separate pool for each kind.
 * Giving a record back overwrites it with defaults, so anything it owns has to be released first,
 * as Layer_GiveLayer does. Elements find their way back to the right pool by their type field.
 */
#include "world/rooms/Layer_Pools.h"

#include "base/memory/MemoryManager.h"
#include "world/rooms/Layer_GCProxy.h"

namespace {

// The number is the first batch only: 32 records grow to 96 with the second refill and to 224 with
// the third.
LayerPool<CLayer> s_layers(32);
LayerPool<CLayerBackgroundElement> s_backgrounds(32);
LayerPool<CLayerInstanceElement> s_instances(256);
LayerPool<CLayerSpriteElement> s_sprites(64);
LayerPool<CLayerTilemapElement> s_tilemaps(32);
LayerPool<CLayerParticleSystemElement> s_particleSystems(32);
LayerPool<CLayerTileElement> s_tiles(1024);
LayerPool<CLayerSequenceElement> s_sequences(32);

template <typename T>
void Give(CLayerElement* element, LayerPool<T>& pool)
{
    // The cast is unchecked, and the pool then writes a whole T, so T must be the element's real
    // type.
    pool.Give(static_cast<T*>(element));
}

} // namespace

void Layer_InitPools()
{
    s_layers.Fill();
    s_backgrounds.Fill();
    s_instances.Fill();
    s_sprites.Fill();
    s_tilemaps.Fill();
    s_particleSystems.Fill();
    s_tiles.Fill();
    s_sequences.Fill();
}

CLayer* Layer_TakeLayer()
{
    return s_layers.Take();
}

void Layer_GiveLayer(CLayer* layer)
{
    // A name the layer does not own is left alone.
    if (layer->ownsName)
        MemoryManager::Free(const_cast<char*>(layer->name));
    delete layer->effectInfo;
    RValue_Free(&layer->beginScript);
    RValue_Free(&layer->endScript);
    RValue_Free(&layer->effect);
    Layer_DetachGCProxy(layer);
    // Must come last: the reset wipes the pointers and values released above.
    s_layers.Give(layer);
}

CLayerBackgroundElement* Layer_NewBackgroundElement()
{
    return s_backgrounds.Take();
}

CLayerInstanceElement* Layer_NewInstanceElement()
{
    return s_instances.Take();
}

CLayerSpriteElement* Layer_NewSpriteElement()
{
    return s_sprites.Take();
}

CLayerTilemapElement* Layer_NewTilemapElement()
{
    return s_tilemaps.Take();
}

CLayerParticleSystemElement* Layer_NewParticleSystemElement()
{
    return s_particleSystems.Take();
}

CLayerTileElement* Layer_NewTileElement()
{
    return s_tiles.Take();
}

CLayerSequenceElement* Layer_NewSequenceElement()
{
    return s_sequences.Take();
}

void Layer_GiveElement(CLayerElement* element)
{
    switch (element->type) {
    case LAYER_ELEMENT_BACKGROUND: Give(element, s_backgrounds); break;
    case LAYER_ELEMENT_INSTANCE: Give(element, s_instances); break;
    case LAYER_ELEMENT_SPRITE: Give(element, s_sprites); break;
    case LAYER_ELEMENT_TILEMAP: Give(element, s_tilemaps); break;
    case LAYER_ELEMENT_PARTICLE_SYSTEM: Give(element, s_particleSystems); break;
    case LAYER_ELEMENT_TILE: Give(element, s_tiles); break;
    case LAYER_ELEMENT_SEQUENCE: Give(element, s_sequences); break;
    // An element of another type goes to no pool and stays unchanged.
    default: break;
    }
}
