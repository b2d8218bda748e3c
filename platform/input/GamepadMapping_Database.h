// The gamepad mapping database: a list of mapping records, newest first, so
// a later record shadows an earlier one with the same identifier. Filled at
// start-up from the built-in list, "gamecontrollerdb.txt" and the variable
// SDL_GAMECONTROLLERCONFIG, and later by scripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct GamepadMapping;

// The first record (null when the database is empty).
const GamepadMapping* GamepadMapping_Front();
// Parses one mapping per line (lines end at any run of CR and LF; lines
// starting with "#" are comments) into the front of the database; lines that
// give no record are reported. The number of records added.
int32_t GamepadMapping_ParseDatabase(std::string_view text);
// The named file from the save area, else from the game's folder, parsed as
// a database text; 0 when neither has it.
int32_t GamepadMapping_LoadFile(const char* name);
// Parses one mapping into the front of the database; a text that does not
// parse is reported and adds nothing.
bool GamepadMapping_AddFromString(std::string_view text);
// Every record's text and "\n", front first.
std::string GamepadMapping_DatabaseText();
// 32 lower-case hexadecimal digits.
std::string GamepadMapping_GuidText(const uint8_t guid[16]);
// The first record of this platform whose identifier matches, ignoring case.
GamepadMapping* GamepadMapping_FindByGUID(const uint8_t guid[16]);
// Empties the database and fills it with the start-up mappings.
void GamepadMapping_LoadStartup();
// Frees every record; pads holding one lose their mapping.
void GamepadMapping_FreeDatabase();
