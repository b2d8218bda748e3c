// A room's life at a room change: ending the current room (Room End events,
// persistent instances carried away, the running room kept or destroyed)
// and starting the next one (its running room made from the definition or
// re-entered, carried instances placed, Create events, Game Start, the
// room's creation code and Room Start events).
#pragma once

#include <cstdint>
#include <memory>

class CRoom;

void Room_EndRoom(bool gameEnding);
void Room_StartRoom(int32_t id, bool firstRoom);
// The current room's id (`room`), -1 before the first room.
int32_t Room_CurrentIndex();
// The running room of an id, or null when it is not running.
CRoom* Room_RunningData(int32_t id);
// Whether an instance id waits in the persistent carry list.
bool Room_IsCarried(int32_t instanceId);
// How many instances wait in the persistent carry list.
int32_t Room_CarriedCount();
// Deletes every running room and the carried instances (shutdown, restart).
void Room_FreeRunning();

// The running-room table as a game load replaces it: its length, a slot's
// room replaced (the old one deleted; null empties the slot), the length
// changed (rooms beyond it deleted), and the current room set to a slot's
// room (none when the slot is empty).
int32_t Room_RunningCount();
// Destroys a slot's running room, its remaining instances' CleanUp events
// first (layer system), and empties the slot.
void Room_DestroyRunning(int32_t id);
CRoom* Room_SetRunning(int32_t id, std::unique_ptr<CRoom> room);
void Room_ResizeRunning(int32_t count);
void Room_SetCurrent(int32_t id);
