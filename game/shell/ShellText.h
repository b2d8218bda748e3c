// Texts that more than one screen of the shell shows.
#pragma once

#include "game/Module/GameString.h"

// The line of Latin text under the pause menu and the between-stage map.
inline const GameString kShellAddressLine("brawlmark.example.org");
// The credits line under the title menus and the ending.
inline const GameString kShellCreditsLine("游戏制作：布劳马克 2026");
