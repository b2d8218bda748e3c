// The options file "options.ini" beside the game data file: the start
// orientations and debug switches of its section "DEFAULT".
#pragma once

#include <cstdint>
#include <string>

struct OrientationOptions
{
    uint8_t landscape = 0;
    uint8_t landscapeFlipped = 0;
    uint8_t portrait = 0;
    uint8_t portraitFlipped = 0;
};
extern OrientationOptions g_Orientation;

// "dir/game.win" -> "dir/options.ini" (the last '/', else the last '\', is
// the folder's end); empty when the name holds no separator.
std::string Options_FileName(const char* gameFile);
// Logs the look-up and, when the file is there, applies its runner keys and
// its "DEFAULT" keys.
void Options_ReadFile(const char* gameFile);
// Applies the runner's keys and the "DEFAULT" keys of options-file text.
void Options_ApplyText(const char* text, uint32_t length);
// "True" gives 1, "False" 0, anything else its integer (non-zero: 1).
uint8_t Options_ParseOrientation(const char* value);
