/*
 * Connects layer elements with the sequence instances that play them. AddRoomSequences places
 * elements that have no instance yet, Sequence_BindRoomElement makes the instance and links both
 * sides by id, and Sequence_ReleaseRoomElement undoes this. The create event runs at the end of
 * binding and the clean-up event before the instance is destroyed, so both find a usable instance.
 */
#include "animation/sequences/SequenceRooms.h"

#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceManager.h"
#include "base/console/Console.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"

void SequenceManager::AddRoomSequences(CRoom* room, const std::vector<int32_t>& sequences)
{
    if (room == nullptr || sequences.empty())
        return;
    // The layer is made before the indices are checked, so it exists even if none of them names a
    // sequence.
    CLayer* layer = Layer_Create(room, 0, "Sequence");
    Layer_SetMaxRoomLayerId(layer->id);
    for (const int32_t index : sequences)
    {
        if (GetSequence(index) == nullptr)
            continue;
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        element->sequenceIndex = index;
        element->instanceId = -1;
        element->x = 0.0f;
        element->y = 0.0f;
        Layer_AddElement(room, layer, element, false);
    }
}

bool Sequence_BindRoomElement(CRoom* room, CLayerSequenceElement* element)
{
    CSequenceInstance* instance = SequenceManager::CreateInstance(element->sequenceIndex);
    if (instance == nullptr) {
        g_pDebugConsole->Output("Couldn't create new sequence instance for layer element\n");
        return false;
    }
    instance->headPosition = element->headPosition;
    // Both positions start equal, so the first step does not count the keys before the starting
    // position as passed.
    instance->lastHeadPosition = element->headPosition;
    if (instance->Sequence() != nullptr)
        instance->speedScale = element->speedScale;
    instance->elementID = element->id;
    room->AddSequenceElement(element->id);
    element->instanceId = instance->id;
    // Runs last, so the event's code already finds the element, the room's list and the instance
    // linked.
    SequenceManager::PerformInstanceEvent(instance, 0, 0);
    return true;
}

void Sequence_ReleaseRoomElement(CRoom* room, CLayerSequenceElement* element)
{
    if (room != nullptr)
        room->RemoveSequenceElement(element->id);
    CSequenceInstance* instance = SequenceManager::GetInstance(element->instanceId);
    // Unlinked before the clean-up event, so code run by it no longer reaches the instance through
    // the element.
    element->instanceId = -1;
    if (instance == nullptr)
        return;
    SequenceManager::PerformInstanceEvent(instance, 12, 0);
    SequenceManager::DestroyInstance(instance);
}
