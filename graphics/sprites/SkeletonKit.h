// The skeleton-animation kit behind skeleton sprites. It builds no skeleton
// yet: every read reports "no skeleton" as its last error.
#pragma once

#include <cstdint>

// Reads a skeleton blob; false with the kit's last error set when no
// skeleton could be built.
bool SkeletonKit_Read(const uint8_t* blob, uint32_t length);
const char* SkeletonKit_LastError();
void SkeletonKit_SetLastError(const char* text);
