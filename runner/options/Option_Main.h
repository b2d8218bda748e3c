// Reading the options chunk ("OPTN") into the game options
// (base/options/Options.h), and their start values.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

// OPTN layout number of the current (negative-marker) layout.
constexpr uint32_t OPTN_LAYOUT = 2;

// Start values of every chunk walk; the constant arrays are forgotten, not freed.
void Options_Reset();
// False for a current-layout chunk whose layout number is not 2 (the walk
// goes on); damage is reported through GameData_ReportDamage.
bool OPTN_Load(const ChunkReader& chunk);
