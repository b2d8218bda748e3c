// The demo game data file: the game's code entries, scripts, objects and
// rooms in the order of the game module's own tables, with placeholder art
// drawn here and generated sounds. README.md beside this file lists every
// choice it makes where the game leaves a fact open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file in memory.
std::vector<uint8_t> DemoGame_Build();
// Writes the file; false when it cannot be written.
bool DemoGame_Write(const std::string& path);
