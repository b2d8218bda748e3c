/*
 * Places instances on a room's layers through one element per instance, which the room finds by
 * instance id in m_instanceElementMap. The instance's m_layerId, its INSTANCE_ON_LAYER flag and
 * the element's layer pointer describe one placement and have to change together.
 * Layer_AddInstance picks or makes the layer and Layer_AddInstanceToLayer does the linking. A
 * depth change either shifts the whole layer or runs a removal followed by a fresh add.
 */
#include "world/rooms/Layer_Instances.h"

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"

#include <cmath>

namespace {

// The limit is exclusive: a lone instance going from depth 100 to 119 takes its dynamic layer
// along, while going to 120 leaves that layer.
constexpr double kMoveLayerDistance = 20.0;

bool OnLayer(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_ON_LAYER) != 0;
}

bool Deactivated(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0;
}

// The cast drops the fraction toward zero, so 99.9 gives 99 and -0.5 gives 0.
int32_t TruncatedDepth(const CInstance* instance)
{
    return static_cast<int32_t>(instance->m_depth);
}

} // namespace

void Layer_AddInstance(CRoom* room, CInstance* instance)
{
    if (!g_fFormat2 || room == nullptr || instance == nullptr || OnLayer(instance))
        return;
    // An id that names no layer of this room is treated like -1: the depth decides instead.
    CLayer* target = instance->m_layerId != -1 ? Layer_FindById(room, instance->m_layerId) : nullptr;
    if (target == nullptr) {
        const int32_t depth = TruncatedDepth(instance);
        // The list ascends by depth, so the walk can stop at the first deeper layer. A layer that
        // is not dynamic is passed over even at the right depth, and a new dynamic one is then
        // made beside it.
        for (CLayer* layer = room->m_layers.head; layer != nullptr && layer->depth <= depth; layer = layer->next) {
            if (layer->dynamic && layer->depth == depth) {
                target = layer;
                break;
            }
        }
        if (target == nullptr)
            target = Layer_CreateDynamic(room, depth);
    }
    Layer_AddInstanceToLayer(room, target, instance);
}

void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance)
{
    if (room == nullptr || layer == nullptr || instance == nullptr || OnLayer(instance))
        return;
    CLayerInstanceElement** registered = room->m_instanceElementMap.FindValue(instance->m_id);
    CLayerInstanceElement* element = registered != nullptr ? *registered : nullptr;
    // An element registered without an instance is taken over with its id and, on the same layer,
    // its place in the list. One that already holds an instance is refused, so an instance never
    // gets two elements here.
    if (element != nullptr && element->instance != nullptr) {
        g_pDebugConsole->Output("Attempting to add instance %d multiple times to a layer\n", instance->m_id);
        return;
    }
    const bool fresh = element == nullptr;
    if (fresh) {
        element = Layer_NewInstanceElement();
        element->id = Layer_NextElementId();
        element->instanceId = instance->m_id;
    }
    element->instance = instance;
    instance->m_instanceFlags |= INSTANCE_ON_LAYER;
    instance->m_layerId = layer->id;
    // The instance takes the layer's whole-number depth: 99.9 placed on layer 99 becomes 99.
    instance->m_depth = static_cast<float>(layer->depth);
    element->prepared = true;
    // Deactivated instances stand for those on the room's inactive list. An
    // element left on another layer follows the instance, so that leaving
    // the layer its id names also frees the element.
    if (!fresh && element->layer != nullptr && element->layer != layer) {
        element->layer->elements.Unlink(element);
        room->AddElementToLayer(layer, element, Deactivated(instance));
    } else if (fresh) {
        room->AddElementToLayer(layer, element, Deactivated(instance));
    } else if (Deactivated(instance) && element->layer != nullptr) {
        // The element is already on the right layer; only a deactivated instance moves, to the
        // tail where inactive ones are kept.
        element->layer->elements.Unlink(element);
        element->layer->elements.Append(element);
    }
}

void Layer_ProcessInstanceMove(CRoom* room, CInstance* instance)
{
    if (room == nullptr || instance == nullptr || !OnLayer(instance))
        return;
    CLayer* layer = Layer_FindById(room, instance->m_layerId);
    if (layer == nullptr)
        return;
    const int32_t depth = TruncatedDepth(instance);
    // Depths are compared without their fraction, so a change from 100 to 100.7 moves nothing.
    if (depth == layer->depth)
        return;
    // When the instance is the layer's only element, changing the layer's depth spares a destroy
    // and a create. Merging is allowed, so the layer joins a dynamic layer already at the new
    // depth.
    if (layer->dynamic && layer->elements.count == 1 &&
        std::fabs(static_cast<double>(instance->m_depth) - layer->depth) < kMoveLayerDistance) {
        CLayerInstanceElement** own = room->m_instanceElementMap.FindValue(instance->m_id);
        if (own != nullptr && *own == layer->elements.head)
            Layer_SetDepth(room, layer, depth, true);
        return;
    }
    Layer_RemoveInstanceElement(room, layer, instance);
    // The add below must choose by depth; with the old id it would return to the layer just left.
    instance->m_layerId = -1;
    Layer_AddInstance(room, instance);
}

void CRoom::RemoveInstanceFromLayer(CInstance* instance)
{
    if (instance == nullptr || !OnLayer(instance))
        return;
    CLayer* layer = Layer_FindById(this, instance->m_layerId);
    if (layer != nullptr) {
        Layer_RemoveInstanceElement(this, layer, instance);
        return;
    }
    // The id names no layer any more, so there is no list to unlink from and just the instance's
    // own marks are reset.
    instance->m_layerId = -1;
    instance->m_instanceFlags &= ~INSTANCE_ON_LAYER;
}

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance)
{
    if (room == nullptr || layer == nullptr || instance == nullptr || !OnLayer(instance))
        return;
    CLayerInstanceElement** registered = room->m_instanceElementMap.FindValue(instance->m_id);
    if (registered == nullptr || (*registered)->layer == nullptr)
        return;
    CLayerInstanceElement* element = *registered;
    if (element->layer != layer) {
        g_pDebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instance->m_id,
                                layer->id);
        return;
    }
    // Map entries and list links go before Layer_GiveElement, which resets the record and with it
    // the id used as key here.
    room->m_elementMap.Delete(element->id);
    room->m_instanceElementMap.Delete(instance->m_id);
    layer->elements.Unlink(element);
    // The record will be reused, so a remembered pointer would soon name some other element.
    if (room->m_pLastElementHit == element)
        room->m_pLastElementHit = nullptr;
    Layer_GiveElement(element);
    instance->m_instanceFlags &= ~INSTANCE_ON_LAYER;
    instance->m_layerId = -1;
    // An emptied dynamic layer goes away, so callers must not use their layer pointer after this
    // function.
    if (layer->dynamic && layer->elements.count == 0)
        room->DestroyLayer(layer->id);
}

void Layer_RepositionInstance(CRoom* room, CInstance* instance)
{
    if (!g_fFormat2 || room == nullptr || instance == nullptr || !OnLayer(instance))
        return;
    CLayer* layer = Layer_FindById(room, instance->m_layerId);
    CLayerInstanceElement** registered = room->m_instanceElementMap.FindValue(instance->m_id);
    if (layer == nullptr || registered == nullptr || (*registered)->layer == nullptr)
        return;
    // The deactivated flag is read as it stands, so it has to be changed before this call.
    CLayerElement* element = *registered;
    LayerList<CLayerElement>& list = element->layer->elements;
    list.Unlink(element);
    if (Deactivated(instance))
        list.Append(element);
    else
        list.Prepend(element);
}
