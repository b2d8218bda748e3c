// The room change carried out between frames, and the start and end of the
// game around it.
#pragma once

#include <cstdint>

// Acts on the new-room code; true when the game ended.
bool Run_ProcessRoomChange();
// Enters the first room (or the room a pending code names) with Game Start.
void StartGame();
// Leaves the current room and enters another.
void SwitchRoom(int32_t index);
// Ends the current room with the game-end events and deletes every room.
void Run_EndGame();
