// The room part of a saved game (see GameSave_Rooms.cpp): written from the
// running rooms, read into records by GameSave_ReadRooms (GameSave_Record.h)
// and applied over the running rooms.
#pragma once

#include <cstdint>

class IBuffer;
struct SavedRooms;

// The running-room count, the last instance and tile ids, then per slot a
// presence flag and the room record.
void GameSave_WriteRooms(IBuffer* buffer);
// Replaces every running room and instance with the saved ones, without
// events; the room at currentRoom becomes the current room.
void GameSave_ApplyRooms(SavedRooms& rooms, int32_t currentRoom);
