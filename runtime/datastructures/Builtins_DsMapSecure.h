// Secure map files: a machine-bound prefix of 80 lower-case hexadecimal
// characters followed by the base64 text of the map's JSON text (with its
// terminating zero). The prefix is built from this machine's identifier and
// the payload, so a file of another machine or a changed file is refused.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

#include <cstdint>

constexpr int32_t DS_SECURE_PREFIX_LENGTH = 80;

// Source of the machine identifier: a new memory-managed text.
using DsMachineIdSource = char* (*)();
// Replaces the machine identifier source; null restores the system's.
void DsSecure_SetMachineIdSource(DsMachineIdSource source);

// The secure bytes of the map (a map index that names no map gives the form
// of "{ }"): a new memory-managed block of *size bytes, not terminated.
char* DsSecure_Encode(int32_t mapIndex, int32_t* size);
// A new map read from secure bytes, or -1 when they are not a secure map of
// this machine.
int32_t DsSecure_Decode(const char* data, int32_t size);

void ds_map_secure_save(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_map_secure_load(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_map_secure_load_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_map_secure_save_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
