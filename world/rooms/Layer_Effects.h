// The effects of the rooms' layers: made at game start for every layer
// whose record names one or whose name starts with "effect_" or "filter_",
// stepped each frame, called for the room events, and dropped at game end.
#pragma once

class CRoom;

void Layer_SetUpRoomEffects();
void Layer_ClearRoomEffects();
// Null: the current room.
void Layer_StepRoomEffects(CRoom* room);
void Layer_CallRoomEffects(CRoom* room, const char* method, bool visibleOnly);
