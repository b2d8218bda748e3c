// Native library calls: functions of shared libraries defined by file and
// entry-point name and called from scripts with numbers and texts. Each
// definition is a record whose position is its library-function index.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <string>

constexpr int32_t kNativeMaxArguments = 16;
// Above this many arguments every argument must be a number.
constexpr int32_t kNativeMaxMixedArguments = 4;

// How an entry point was found.
enum NativeBinding : int32_t
{
    NATIVE_BINDING_PLAIN = 0,
    NATIVE_BINDING_BUILTIN = 2, // (result, self, other, argc, args)
};

// The library-function index of the definition, or -1 (with a console line
// saying why). textArguments may be null: every argument a number.
int32_t DLL_Define(const char* file, const char* name, int32_t convention, int32_t argc, const bool* textArguments,
                   bool textResult);
// Calls a defined function; result is always written (the number 0 when
// the index names no loaded function or argc differs from the definition).
void DLL_Call(ZqObjectBase* self, ZqObjectBase* other, int32_t index, int32_t argc, RValue* args, RValue* result);
// Frees the library loaded from the resolved path file; every definition in
// it returns 0 from then on.
void DLL_Free(const char* file);
// The entry point of a defined function; null when none or freed.
void* NativeLibrary_EntryPoint(int32_t index);
// The library loaded for the last definition from path; null when none or
// freed.
void* NativeLibrary_LoadedModule(const std::string& path);
