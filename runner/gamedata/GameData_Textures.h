// Structure checks of the texture page chunks before the texture module
// reads them: "TXTR" (count u32 offsets of 28-byte page records) and "TPAG"
// (count u32 offsets of 22-byte page entries, 0 for none).
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

// TXTR record: flags, mark value, data length, width, height, texture group
// index, image offset of the data (0: the page lives in its own file).
constexpr uint32_t TXTR_RECORD_SIZE = 28;
constexpr uint32_t TPAG_ENTRY_SIZE = 22;

bool TXTR_Check(const ChunkReader& chunk);
bool TPAG_Check(const ChunkReader& chunk);
