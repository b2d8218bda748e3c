// Why a native library failed to load, read from the file's header: a
// missing or odd file, a Windows library, or a library for another machine.
#pragma once

#include <cstdint>
#include <string>

// The diagnosis of the file at path; empty when its header shows nothing
// wrong.
std::string DLL_Inspect(const char* path);
// Name of a Windows (PE) machine type; "Unknown" for others.
const char* DLL_MachineName(uint32_t machine);
// Name of an ELF machine type; "Unknown" for others.
const char* NativeLibrary_ElfMachineName(uint32_t machine);
