// The sequences a room record lists, placed in the room as it starts.
#include "animation/sequences/SequenceManager.h"

#include "world/Room/CLayer.h"
#include "world/Room/Layer_Elements.h"
#include "world/Room/Layer_Manager.h"
#include "world/Room/Layer_Pools.h"

void SequenceManager::AddRoomSequences(CRoom* room, const std::vector<int32_t>& sequences)
{
    if (room == nullptr || sequences.empty())
        return;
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
