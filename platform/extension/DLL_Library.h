// Native library calls: functions of shared libraries defined by name and
// called from scripts. No library is loaded yet, so no definition succeeds.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

// The library-function index of a new definition, or -1.
int32_t DLL_Define(const char* file, const char* name, int32_t convention, int32_t argc, const bool* textArguments,
                   bool textResult);
// Calls a defined function; result is always written (the number 0 when
// the index names no loaded function).
void DLL_Call(ZqObjectBase* self, ZqObjectBase* other, int32_t index, int32_t argc, RValue* args, RValue* result);
// Frees the library loaded from file.
void DLL_Free(const char* file);
