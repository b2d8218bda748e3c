// Reads and clears the mixer's last error, printing a non-zero code with
// the label of the step that ran into it.
#pragma once

#include <cstdint>

uint32_t Audio_CheckError(const char* label = nullptr);
