// The requests that scripts make of the room-change step: go to a room, to
// the next or previous room of the room order, end or restart the game.
#pragma once

#include <cstdint>

void Command_RoomGoto(int32_t index);
void Command_RoomGotoNext();
void Command_RoomGotoPrevious();
// Runs the game-end code (once per process), then asks for the end.
void Command_GameEnd();
void Command_GameRestart();
// True while the game-end code runs (game_end called from it does nothing).
bool Command_GameEndCodeRunning();
// Lets the game-end code run again (a new process turn loads new code).
void Command_ResetGameEndCode();
