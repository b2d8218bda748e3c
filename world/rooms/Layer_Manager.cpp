/*
 * Maintains each room's layers in a list of ascending depth with a map from id to layer beside it.
 * Creation runs through NewLayer and Layer_InsertByDepth, which enters a layer into both.
 * Layer_SetDepth keeps the order by relinking the layer or by emptying it into another dynamic
 * one. Merging and destruction both end in Layer_Discard, which takes the layer out of list and
 * map before its record returns to the pool. The id counters and the target room index are shared
 * by all rooms.
 */
#include "world/rooms/Layer_Manager.h"

#include "base/memory/MemoryManager.h"
#include "runtime/objects/CInstance.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

int32_t s_lastLayerId = 0;
int32_t s_maxRoomLayerId = 0;
// -1 means no target is set, which makes Layer_GetTargetRoom fall back to the current room.
int32_t s_targetRoom = -1;

// With a null room the layer gets its id but enters no list or map; the caller then has to insert
// it.
CLayer* NewLayer(CRoom* room, int32_t depth, bool dynamic)
{
    CLayer* layer = Layer_TakeLayer();
    layer->id = Layer_NextId();
    layer->depth = depth;
    layer->dynamic = dynamic;
    if (room != nullptr)
        Layer_InsertByDepth(room, layer);
    return layer;
}

// Moves every element of from into to, keeping to's three element groups.
void MergeInto(CRoom* room, CLayer* from, CLayer* to)
{
    // Elements are gathered first because inserting them into the other list rewrites the next
    // links this walk follows. The order to keep is active instances, then other elements, then
    // inactive instances.
    std::vector<CLayerElement*> active, others, inactive;
    for (CLayerElement* e = from->elements.head; e != nullptr; e = e->next) {
        e->layer = to;
        if (e->type == LAYER_ELEMENT_INSTANCE) {
            auto* ie = static_cast<CLayerInstanceElement*>(e);
            // Later lookups start from the instance's layer id, so it has to follow the element;
            // an element may still be without an instance.
            if (ie->instance != nullptr)
                ie->instance->m_layerId = to->id;
            (Layer_IsActiveInstanceElement(e) ? active : inactive).push_back(e);
        } else {
            others.push_back(e);
        }
    }
    // The elements are about to be linked elsewhere, so the old list is dropped whole instead of
    // being unlinked node by node.
    from->elements = LayerList<CLayerElement>{};
    LayerList<CLayerElement>& list = to->elements;
    // Null inserts at the head, and each element then follows the one before it: A, B arriving at
    // C, D gives A, B, C, D.
    CLayerElement* after = nullptr;
    for (CLayerElement* e : active) {
        list.InsertAfter(after, e);
        after = e;
    }
    // Looked up only now, so that the arriving active instances are already counted among the
    // leading ones.
    after = Layer_LastLeadingActiveInstance(to);
    for (CLayerElement* e : others) {
        list.InsertAfter(after, e);
        after = e;
    }
    // Arriving inactive instances go before the first one the target already had. Inserting each
    // before the same node keeps their order; null puts them at the tail.
    CLayerElement* firstInactive = nullptr;
    for (CLayerElement* e = list.head; e != nullptr && firstInactive == nullptr; e = e->next) {
        if (e->type == LAYER_ELEMENT_INSTANCE && !Layer_IsActiveInstanceElement(e) &&
            std::find(inactive.begin(), inactive.end(), e) == inactive.end())
            firstInactive = e;
    }
    for (CLayerElement* e : inactive)
        list.InsertBefore(firstInactive, e);
    Layer_Discard(room, from);
}

// Moves the layer within the list to after prev (null: to the head).
void Relink(CRoom* room, CLayer* layer, CLayer* prev)
{
    // The layer itself arrives as prev when Layer_SetDepth finds its neighbour already deeper, or
    // when it is the tail. Linking it after itself would break the list.
    if (prev == layer || (layer->prev == prev && (prev != nullptr || room->m_layers.head == layer)))
        return;
    room->m_layers.Unlink(layer);
    room->m_layers.InsertAfter(prev, layer);
}

} // namespace

int32_t Layer_NextId()
{
    // With a last id of 5 and a room-data maximum of 12 this gives 13, then 14.
    s_lastLayerId = std::max(s_lastLayerId, s_maxRoomLayerId) + 1;
    return s_lastLayerId;
}

void Layer_SetMaxRoomLayerId(int32_t id)
{
    s_maxRoomLayerId = std::max(s_maxRoomLayerId, id);
}

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name)
{
    CLayer* layer = NewLayer(room, depth, false);
    // The layer keeps its own copy, so the caller's string may go; ownsName makes Layer_GiveLayer
    // free it.
    if (name != nullptr) {
        const size_t length = std::strlen(name) + 1;
        auto* copy = static_cast<char*>(MemoryManager::Alloc(length, __FILE__, __LINE__, false));
        std::memcpy(copy, name, length);
        layer->name = copy;
        layer->ownsName = true;
    }
    return layer;
}

CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth)
{
    return NewLayer(room, depth, true);
}

void Layer_InsertByDepth(CRoom* room, CLayer* layer)
{
    CLayer* before = room->m_layers.head;
    // Equal depths are passed, so a new layer lands behind its equals: 100 added to 0, 100, 200
    // goes just before 200.
    while (before != nullptr && before->depth <= layer->depth)
        before = before->next;
    room->m_layers.InsertBefore(before, layer);
    room->m_layerMap.Insert(layer->id, layer);
}

CLayer* Layer_FindById(CRoom* room, int32_t id)
{
    if (room == nullptr)
        return nullptr;
    CLayer** found = room->m_layerMap.FindValue(id);
    return found != nullptr ? *found : nullptr;
}

CLayer* Layer_FindByName(CRoom* room, const char* name)
{
    if (room == nullptr || name == nullptr)
        return nullptr;
    for (CLayer* layer = room->m_layers.head; layer != nullptr; layer = layer->next) {
        if (layer->name != nullptr && strcasecmp(layer->name, name) == 0)
            return layer;
    }
    return nullptr;
}

int32_t Room_GetInstanceLayerId(CRoom* room, int32_t instanceId)
{
    if (room == nullptr)
        return -1;
    CLayerInstanceElement** found = room->m_instanceElementMap.FindValue(instanceId);
    if (found == nullptr || (*found)->layer == nullptr)
        return -1;
    return (*found)->layer->id;
}

// The list is sorted, so a smaller depth needs a search toward the head only and a larger one
// toward the tail. Without a merge the layer ends before its equals when moving down and after
// them when moving up. In 0, 50, 100, changing 100 to 20 passes 50, stops at 0 and relinks behind
// it.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge)
{
    if (room == nullptr || layer == nullptr || layer->depth == depth)
        return;
    const int32_t oldDepth = layer->depth;
    layer->depth = depth;
    const bool canMerge = merge && layer->dynamic;
    if (depth < oldDepth) {
        for (CLayer* walk = layer->prev; walk != nullptr; walk = walk->prev) {
            if (walk->depth < depth) {
                Relink(room, layer, walk);
                return;
            }
            if (canMerge && walk->dynamic && walk->depth == depth) {
                // A merge hands this layer back to the pool, so the caller's pointer is no longer
                // usable.
                MergeInto(room, layer, walk);
                return;
            }
        }
        Relink(room, layer, nullptr);
        return;
    }
    for (CLayer* walk = layer->next; walk != nullptr; walk = walk->next) {
        if (walk->depth > depth) {
            Relink(room, layer, walk->prev);
            return;
        }
        if (canMerge && walk->dynamic && walk->depth == depth) {
            MergeInto(room, layer, walk);
            return;
        }
    }
    Relink(room, layer, room->m_layers.tail);
}

void Layer_Discard(CRoom* room, CLayer* layer)
{
    // Elements are not handled here: the layer has to be empty by now, or they would be left
    // pointing at a recycled record.
    room->m_layers.Unlink(layer);
    room->m_layerMap.Delete(layer->id);
    Layer_GiveLayer(layer);
}

void CRoom::DestroyLayer(int32_t id)
{
    CLayer* layer = Layer_FindById(this, id);
    if (layer == nullptr || layer->destroying)
        return;
    // Removing a dynamic layer's last element can call back into this method, as
    // Layer_RemoveInstanceElement does. The flag turns that call away, so the record is not given
    // back while the loop still reads it.
    layer->destroying = true;
    while (layer->elements.head != nullptr)
        RemoveElement(layer, layer->elements.head, true);
    layer->destroying = false;
    Layer_Discard(this, layer);
}

CRoom* Layer_GetTargetRoom()
{
    CRoom* target = s_targetRoom != -1 ? Room_Data(s_targetRoom) : nullptr;
    return target != nullptr ? target : Run_CurrentRoom;
}

void Layer_SetTargetRoomIndex(int32_t index)
{
    s_targetRoom = index;
}

int32_t Layer_GetTargetRoomIndex()
{
    return s_targetRoom;
}
