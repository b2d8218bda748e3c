// Texts that more than one screen of the shell shows.
#pragma once

#include "game/Module/GameString.h"

// The line of Latin text under the pause menu and the between-stage map.
inline const GameString kShellAddressLine("brawlmark.example.org");
