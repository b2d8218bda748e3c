// Entry points of the frame and the room machinery that runner
// initialisation, game preparation, the start-up sequence and shutdown call.
#pragma once

// Game timing from the header and options, before the first room: in
// game-clock mode the default drawing colour and the header's game speed;
// the draw frame counter starts afresh.
void Run_PrepareTiming();
// Empties the object-change and layer-move lists.
void Run_ClearPendingLists();
// Creates the caption texts and resets the game state (score, lives, health).
void Run_InitGameState();
// Frees the caption texts at the end of a restart turn.
void Run_FreeGameState();
// Enters the first room and lets the main loop run.
void Run_Start();
// Deletes the instances still held for persistent carry-over.
void Run_FreePersistentStore();
