// Instances on layers: placement by layer id or by depth on dynamic layers,
// re-placement after a depth change, leaving a layer, and the element's
// position after an activation change. Nothing happens while the layer
// system is off.
#pragma once

class CRoom;
class CInstance;
struct CLayer;

void Layer_AddInstance(CRoom* room, CInstance* instance);
void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_ProcessInstanceMove(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RepositionInstance(CRoom* room, CInstance* instance);
