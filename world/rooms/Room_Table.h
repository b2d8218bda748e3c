// The room table (room definitions by room id, with their names), the room
// order from the header, the current room and the id counters shared with
// instance and tile creation. The "ROOM" reader (Room_LoadChunk),
// Room_SetOrder, Room_FreeAll and the counter setters are declared with the
// other chunk readers in world/rooms/Room_LoadChunks.h.
#pragma once

#include <cstdint>

class CRoom;

// The room being played; null before the first room.
extern CRoom* Run_CurrentRoom;

void Room_ResetTables();
CRoom* Room_Data(int32_t id);
bool Room_Exists(int32_t id);
int32_t Room_Find(const char* name);
const char* Room_Name(int32_t id);
int32_t Room_Count();
int32_t Room_CountDefined();
// First and last entry of the room order; -1 for an empty order.
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Next(int32_t id);
int32_t Room_Previous(int32_t id);
int32_t Room_OrderCount();
int32_t Room_OrderAt(int32_t index);
// A new empty room named "__newroom<id>"; returns its id.
int32_t Room_Add();
// A new room copying room id (records owned, no instances); -1 when id
// names no room.
int32_t Room_Duplicate(int32_t id);
// Room target becomes a copy of room source, with its instances.
bool Room_Assign(int32_t target, int32_t source);
int32_t Room_GetLastInstanceId();
int32_t Room_GetLastTileId();
// The last instance id plus one, stored back.
int32_t Room_NextInstanceId();
