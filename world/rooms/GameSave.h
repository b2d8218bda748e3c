// Game saves: the whole running state the runner can rebuild, as one byte
// stream of five parts (header, global variables, cameras, rooms, virtual
// keys), written to a file in the save area or into a buffer. A load is only
// queued by its builtin and performed at the start of the next step, before
// anything else of that step. The whole save is read before anything is
// applied: a damaged save is refused with its reason on the console and the
// game goes on as it was.
#pragma once

#include <cstdint>

class IBuffer;
class SaveReader;
struct SavedHeader;

// game_save: writes the save as the whole file under the name in the save
// area.
void Game_SaveToFile(const char* name);
// game_save_buffer: writes the save at the buffer's position; false when no
// buffer has that index.
bool Game_SaveToBuffer(int32_t buffer);
// game_load: reads the file (save area first, then the game's folder) and
// queues the load.
void Game_LoadFromFile(const char* name);
// game_load_buffer: queues a load from the buffer's bytes.
bool Game_LoadFromBuffer(int32_t buffer);
// At the start of every step: performs a queued load; true when one was
// performed and applied.
bool Game_PerformPendingLoad();
// Forgets a queued load (the game is unloaded).
void Game_ClearPendingLoad();

// The header part: format tag 852 and the game-wide values.
void GameSave_WriteHeader(IBuffer* buffer);
// Writes the five parts at the buffer's position.
void GameSave_WriteAll(IBuffer* buffer);
