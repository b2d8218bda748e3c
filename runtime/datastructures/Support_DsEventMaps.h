// Maps built and filled by other subsystems: asynchronous-event maps and
// the direct map access of native callers. Keys are C texts.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// A new map filled from count triples (key text, number, text or null): the
// value is the text when given, else the number; of equal keys the first
// wins. The map gets its index only once filled.
int32_t DsMap_CreateWithPairs(int32_t count, ...);

// False for a null key or an index that names no map; else the pair is
// added (kept when the key was there) and true.
bool DsMap_TryAddReal(int32_t mapIndex, const char* key, double number);
bool DsMap_TryAddBool(int32_t mapIndex, const char* key, bool value);

// Under DsMutex, CDS_Map::Add's result; false for an index that names no map.
bool DsMap_AddString(int32_t mapIndex, const char* key, const char* text);
bool DsMap_AddReal(int32_t mapIndex, const char* key, double number);
bool DsMap_AddInt64(int32_t mapIndex, const char* key, int64_t number);
bool DsMap_AddPointer(int32_t mapIndex, const char* key, void* pointer);

// The direct form of ds_map_add; an invalid index is reported.
bool DsMap_Add(int32_t mapIndex, const RValue* key, const RValue* value);
// ds_map_destroy of the index.
void DsMap_DestroyIndex(int32_t mapIndex);
