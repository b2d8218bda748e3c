// The game data file: finding and reading it (into g_GameData,
// base/gamedata/GameData_File.h) with its options file and debug side file, the header pre-pass, and the chunk walk that hands every
// chunk to the reader of the subsystem that owns its records.
#pragma once

#include <cstdint>

// Finds and reads the game file (the "-game" path or "data.win" beside the
// program, as the command line chose). Ends the process with code 1 when no
// file can be read: "Unable to find game!!: <path>" when there is none, "The
// game data file cannot be read: <path>" when it is there; a named pipe, a
// device or a file too large for the format is refused unopened.
void RunnerLoadGame(const char* gameFile);
// Pre-pass over the image: header, strings, code, variables, extensions.
// False when the size differs from the form length plus 8 (reported through
// ReportError) or a chunk is damaged.
bool GameData_ReadHeader(uint8_t* image, uint32_t size);
// After the pre-pass: false (the file reported damaged) when it met no
// header chunk.
bool GameData_RequireHeader();
// After the chunk walk: false (the file reported damaged) when the room order
// is empty or its first room is not in the file: there is nothing to start.
bool GameData_RequireFirstRoom();
// "LoadGameData()" and the chunk walk over the loaded image.
bool LoadGameData();
// Walks all chunks; false when the image is missing, a tag is unknown or a
// chunk is damaged.
bool GameData_ProcessChunks(uint8_t* image, uint32_t size);
// Frees the image, the side file and the tables read from them.
void GameData_Unload();
