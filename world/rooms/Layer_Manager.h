// Layers of a room: creation (named and dynamic), lookup, depth changes with
// merging of dynamic layers, destruction, and the run-wide id counters.
#pragma once

#include <cstdint>

class CRoom;
struct CLayer;

// A new layer id: max(last layer id, highest room-data layer id) + 1.
int32_t Layer_NextId();
// The highest layer id read from room data.
void Layer_SetMaxRoomLayerId(int32_t id);

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth);
// Inserts before the first layer of greater depth and into the layer map.
void Layer_InsertByDepth(CRoom* room, CLayer* layer);
CLayer* Layer_FindById(CRoom* room, int32_t id);
// First layer in list order whose name matches, ignoring case.
CLayer* Layer_FindByName(CRoom* room, const char* name);
int32_t Room_GetInstanceLayerId(CRoom* room, int32_t instanceId);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge);
// The room layer builtins act on: the room at the target room index when
// it is set and names a room, else the current room.
CRoom* Layer_GetTargetRoom();
void Layer_SetTargetRoomIndex(int32_t index);
int32_t Layer_GetTargetRoomIndex();
// Unlinks the layer from the room's list and map and hands it back.
void Layer_Discard(CRoom* room, CLayer* layer);
