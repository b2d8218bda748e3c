// Elements on a room's layers: ids, adding (at a layer or a depth), lookup
// with a last-hit cache, deletion, and binding to runtime objects.
#pragma once

#include <cstdint>

class CRoom;
struct CLayer;
struct CLayerElement;

// The next element id; one counter for every room, never reset.
int32_t Layer_NextElementId();
// An instance element whose instance is set and not deactivated.
bool Layer_IsActiveInstanceElement(const CLayerElement* element);
// The last of the layer's leading active instance elements, or null.
CLayerElement* Layer_LastLeadingActiveInstance(const CLayer* layer);

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool prepare);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool prepare, bool dynamicOnly);
CLayerElement* Layer_FindElement(CRoom* room, int32_t id, CLayer** outLayer);
void Layer_DeleteElement(CRoom* room, int32_t id, bool removeEmptyDynamic, bool destroyInstance);

void Layer_PrepareElement(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_ReleaseElement(CRoom* room, CLayerElement* element);
void Layer_ReleaseRoomElements(CRoom* room);
// Removes every layer and element of the room (instances are kept).
void Layer_FreeRoomLayers(CRoom* room);
