// What the last shown error left for the game to read: whether one was
// shown and its text.
#pragma once

#include <cstdint>

struct RefString;

// Set after each shown error (read by error_occurred).
extern uint8_t g_ErrorShown;

// The text of the last shown error (read by error_last); null before any.
RefString* Error_LastText();
// The slot holding that text, for error_last's setter.
RefString*& Error_LastTextSlot();
// Forgets the last shown error's text.
void Error_FreeLastText();
