// The loaded game data file: its image and the path it was read from.
#pragma once

#include <cstdint>
#include <string>

struct GameDataFile
{
    uint8_t* image = nullptr; // the whole file, alive until GameData_Unload
    uint32_t size = 0;
    const uint8_t* end = nullptr;
    std::string path;         // the game file path
};
extern GameDataFile g_GameData;
