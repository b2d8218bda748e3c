// The list and map operations handed to extensions; each validates its
// indices as the builtins do.
#pragma once

#include <cstdint>

int32_t DsList_Create();
void DsList_AddInt64(int32_t listIndex, int64_t value);
// Appends the map index and marks it as an owned map.
void DsList_AddMap(int32_t listIndex, int32_t mapIndex);
void DsList_ClearIndex(int32_t listIndex);
// Adds the list index under the key, marked as an owned list.
void DsMap_AddList(int32_t mapIndex, const char* key, int32_t listIndex);
void DsMap_ClearIndex(int32_t mapIndex);
