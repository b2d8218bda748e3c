/*
 * Keeps the elements of a room consistent across each layer's linked list, the room's map by
 * element id and its map by instance id. Adding links and registers an element, preparing binds it
 * to its running instance or to the hooks of its kind, and releasing undoes the binding but leaves
 * the element in place. Removal releases first, then frees the kind's data, unlinks, and gives the
 * element back last. The room also caches the last element looked up, and that pointer must be
 * cleared before its element goes away.
 */
#include "world/rooms/Layer_Elements.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"

#include <algorithm>

namespace {

int32_t s_nextElementId = 0;

// Frees what an element holds because of its kind. The bound instance is a parameter because the
// release that runs before this has already cleared the element's own pointer.
void ReleaseKindData(CRoom* room, CLayerElement* element, CInstance* bound, bool destroyInstance)
{
    switch (element->type) {
    case LAYER_ELEMENT_BACKGROUND: {
        auto* background = static_cast<CLayerBackgroundElement*>(element);
        delete background->settings;
        background->settings = nullptr;
        break;
    }
    case LAYER_ELEMENT_INSTANCE: {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        room->m_instanceElementMap.Delete(ie->instanceId);
        if (bound != nullptr) {
            // Done again through the pointer: the release step does this only for a prepared
            // element whose instance it can find by id.
            bound->m_instanceFlags &= ~INSTANCE_ON_LAYER;
            bound->m_layerId = -1;
            // Only the instance bound to the element is destroyed: the stored
            // id of an unbound element may name an unrelated instance.
            if (destroyInstance)
                Instance_DestroyById(bound->m_id, true);
        }
        break;
    }
    case LAYER_ELEMENT_TILEMAP: {
        auto* tilemap = static_cast<CLayerTilemapElement*>(element);
        // Only owned tile data is freed; borrowed data is just forgotten.
        if (tilemap->ownsTiles)
            MemoryManager::Free(tilemap->tiles);
        tilemap->tiles = nullptr;
        tilemap->ownsTiles = false;
        break;
    }
    default:
        break;
    }
}

} // namespace

int32_t Layer_NextElementId()
{
    return s_nextElementId++;
}

bool Layer_IsActiveInstanceElement(const CLayerElement* element)
{
    if (element->type != LAYER_ELEMENT_INSTANCE)
        return false;
    const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
    // The pointer is set when the element is prepared, so an instance element that is still
    // unbound counts as inactive.
    return instance != nullptr && (instance->m_instanceFlags & INSTANCE_DEACTIVATED) == 0;
}

CLayerElement* Layer_LastLeadingActiveInstance(const CLayer* layer)
{
    CLayerElement* last = nullptr;
    // Stops at the first element that fails the test: for active A, active B, a tilemap and active
    // C the result is B.
    for (CLayerElement* e = layer->elements.head; e != nullptr && Layer_IsActiveInstanceElement(e); e = e->next)
        last = e;
    return last;
}

// Without append, an instance goes to the front and any other kind goes behind the leading active
// instances: with A and B leading, a new tilemap lands right after B. The element's id, and the
// instanceId of an instance element, must be set beforehand because they become the map keys.
void CRoom::AddElementToLayer(CLayer* layer, CLayerElement* element, bool append)
{
    if (append)
        layer->elements.Append(element);
    else if (element->type == LAYER_ELEMENT_INSTANCE)
        layer->elements.Prepend(element);
    else
        layer->elements.InsertAfter(Layer_LastLeadingActiveInstance(layer), element);
    element->layer = layer;
    m_elementMap.Insert(element->id, element);
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        m_instanceElementMap.Insert(ie->instanceId, ie);
    }
}

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool prepare)
{
    // On -1 nothing has been linked, so the element still belongs to the caller.
    if (room == nullptr || layer == nullptr || element == nullptr)
        return -1;
    element->id = Layer_NextElementId();
    room->AddElementToLayer(layer, element, false);
    if (prepare)
        Layer_PrepareElement(room, layer, element);
    // The id is returned even when preparing did not succeed; the element then stays on the layer
    // unprepared.
    return element->id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool prepare, bool dynamicOnly)
{
    if (room == nullptr || element == nullptr)
        return -1;
    CLayer* target = nullptr;
    // Relies on the layers being sorted by rising depth. With layers at 0, 100 and 200, a search
    // for 150 ends at 200 without a match. Under dynamicOnly a static layer at the right depth is
    // passed over and the walk goes on, since a dynamic one may share that depth.
    for (CLayer* layer = room->m_layers.head; layer != nullptr && layer->depth <= depth; layer = layer->next) {
        if (layer->depth == depth && (!dynamicOnly || layer->dynamic)) {
            target = layer;
            break;
        }
    }
    if (target == nullptr) {
        // A layer is made only for a dynamicOnly request; otherwise a depth with no layer is a
        // failure.
        if (!dynamicOnly)
            return -1;
        target = Layer_CreateDynamic(room, depth);
    }
    return Layer_AddElement(room, target, element, prepare);
}

CLayerElement* Layer_FindElement(CRoom* room, int32_t id, CLayer** outLayer)
{
    if (room == nullptr)
        return nullptr;
    CLayerElement* element = room->m_pLastElementHit;
    // The cached element is read before any map lookup, so a stale pointer here would be read
    // after its element was given back.
    if (element == nullptr || element->id != id) {
        CLayerElement** found = room->m_elementMap.FindValue(id);
        if (found == nullptr)
            return nullptr;
        element = *found;
        room->m_pLastElementHit = element;
    }
    // Written only on success, so a caller that tests it must start it at null, as
    // Layer_DeleteElement does.
    if (outLayer != nullptr)
        *outLayer = element->layer;
    return element;
}

void CRoom::RemoveElement(CLayer* layer, CLayerElement* element, bool destroyInstance)
{
    m_elementMap.Delete(element->id);
    if (m_pLastElementHit == element)
        m_pLastElementHit = nullptr;
    // Read now because the release below sets the element's instance pointer to null.
    CInstance* bound = element->type == LAYER_ELEMENT_INSTANCE
                           ? static_cast<CLayerInstanceElement*>(element)->instance
                           : nullptr;
    Layer_ReleaseElement(this, element);
    ReleaseKindData(this, element, bound, destroyInstance);
    layer->elements.Unlink(element);
    // The element must not be touched after this, so it comes after the last use of its links and
    // type.
    Layer_GiveElement(element);
}

void Layer_DeleteElement(CRoom* room, int32_t id, bool removeEmptyDynamic, bool destroyInstance)
{
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_FindElement(room, id, &layer);
    if (element == nullptr || layer == nullptr)
        return;
    room->RemoveElement(layer, element, destroyInstance);
    // Tested after the removal, so a dynamic layer that held one element now has a count of 0 and
    // goes too.
    if (removeEmptyDynamic && layer->dynamic && layer->elements.count == 0)
        room->DestroyLayer(layer->id);
}

// Binds an element to what it shows. Repeating the call on a prepared element does nothing, while
// one that could not be bound stays unprepared and can be tried again.
void Layer_PrepareElement(CRoom* room, CLayer* layer, CLayerElement* element)
{
    if (room == nullptr || layer == nullptr || element == nullptr || element->prepared || element->type < 1 ||
        element->type > 8)
        return;
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        CInstance* instance = ie->instanceId >= 0 ? Instance_FindById(ie->instanceId) : nullptr;
        if (instance == nullptr)
            return;
        CLayerInstanceElement** other = room->m_instanceElementMap.FindValue(ie->instanceId);
        // The instance already sits on a different element. That one is taken out of the id map,
        // the cache and its layer's list and then given back, so the instance ends up with only
        // the element being prepared.
        if ((instance->m_instanceFlags & INSTANCE_ON_LAYER) != 0 && other != nullptr && *other != ie) {
            CLayerInstanceElement* stale = *other;
            room->m_elementMap.Delete(stale->id);
            if (room->m_pLastElementHit == stale)
                room->m_pLastElementHit = nullptr;
            if (stale->layer != nullptr)
                stale->layer->elements.Unlink(stale);
            Layer_GiveElement(stale);
            // Points the instance id at the element that stays; the entry found above led to the
            // one just given back.
            room->m_instanceElementMap.Insert(ie->instanceId, ie);
        }
        ie->instance = instance;
        instance->m_instanceFlags |= INSTANCE_ON_LAYER;
        instance->m_layerId = layer->id;
    }
    const LayerElementKinds& kinds = HookTable<LayerElementKinds>::Current();
    // A sequence without an instance returns before the flag is set, so the release step will not
    // try to destroy an instance that was never made.
    if (element->type == LAYER_ELEMENT_SEQUENCE &&
        !kinds.sequence.bind(room, static_cast<CLayerSequenceElement*>(element)))
        return;
    element->prepared = true;
    if (element->type == LAYER_ELEMENT_PARTICLE_SYSTEM)
        kinds.particleSystem.bind(static_cast<CLayerParticleSystemElement*>(element));
}

// Undoes the preparing only: the element keeps its place in the list and the maps and can be
// prepared again. An unprepared element is left alone.
void Layer_ReleaseElement(CRoom* room, CLayerElement* element)
{
    if (element == nullptr || !element->prepared)
        return;
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        // Looked up by id again and not taken from the stored pointer, so an instance that no
        // longer exists is not written to.
        CInstance* instance = ie->instanceId >= 0 ? Instance_FindById(ie->instanceId) : nullptr;
        if (instance != nullptr) {
            instance->m_instanceFlags &= ~INSTANCE_ON_LAYER;
            instance->m_layerId = -1;
        }
        ie->instance = nullptr;
    }
    if (element->type == LAYER_ELEMENT_SEQUENCE)
        HookTable<LayerElementKinds>::Current().sequence.destroy(room, static_cast<CLayerSequenceElement*>(element));
    element->prepared = false;
}

void Layer_ReleaseRoomElements(CRoom* room)
{
    if (room == nullptr)
        return;
    for (CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next) {
        for (CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
            Layer_ReleaseElement(room, e);
    }
}

void Layer_FreeRoomLayers(CRoom* room)
{
    if (room == nullptr)
        return;
    // Both loops start again from the head each time, so they end only because each pass takes the
    // head off its list.
    while (CLayer* layer = room->m_layers.head) {
        while (layer->elements.head != nullptr)
            room->RemoveElement(layer, layer->elements.head, false);
        Layer_Discard(room, layer);
    }
    room->m_pLastElementHit = nullptr;
    room->m_sequenceElements.clear();
    // These ids name layers that have just been discarded.
    room->m_effectLayers.clear();
}

void CRoom::PrepareLayers()
{
    if (!g_fFormat2)
        return;
    for (CLayer* layer = m_layers.head; layer != nullptr; layer = layer->next) {
        for (CLayerElement* e = layer->elements.head; e != nullptr;) {
            // Preparing an instance element may delete another element.
            CLayerElement* next = e->next;
            Layer_PrepareElement(this, layer, e);
            e = next;
        }
    }
    // Must follow the loop above, where preparing sets INSTANCE_ON_LAYER: the instances still
    // without the flag are those no element has claimed.
    Instance_IdTable().ForEach([this](CInstance* instance) {
        if ((instance->m_instanceFlags & INSTANCE_ON_LAYER) == 0)
            Layer_AddInstance(this, instance);
    });
    // Deactivated instances go last, in the reverse of their former order.
    for (CLayer* layer = m_layers.head; layer != nullptr; layer = layer->next) {
        CLayerElement* e = layer->elements.tail;
        const int32_t count = layer->elements.count;
        // Walks from the tail, moving each deactivated instance to the end: A, d1, B, d2 becomes
        // A, B, d2, d1 when d1 and d2 are deactivated.
        for (int32_t i = 0; i < count && e != nullptr; ++i) {
            // Read before the move, because appending changes the links of this element.
            CLayerElement* prev = e->prev;
            if (e->type == LAYER_ELEMENT_INSTANCE) {
                const CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
                if (instance != nullptr && (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0) {
                    layer->elements.Unlink(e);
                    layer->elements.Append(e);
                }
            }
            e = prev;
        }
    }
}
